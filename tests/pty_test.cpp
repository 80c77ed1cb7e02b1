// The program on a pseudo-terminal, with both standard streams the terminal:
// the answer is typed on the prompt's line, and the program writes only the
// line ends that the terminal's echo of Enter does not. In most tests the
// terminal's echo and output processing are off, so the bytes read here are
// exactly the bytes the program wrote; input stays line by line
// (canonical), so Ctrl-D at the start of a line is an end of input. The
// README's session runs on a terminal as a user has it, echo on, and its
// screen is compared with the README.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "program_command.h"
#include "same_bytes.h"
#include "testing/dialogue_text.h"

namespace torvex {
namespace {

// Long enough for any step here on a loaded machine; only a program that
// hangs or writes too little meets it.
constexpr auto kDeadline = std::chrono::seconds(60);

constexpr std::string_view kEndOfInput = "\x04";  // Ctrl-D

const std::string kStart(dialogue_text::kFullBanner);
const std::string kMenuBody(dialogue_text::kMenuBody);
const std::string kMenu = "\r\n" + kMenuBody;
const std::string kRunAgain = "\r\n\r\n\r\n    DO YOU WANT TO RUN AGAIN (Y/N) ";
const std::string kFarewell = "Stop - Program terminated.\r\n";
const std::string kCountOnlyWarning =
    " "
    "\r\n    **WARNING**"
    "\r\n    INTERMEDIATE PRINTOUT FOR BROUNCKER METHOD"
    "\r\n    PRINTS OUT THE NUMBER OF TERMS CALCULATED SO FAR."
    "\r\n    THE VALUE OF PI IS CALCULATE AT THE END OF THE LOOP";

// How the terminal treats what is typed and written: as the tests here
// read the program's bytes (no echo, no output processing), or as a user's
// terminal (echo, LF written as CR LF).
enum class TerminalMode { kProgramBytes, kUsers };

// The program running on the slave side of a new pseudo-terminal.
class TerminalSession {
 public:
  explicit TerminalSession(
      TerminalMode terminal = TerminalMode::kProgramBytes) {
    // Built before the fork: the child only execs.
    std::vector<std::string> command = ProgramCommand();
    const std::vector<char*> argv = ArgumentVector(command);
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      // The child: the terminal's mode, lines kept; then the program, with
      // SIGPIPE as a fresh process has it.
      termios mode{};
      if (tcgetattr(STDIN_FILENO, &mode) != 0) _exit(126);
      const auto echo = static_cast<tcflag_t>(ECHO | ECHOE | ECHOK);
      if (terminal == TerminalMode::kUsers) {
        mode.c_lflag |= echo;
        mode.c_oflag |= static_cast<tcflag_t>(OPOST | ONLCR);
      } else {
        mode.c_lflag &= ~(echo | static_cast<tcflag_t>(ECHONL));
        mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
      }
      mode.c_lflag |= ICANON;
      if (tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0) _exit(126);
      signal(SIGPIPE, SIG_DFL);
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }

  ~TerminalSession() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }

  void Type(std::string_view keys) {
    while (!keys.empty()) {
      const ssize_t n = write(master_, keys.data(), keys.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ADD_FAILURE() << "cannot type: " << std::strerror(errno);
        return;
      }
      keys.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // The next `count` bytes of output, or fewer if the terminal closes or the
  // deadline passes first.
  std::string Read(std::size_t count) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (text.size() < count && !closed_) {
      if (pending_.empty() && !Fill(deadline)) break;
      const std::size_t take = std::min(count - text.size(), pending_.size());
      text.append(pending_, 0, take);
      pending_.erase(0, take);
    }
    return text;
  }

  // What has come by `deadline`, at least one read's worth unless the
  // terminal has closed or the deadline has passed.
  std::string ReadSome(std::chrono::steady_clock::time_point deadline) {
    if (pending_.empty() && !closed_) Fill(deadline);
    std::string text;
    text.swap(pending_);
    return text;
  }

  bool closed() const { return closed_; }

  // Everything until the terminal closes.
  std::string ReadToEnd() {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!closed_ && Fill(deadline)) {
    }
    std::string text;
    text.swap(pending_);
    return text;
  }

  // The exit status, or -1 when the program did not exit normally in time.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    int status = 0;
    for (;;) {
      const pid_t waited = waitpid(pid_, &status, WNOHANG);
      if (waited == pid_) break;
      if (waited < 0 || std::chrono::steady_clock::now() >= deadline) {
        return -1;
      }
      usleep(10000);
    }
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // Waits for more output; false at the deadline or when the terminal has
  // closed (all of the program's ends of it are gone).
  bool Fill(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      const int ready = poll(&p, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {  // EIO once the slave side has closed
        closed_ = true;
        return false;
      }
      pending_.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool closed_ = false;
  std::string pending_;
};

// Reads as many bytes as `expected` has and compares them.
::testing::AssertionResult Shows(TerminalSession& session,
                                 std::string_view expected) {
  return SameBytes(expected, session.Read(expected.size()));
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.started()) << std::strerror(errno);
    ASSERT_TRUE(Shows(session_, kStart + kMenu));
  }

  // After the farewell: nothing more, and exit status 0.
  void ExpectCleanEnd() {
    EXPECT_EQ("", Visible(session_.ReadToEnd()));
    EXPECT_EQ(0, session_.Wait());
  }

  TerminalSession session_;
};

TEST_F(TerminalTest, AnswerSharesThePromptsLine) {
  // After the answer to the held menu the empty first record of the result
  // block adds nothing: the terminal's echo of Enter has ended the line.
  session_.Type("2\n");
  ASSERT_TRUE(Shows(session_,
                    "\r\nMethod 2 ARCTAN METHOD"
                    "\r\n***THIS IS A DIRECT METHOD OF CALC PI TO COMPUTER"
                    " ACCURACY***"
                    "\r\nFOR 4*ATAN(1.0), PI IS    3.141592653589793" +
                        kRunAgain));
  session_.Type("N\n");
  ASSERT_TRUE(Shows(session_, kFarewell));
  ExpectCleanEnd();
}

TEST_F(TerminalTest, CountIsTypedBelowTheCountOnlyWarning) {
  session_.Type("7\n");
  ASSERT_TRUE(
      Shows(session_, "\r\n    DO YOU WANT INTERMEDIATE PRINTOUT (Y/N) "));
  session_.Type("N\n");
  // The warning is not held: the read ends its line before the count.
  ASSERT_TRUE(Shows(session_,
                    "    ENTER NUMBER OF TERMS " + kCountOnlyWarning + "\r\n"));
  session_.Type("1000001\n");
  ASSERT_TRUE(Shows(session_,
                    "*****ENTERED NUMBER OF TERMS   1000001 IS GREATER"
                    "\r\n*****THAN MAXIMUM OF   1000000 FOR METHOD  7"
                    "\r\n*****(BROUNCKER METHOD)"
                    "\r\n    ENTER NUMBER OF TERMS " +
                        kCountOnlyWarning + "\r\n"));
  session_.Type("11\n");
  ASSERT_TRUE(Shows(session_,
                    "\r\nMethod  7 BROUNCKER METHOD FOR         11 TERMS"
                    "\r\n    ESTIMATED VALUE FOR PI IS    3.215888704682800" +
                        kRunAgain));
  session_.Type("n\n");
  ASSERT_TRUE(Shows(session_, kFarewell));
  ExpectCleanEnd();
}

TEST_F(TerminalTest, EndsOfInputAskAgainUntilThreeInARow) {
  // An end of input leaves the prompt's line open, so the menu's empty
  // first record ends it.
  session_.Type(kEndOfInput);
  ASSERT_TRUE(Shows(session_, kMenu));
  // A malformed answer alone on its line took in its line end: no extra
  // line end. One with more text after it did not.
  session_.Type("abc\n");
  ASSERT_TRUE(Shows(session_, kMenuBody));
  session_.Type("abc 5\n");
  ASSERT_TRUE(Shows(session_, kMenu));
  // The lines read in between started the count of ends afresh.
  session_.Type(kEndOfInput);
  ASSERT_TRUE(Shows(session_, kMenu));
  session_.Type(kEndOfInput);
  ASSERT_TRUE(Shows(session_, kMenu));
  session_.Type(kEndOfInput);
  ASSERT_TRUE(Shows(session_, "\r\n" + kFarewell));
  ExpectCleanEnd();
}

// The screen of a terminal 80 columns wide that shows what it is sent: a
// character goes where the cursor stands, CR takes the cursor to the left
// margin, LF one line down, backspace one column back. Rows that nothing
// reached are empty.
class Screen {
 public:
  void Show(std::string_view bytes) {
    for (const char c : bytes) {
      if (c == '\r') {
        column_ = 0;
      } else if (c == '\n') {
        ++row_;
      } else if (c == '\b') {
        if (column_ > 0) --column_;
      } else {
        if (column_ == kColumns) {
          column_ = 0;
          ++row_;
        }
        std::string& line = Row(row_);
        if (line.size() <= column_) line.resize(column_ + 1, ' ');
        line[column_++] = c;
      }
    }
  }

  // The rows without their trailing blanks, and no empty rows at the end.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const std::string& row : rows_) {
      lines.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  std::size_t CursorRow() const { return row_; }
  std::size_t CursorColumn() const { return column_; }
  std::string RowText(std::size_t row) const {
    return row < rows_.size() ? rows_[row] : std::string();
  }

 private:
  static constexpr std::size_t kColumns = 80;

  std::string& Row(std::size_t row) {
    if (rows_.size() <= row) rows_.resize(row + 1);
    return rows_[row];
  }

  std::vector<std::string> rows_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
};

// The lines of the README's first session: the first fenced block after
// the heading "## A session", without trailing blanks. Empty when there is
// none.
std::vector<std::string> ReadmeSession() {
  std::ifstream file(TORVEX_README);
  std::vector<std::string> block;
  std::string line;
  bool inSection = false;
  bool inBlock = false;
  while (std::getline(file, line)) {
    if (inBlock) {
      if (line == "```") return block;
      block.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    } else if (line == "## A session") {
      inSection = true;
    } else if (inSection && line.starts_with("```")) {
      inBlock = true;
    }
  }
  return {};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The README's session, typed at a terminal as a user types it: each
// answer that the block shows after a prompt (the word after the prompt's
// last blank), once the screen shows every line above it as the block has
// them and the prompt with the cursor after it. At the end the screen is
// the block, line for line, and the program has ended with status 0.
TEST(ReadmeSessionTest, TheReadmesFirstSessionIsWhatATerminalShows) {
  const std::vector<std::string> block = ReadmeSession();
  ASSERT_FALSE(block.empty()) << "no session in " << TORVEX_README;
  TerminalSession session(TerminalMode::kUsers);
  ASSERT_TRUE(session.started()) << std::strerror(errno);
  Screen screen;
  std::size_t answeredRow = block.size();  // none yet
  int answers = 0;
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (!session.closed() && std::chrono::steady_clock::now() < deadline) {
    screen.Show(session.ReadSome(deadline));
    // The rows above the cursor are done: once one differs, or the cursor
    // has gone past the line below the block, the screen can no longer
    // become the block.
    const std::size_t row = screen.CursorRow();
    const std::vector<std::string> shown = screen.Lines();
    const auto above = static_cast<std::ptrdiff_t>(std::min(row, shown.size()));
    if (row > block.size() ||
        !std::equal(shown.begin(), shown.begin() + above, block.begin())) {
      break;
    }
    if (row == block.size() || row == answeredRow) continue;
    const std::string& want = block[row];
    const std::size_t blank = want.rfind(' ');
    if (blank == std::string::npos) continue;
    const std::string prompt = want.substr(0, blank + 1);
    if (screen.RowText(row) == prompt &&
        screen.CursorColumn() == prompt.size()) {
      session.Type(want.substr(blank + 1) + "\n");
      answeredRow = row;
      ++answers;
    }
  }
  EXPECT_EQ(Joined(block), Joined(screen.Lines()));
  EXPECT_GT(answers, 0);
  ASSERT_TRUE(session.closed()) << "the program has not ended";
  EXPECT_EQ(0, session.Wait());
}

}  // namespace
}  // namespace torvex
