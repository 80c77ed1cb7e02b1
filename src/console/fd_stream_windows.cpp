#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "console/fd_stream.h"

namespace torvex {
namespace {

// _read and _write take an unsigned count and return an int.
unsigned Chunk(std::size_t size) {
  // A larger size is cut to INT_MAX: Write loops over the rest, and Read just returns fewer bytes
  // than asked for.
  return static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX));
}

}  // namespace

// The mode belongs to the descriptor, so it stays binary after this object is gone.
FdSink::FdSink(int fd) : fd_(fd) { _setmode(fd, _O_BINARY); }

FdSource::FdSource(int fd) : fd_(fd) { _setmode(fd, _O_BINARY); }

int FdSink::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const int n = _write(fd_, bytes.data(), Chunk(bytes.size()));
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    return n < 0 && errno != 0 ? errno : EIO;
  }
  return 0;
}

std::size_t FdSource::Read(char* buffer, std::size_t capacity) {
  if (error_ != 0) return 0;
  const int n = _read(fd_, buffer, Chunk(capacity));
  if (n >= 0) return static_cast<std::size_t>(n);
  error_ = errno != 0 ? errno : EIO;
  return 0;
}

// _isatty is true for every character device, NUL and serial ports too; only
// a console has a console mode.
bool IsTerminal(int fd) {
  if (_isatty(fd) == 0) return false;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace torvex
