// Running something as a child process under a pseudo-terminal or with pipes, for the tests of
// the console and the end-to-end tests of the binary.
//
// The child is a function of the test process (forked, it _exits with the function's result)
// or a program exec'd in a working directory. The test writes bytes to its input, reads its
// output with a timeout, sends it signals, waits for its exit status and, under a
// pseudo-terminal, reads the terminal settings back. Every wait has a timeout, so a broken
// child fails a test instead of hanging it; a child still running at destruction is killed.
// From the first session on, the test process ignores SIGPIPE (a write to a child that ended
// fails instead); children start with default signal handling. A forked function needs a
// single-threaded test process.
#ifndef UDCSPLIT_TESTS_SUPPORT_PTY_SESSION_H_
#define UDCSPLIT_TESTS_SUPPORT_PTY_SESSION_H_

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace udcsplit {

// A program to exec as the child.
struct ChildCommand {
  std::vector<std::string> argv;  // argv[0] is the program; looked up in PATH without a '/'
  std::string workingDirectory;   // empty: the test's own
  std::vector<std::pair<std::string, std::string>> environment;  // set on top of the test's
};

// What a forked child runs; its result is the exit status.
using ChildBody = std::function<int()>;

class ChildSession {
 public:
  static constexpr std::chrono::milliseconds kPatience{10000};

  ChildSession(const ChildSession&) = delete;
  ChildSession& operator=(const ChildSession&) = delete;
  // Kills the child (SIGKILL) when it still runs, reaps it and closes the descriptors.
  virtual ~ChildSession();

  // False when the child could not be started (see error()).
  bool started() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  pid_t pid() const { return pid_; }

  // Writes all of `bytes` to the child's input; false when that failed or took over `timeout`.
  bool Write(std::string_view bytes, std::chrono::milliseconds timeout = kPatience);
  // Reads output until `marker` appears after the previous marker found; true when it did.
  bool ReadUntil(std::string_view marker, std::chrono::milliseconds timeout = kPatience);
  // Reads output until the child's side is closed (usually: the child ended); true when it was.
  bool ReadToEnd(std::chrono::milliseconds timeout = kPatience);
  // Everything read so far.
  const std::string& output() const { return output_; }

  bool Signal(int signalNumber) const;
  // Waits for the child to end: its wait status (for WIFEXITED and so on), or nothing after
  // `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout = kPatience);

 protected:
  ChildSession() = default;
  // Forks. In the child, `setUp` puts the standard descriptors in place (false: exit 126); then
  // the command is exec'd (exit 127 when that fails) or `body` runs.
  void Start(const std::function<bool()>& setUp, const ChildBody& body,
             const ChildCommand* command);
  void CloseInputFd();

  int inputFd_ = -1;   // written to the child
  int outputFd_ = -1;  // read from the child
  std::string error_;

 private:
  // Reads what is available before `deadline`; false once the output ended or time ran out.
  bool ReadSome(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string output_;
  size_t searchFrom_ = 0;
  bool outputEnded_ = false;
};

// A child on a new pseudo-terminal: standard input, output and error are the terminal, which is
// its controlling terminal. The terminal starts with the system's usual settings (canonical
// mode, echo, signal keys) and 80 columns by 24 lines.
class PtySession : public ChildSession {
 public:
  explicit PtySession(const ChildBody& body);
  explicit PtySession(const ChildCommand& command);

  // The terminal settings now, and as they were before the child started.
  struct termios Settings() const;
  // Gives the terminal `columns` columns, as a window made narrower or wider does.
  bool Resize(int columns);
  const struct termios& initialSettings() const { return initialSettings_; }

 private:
  void Launch(const ChildBody& body, const ChildCommand* command);
  bool Open();

  int terminalFd_ = -1;  // the child's side, open in the parent until the fork
  struct termios initialSettings_ {};
};

// A child whose standard input and output are pipes; standard error stays the test's, so that
// sanitizer reports show in the test log.
class PipeSession : public ChildSession {
 public:
  explicit PipeSession(const ChildBody& body);
  explicit PipeSession(const ChildCommand& command);

  // Closes the child's input: it reads the end of its input.
  void CloseInput() { CloseInputFd(); }

 private:
  void Launch(const ChildBody& body, const ChildCommand* command);
  bool Open(int childFds[2]);
};

}  // namespace udcsplit

#endif  // UDCSPLIT_TESTS_SUPPORT_PTY_SESSION_H_
