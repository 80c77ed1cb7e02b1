#include "console/fd_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif
#if !defined(__wasi__)
#include <filesystem>
#endif

namespace torvex {
namespace {

// A file in the test's own build folder, where it runs. WASI has no current
// folder of its own and its C++ library no <filesystem>: there the build
// names the folder.
std::string TestFile(const char* name) {
#if defined(__wasi__)
  return std::string(TORVEX_TEST_FOLDER) + "/" + name;
#else
  return (std::filesystem::current_path() / name).string();
#endif
}

// Descriptors opened the platform's default way: on Windows that is text
// mode, which the streams must undo.
int OpenForWriting(const std::string& path) {
#if defined(_WIN32)
  return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC,
               _S_IREAD | _S_IWRITE);
#else
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
#endif
}

int OpenForReading(const std::string& path) {
#if defined(_WIN32)
  return _open(path.c_str(), _O_RDONLY);
#else
  return open(path.c_str(), O_RDONLY);
#endif
}

void Close(int fd) {
#if defined(_WIN32)
  _close(fd);
#else
  close(fd);
#endif
}

// Line ends of both kinds, a lone CR, byte 26 mid-line and at a line's end,
// and the other control characters the program writes: all pass unchanged.
constexpr std::string_view kBytes =
    "\r\n    ABC\r\n\x0c\x08 \r+\n\x1a\r\n1\x1a"
    "2\n\r\r\n";

TEST(FdStreamTest, BytesPassUnchangedBothWays) {
  const std::string path = TestFile("fd_stream_test.bytes");
  const int out = OpenForWriting(path);
  ASSERT_GE(out, 0);
  {
    FdSink sink(out);
    EXPECT_EQ(0, sink.Write(kBytes.substr(0, 5)));
    EXPECT_EQ(0, sink.Write(kBytes.substr(5)));
    EXPECT_EQ(0, sink.Write(""));
  }
  Close(out);

  {
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(kBytes, std::string(std::istreambuf_iterator<char>(file), {}));
  }

  const int in = OpenForReading(path);
  ASSERT_GE(in, 0);
  std::string read;
  {
    FdSource source(in);
    EXPECT_FALSE(IsTerminal(in));
    char buffer[7];  // several reads
    for (;;) {
      const std::size_t n = source.Read(buffer, sizeof buffer);
      if (n == 0) break;
      read.append(buffer, n);
    }
    EXPECT_EQ(0u, source.Read(buffer, sizeof buffer));  // and it stays ended
  }
  Close(in);
  EXPECT_EQ(kBytes, read);
  std::remove(path.c_str());
}

#if defined(_WIN32)
// NUL is a character device, for which _isatty is true, yet output sent
// there is as good as gone: it is no terminal, like a file.
TEST(FdStreamTest, NulIsNoTerminal) {
  const int nul = _open("NUL", _O_WRONLY);
  ASSERT_GE(nul, 0);
  EXPECT_FALSE(IsTerminal(nul));
  FdSink sink(nul);
  EXPECT_EQ(0, sink.Write("\r\n    ABC\r\n"));
  Close(nul);
}
#endif

}  // namespace
}  // namespace torvex
