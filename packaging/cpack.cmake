# CPack's configuration of the Debian and RPM packages: tools/package.sh
# stages a target's files and runs
#
#   TORVEX_STAGING=folder TORVEX_FILE=name TORVEX_VERSION=version
#   TORVEX_OUTPUT=folder and, for a Debian package,
#   TORVEX_ARCH=debian-arch TORVEX_DEPENDS=depends
#   cpack --config packaging/cpack.cmake -G DEB
#
# or, for an RPM package,
#   TORVEX_RPM_ARCH=rpm-arch TORVEX_RPM_CHANGELOG=file
#   cpack --config packaging/cpack.cmake -G RPM
#
# (from the environment: cpack sets the variables of its -D options only
# after it has read this file).
#
# CPack writes the Debian control file, the md5sums and Installed-Size, and
# the RPM build recipe; it takes every time stamp from SOURCE_DATE_EPOCH and
# gives the files to root. tools/deb-depends.py finds the Depends in the
# program's symbol versions; rpm finds the Requires there itself.
set(CPACK_PACKAGE_NAME torvex)
set(CPACK_PACKAGE_VERSION $ENV{TORVEX_VERSION})
set(CPACK_PACKAGE_FILE_NAME $ENV{TORVEX_FILE})
set(CPACK_OUTPUT_FILE_PREFIX $ENV{TORVEX_OUTPUT})
set(CPACK_INSTALLED_DIRECTORIES "$ENV{TORVEX_STAGING};.")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PACKAGE_DIRECTORY $ENV{TORVEX_STAGING}-cpack)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

set(torvex_summary
    "estimate pi by seven classical methods, or print its digits")
set(torvex_description
"TORVEX is an interactive text-mode program that estimates the number pi by
one of seven classical methods chosen from a numbered menu: the series of
inverse squares (Euler), the arctangent identity, a quarter circle cut into
strips (the Japanese method), the alternating series of odd reciprocals
(Gregory), polygons around and inside a circle, needles thrown at random
onto ruled lines (Monte Carlo, after Buffon) and Brouncker's continued
fraction. It can also print pi to up to 10,000 decimal places from a
built-in table of digits.

Every step of a calculation is carried out in extended precision, with a
64-bit significand, so the program prints the same bytes on every machine
it runs on. It reads its answers as lines of standard input and writes its
menu, questions and results to standard output.")
# The maker of the release signs it: Debian's variables, as dch reads them.
set(torvex_maker "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")

# Debian: a summary in lower case, as Debian writes them.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${torvex_maker}")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE $ENV{TORVEX_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${torvex_summary}")
set(CPACK_PACKAGE_DESCRIPTION "${torvex_description}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "$ENV{TORVEX_DEPENDS}")

# RPM: the summary with a capital, as RPM writes them.
string(SUBSTRING "${torvex_summary}" 0 1 torvex_first)
string(SUBSTRING "${torvex_summary}" 1 -1 torvex_rest)
string(TOUPPER "${torvex_first}" torvex_first)
set(CPACK_RPM_PACKAGE_SUMMARY "${torvex_first}${torvex_rest}")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${torvex_description}")
set(CPACK_RPM_FILE_NAME $ENV{TORVEX_FILE}.rpm)
set(CPACK_RPM_PACKAGE_ARCHITECTURE $ENV{TORVEX_RPM_ARCH})
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Engineering")
set(CPACK_RPM_PACKAGE_VENDOR "the TORVEX authors")
set(CPACK_RPM_COMPRESSION_TYPE xz)
set(CPACK_RPM_CHANGELOG_FILE $ENV{TORVEX_RPM_CHANGELOG})
# The licence is marked as such; the folders that the system owns are left
# to it (CPack already leaves /usr, /usr/bin, /usr/share and their kin).
set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/torvex/LICENSE")
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/licenses)
# The files are staged stripped and compressed, as in the Debian package:
# rpm's own stripping would use the build machine's strip on another
# processor's program, and its build-id links would add folders of
# /usr/lib. The build time and host, and every file's time, come from
# SOURCE_DATE_EPOCH, so that packing twice gives the same bytes.
set(CPACK_RPM_SPEC_MORE_DEFINE
"%define __os_install_post %{nil}
%define _build_id_links none
%define packager ${torvex_maker}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1")
