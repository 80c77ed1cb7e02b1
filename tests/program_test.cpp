// The program itself where only the real program can be met: standard output
// on a full device or a closed pipe, standard input closed, empty or one huge
// line, and the needles seeded from the clock. POSIX only; the goldens through
// the program run on every platform in program_transcript.cmake.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "program_command.h"
#include "same_bytes.h"
#include "testing/literal_methods.h"

extern char** environ;

namespace torvex {
namespace {

constexpr std::string_view kFarewell = "Stop - Program terminated.\r\n";

// What the program writes when its input is missing: the banner, the menu
// and the farewell.
std::string EndAtMenu() {
  std::ifstream file(TORVEX_TRANSCRIPT_DIR "/eof_at_menu.out",
                     std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// --- The program on pipes ---------------------------------------------------

enum class Input { kPipe, kClosed, kNull, kDirectory };
enum class Output { kPipe, kFullDevice, kClosedPipe, kReaderLeaves };

struct ProgramRun {
  std::string out;
  std::string err;
  int waitStatus = 0;
  bool finished = false;  // false: killed after the deadline
};

// Long enough for any run here on a loaded machine; only a program that
// hangs meets it.
constexpr auto kDeadline = std::chrono::seconds(120);

// The parent's ends of the child's three standard streams; -1 when closed.
struct ChildStreams {
  int in = -1;
  int out = -1;
  int err = -1;
};

// Starts the program with its standard streams as the kinds say. The child
// starts with SIGPIPE at its default, so a program that fails to ignore it
// dies of it. Returns the child's pid, or -1.
pid_t StartProgram(Input inputKind, Output outputKind, ChildStreams& streams) {
  // With a standard stream of the test closed, a new pipe could take its
  // number and be clobbered by the child's redirections.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) open("/dev/null", O_RDWR);
  }
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
      pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return -1;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  switch (inputKind) {
    case Input::kPipe:
      posix_spawn_file_actions_adddup2(&actions, in[0], 0);
      break;
    case Input::kClosed:
      posix_spawn_file_actions_addclose(&actions, 0);
      break;
    case Input::kNull:
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
      break;
    case Input::kDirectory:
      posix_spawn_file_actions_addopen(&actions, 0, "/", O_RDONLY, 0);
      break;
  }
  if (outputKind == Output::kFullDevice) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  }
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  if (outputKind == Output::kClosedPipe) {
    close(out[0]);
    out[0] = -1;
  }
  pid_t pid = -1;
  std::vector<std::string> command = ProgramCommand();
  const std::vector<char*> argv = ArgumentVector(command);
  const int spawned =
      posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  streams = {in[1], out[0], err[0]};
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": "
                  << std::strerror(spawned);
    return -1;
  }
  return pid;
}

// Writes `input` to the child and collects its output and errors until both
// streams close or the deadline passes. With kReaderLeaves the output stream
// is closed once the first bytes have arrived.
void Exchange(std::string_view input, Output outputKind, ChildStreams& streams,
              std::chrono::steady_clock::time_point deadline, ProgramRun& run) {
  if (streams.in >= 0 && input.empty()) {
    close(streams.in);
    streams.in = -1;
  }
  if (streams.in >= 0) {
    fcntl(streams.in, F_SETFL, fcntl(streams.in, F_GETFL) | O_NONBLOCK);
  }
  std::size_t written = 0;
  char buffer[65536];
  while (streams.out >= 0 || streams.err >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd fds[3];
    nfds_t count = 0;
    if (streams.in >= 0) fds[count++] = {streams.in, POLLOUT, 0};
    if (streams.out >= 0) fds[count++] = {streams.out, POLLIN, 0};
    if (streams.err >= 0) fds[count++] = {streams.err, POLLIN, 0};
    if (poll(fds, count, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      const int fd = fds[i].fd;
      if (fd == streams.in) {
        const ssize_t n =
            write(fd, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        // A child that has stopped reading gives EPIPE: input ends there.
        if ((n < 0 && errno != EAGAIN && errno != EINTR) ||
            written == input.size()) {
          close(fd);
          streams.in = -1;
        }
        continue;
      }
      int& stream = fd == streams.out ? streams.out : streams.err;
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n > 0) {
        (fd == streams.out ? run.out : run.err)
            .append(buffer, static_cast<std::size_t>(n));
      }
      if (n <= 0 ||
          (fd == streams.out && outputKind == Output::kReaderLeaves)) {
        close(fd);
        stream = -1;
      }
    }
  }
}

// Runs the program with `input` on its standard input, as far as the
// deadline; a child still running then is killed.
ProgramRun RunProgram(std::string_view input, Input inputKind = Input::kPipe,
                      Output outputKind = Output::kPipe) {
  ProgramRun run;
  // The test itself must survive writing to a child that stopped reading.
  std::signal(SIGPIPE, SIG_IGN);
  ChildStreams streams;
  const pid_t pid = StartProgram(inputKind, outputKind, streams);
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  if (pid > 0) Exchange(input, outputKind, streams, deadline, run);
  for (const int fd : {streams.in, streams.out, streams.err}) {
    if (fd >= 0) close(fd);
  }
  if (pid <= 0) return run;
  pid_t waited = waitpid(pid, &run.waitStatus, WNOHANG);
  while (waited == 0 && std::chrono::steady_clock::now() < deadline) {
    usleep(10000);
    waited = waitpid(pid, &run.waitStatus, WNOHANG);
  }
  if (waited == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &run.waitStatus, 0);
    return run;
  }
  run.finished = waited == pid;
  return run;
}

std::string Describe(const ProgramRun& run) {
  std::ostringstream s;
  if (!run.finished) {
    s << "killed after the deadline";
  } else if (WIFEXITED(run.waitStatus)) {
    s << "exit status " << WEXITSTATUS(run.waitStatus);
  } else if (WIFSIGNALED(run.waitStatus)) {
    s << "killed by signal " << WTERMSIG(run.waitStatus);
  }
  s << "; stderr: " << Visible(run.err);
  return s.str();
}

bool ExitedWith(const ProgramRun& run, int status) {
  return run.finished && WIFEXITED(run.waitStatus) &&
         WEXITSTATUS(run.waitStatus) == status;
}

// --- Beyond the goldens ----------------------------------------------------

// Standard output that cannot be written: one line on standard error, a
// non-zero status, and no death by signal.
TEST(ProgramOutput, UnwritableOutputEndsWithOneLineOnStandardError) {
  // Many runs of the dump, so that the program has far more to write than a
  // pipe holds and the reader that leaves does so in the middle.
  std::string input;
  for (int i = 0; i < 200; ++i) input += "8\n10000\nY\n";
  input += "N\n";
  struct Case {
    const char* what;
    Output output;
  } const cases[] = {
      {"full device", Output::kFullDevice},
      {"pipe closed before the start", Output::kClosedPipe},
      {"reader leaves after the first bytes", Output::kReaderLeaves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = RunProgram(input, Input::kPipe, c.output);
    EXPECT_TRUE(run.finished && WIFEXITED(run.waitStatus) &&
                WEXITSTATUS(run.waitStatus) != 0)
        << Describe(run);
    // One line: a single line feed, at the end.
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << Visible(run.err);
  }
}

// No input at all: the farewell after the first menu.
TEST(ProgramInput, MissingInputGivesTheFarewell) {
  const std::string expected = EndAtMenu();
  struct Case {
    const char* what;
    Input input;
  } const cases[] = {
    {"/dev/null", Input::kNull},
    {"empty pipe", Input::kPipe},
#if defined(TORVEX_PROGRAM_UNDER_NODE)
    // node opens /dev/null on a standard stream that is closed at its
    // start, before the program runs.
    {"closed", Input::kClosed},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = RunProgram("", c.input);
    EXPECT_TRUE(SameBytes(expected, run.out));
    EXPECT_TRUE(ExitedWith(run, 0)) << Describe(run);
  }
}

// A standard input that cannot be read is no end of input: the first menu
// has its line ended, and the program stops with status 1 and the reason,
// without the farewell.
TEST(ProgramInput, UnreadableInputIsAnError) {
  std::string expected = EndAtMenu();
  expected.erase(expected.rfind("Stop - Program terminated.\r\n"));
  struct Case {
    const char* what;
    Input input;
    const char* reason;
  } const cases[] = {
#if defined(TORVEX_PROGRAM_UNDER_NODE)
    // WASI gives a directory no right to be read as a stream, and the C
    // library reports the refused read as a bad descriptor.
    {"a directory", Input::kDirectory, std::strerror(EBADF)},
#else
    {"closed", Input::kClosed, std::strerror(EBADF)},
    {"a directory", Input::kDirectory, std::strerror(EISDIR)},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = RunProgram("", c.input);
    EXPECT_TRUE(SameBytes(expected, run.out));
    EXPECT_TRUE(ExitedWith(run, 1)) << Describe(run);
    EXPECT_EQ(
        std::string("torvex: cannot read standard input: ") + c.reason + "\n",
        run.err);
  }
}

// A megabyte without a line end is one overlong, malformed answer: the menu
// comes back once, then the end of the stream ends the program.
TEST(ProgramInput, HugeLineIsOneMalformedAnswer) {
  for (const char filler : {'1', ' '}) {
    SCOPED_TRACE(std::string("filled with '") + filler + "'");
    const ProgramRun run = RunProgram(std::string(1 << 20, filler));
    EXPECT_TRUE(ExitedWith(run, 0)) << Describe(run);
    const std::string start = EndAtMenu();
    const std::string farewell = "\r\n" + std::string(kFarewell);
    ASSERT_TRUE(start.ends_with(farewell));
    const std::string menuStart =
        start.substr(0, start.size() - farewell.size());
    // The repeated menu follows the held one on its line: its empty first
    // record shows as one blank.
    const std::size_t body = menuStart.find("\r\n    ====");
    ASSERT_NE(std::string::npos, body);
    const std::string expected =
        menuStart + " " + menuStart.substr(body) + farewell;
    EXPECT_TRUE(SameBytes(expected, run.out));
  }
}

// --- The clock's seed -------------------------------------------------------

// The program seeds the needles from the clock's hundredths of a second, so
// its run is that of one of the seeds 0 to 99: the printout and the block
// must be what the plain loop writes from one of them.
TEST(ProgramMonteCarlo, ClockSeededRunIsOneOfTheHundred) {
  constexpr std::int32_t kThrows = 1000;
  const ProgramRun run = RunProgram("6\nY\n1000\nN\n");
  ASSERT_TRUE(ExitedWith(run, 0)) << Describe(run);
  int seedsThatFit = 0;
  for (std::uint16_t seed = 0; seed < 100; ++seed) {
    const std::string expected = literal::Output(
        [seed](const MethodCall& call) { literal::MonteCarlo(call, seed); },
        MethodId::kMonteCarlo, /*showProgress=*/true, kThrows);
    if (run.out.find(expected) != std::string::npos) ++seedsThatFit;
  }
  EXPECT_GE(seedsThatFit, 1) << Visible(run.out);
}

}  // namespace
}  // namespace torvex
