# CPack's configuration of the Debian packages: tools/package.sh stages a
# target's files and runs
#
#   TORVEX_STAGING=folder TORVEX_FILE=name TORVEX_VERSION=version
#   TORVEX_ARCH=debian-arch TORVEX_NATIVE=1|0 TORVEX_OUTPUT=folder
#   cpack --config packaging/cpack.cmake -G DEB
#
# (from the environment: cpack sets the variables of its -D options only
# after it has read this file).
#
# CPack writes the control file, the md5sums, Installed-Size and, for the
# build machine's own architecture, Depends by dpkg-shlibdeps; it takes
# every time stamp from SOURCE_DATE_EPOCH and gives the files to root.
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

# The maker of the release signs it: Debian's variables, as dch reads them.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE $ENV{TORVEX_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "estimate pi by seven classical methods, or print its digits")
set(CPACK_PACKAGE_DESCRIPTION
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

# dpkg-shlibdeps reads the shlibs and symbols files of the packages that
# ship the libraries. For a foreign architecture those are the cross
# compiler's (libgcc-s1-arm64-cross and its kin), whose names no system of
# that architecture knows, so the cross builds depend on the libraries of
# Debian 12 that they were linked against.
if("$ENV{TORVEX_NATIVE}" STREQUAL "1")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6 (>= 2.36), libgcc-s1 (>= 3.0), libstdc++6 (>= 12)")
endif()
