// Child processes under a pseudo-terminal or with pipes; see pty_session.h.
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstring>
#include <thread>

// POSIX leaves this declaration to the program. PreparedExec reads the list and, in the child,
// points it at the new one.
extern char** environ;

namespace udcsplit {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as no limit. Less than a millisecond left
// also gives 0, so poll then checks without waiting.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads errno, so call it before anything else can change it.
std::string SystemError(const char* what) { return std::string(what) + ": " + strerror(errno); }

// A closed standard descriptor would be reused by a pipe or the terminal and then overwritten
// when the child's descriptors are put in place (CI runs with no standard input).
void KeepStandardDescriptorsOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) {
      continue;
    }
    // open returns the lowest free descriptor, so going up from 0 it normally lands on `fd` itself
    // and the dup2 is not needed.
    const int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// Non-blocking, so that Write and ReadSome wait in poll, where the deadline holds. Close-on-exec,
// so that a program started later does not inherit this end and hold another session's pipe or
// terminal open.
bool PrepareParentDescriptor(int fd) {
  const int statusFlags = fcntl(fd, F_GETFL);
  return statusFlags >= 0 && fcntl(fd, F_SETFL, statusFlags | O_NONBLOCK) == 0 &&
         fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

// The child starts with the signal handling of a freshly started program, whatever the test
// process set up (writes to a finished child must not kill the test, so it ignores SIGPIPE).
void ResetSignalsInChild() {
  for (const int signalNumber : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) {
    signal(signalNumber, SIG_DFL);
  }
  // A blocked signal stays blocked across fork and exec, so restoring the default actions is not
  // enough.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Everything exec needs, built before the fork so that the child does not allocate.
struct PreparedExec {
  // `environment` points into these strings and `argv` into those of the command, so the command
  // has to outlive this object.
  std::vector<std::string> environmentStrings;
  std::vector<char*> argv;
  std::vector<char*> environment;
  std::string failure;

  explicit PreparedExec(const ChildCommand& command) {
    for (const std::string& argument : command.argv) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    for (const auto& [name, value] : command.environment) {
      environmentStrings.emplace_back(name).append("=").append(value);
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text(*entry);
      const std::string_view name = text.substr(0, text.find('='));
      bool replaced = false;
      for (const auto& setting : command.environment) {
        replaced = replaced || setting.first == name;
      }
      // An inherited variable that the command sets is left out, so its name does not stand in the
      // list twice.
      if (!replaced) {
        environment.push_back(*entry);
      }
    }
    // A second loop, because the strings may move while their vector grows, which would leave
    // pointers taken earlier dangling.
    for (std::string& setting : environmentStrings) {
      environment.push_back(setting.data());
    }
    environment.push_back(nullptr);
    failure = "cannot run " + (command.argv.empty() ? std::string() : command.argv[0]) + "\n";
  }

  [[noreturn]] void Run(const ChildCommand& command) {
    if (!command.workingDirectory.empty() && chdir(command.workingDirectory.c_str()) != 0) {
      _exit(127);
    }
    if (argv[0] != nullptr) {
      // execvp passes `environ` on and looks up PATH in it, so a PATH set by the command also
      // decides which program is found.
      environ = environment.data();
      execvp(argv[0], argv.data());
    }
    [[maybe_unused]] const ssize_t written = write(2, failure.data(), failure.size());
    _exit(127);
  }
};

}  // namespace

ChildSession::~ChildSession() {
  // Once `status_` is set the child has been reaped and its pid may belong to another process, so
  // no signal is sent.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  CloseInputFd();
  if (outputFd_ >= 0) {
    close(outputFd_);
  }
}

void ChildSession::Start(const std::function<bool()>& setUp, const ChildBody& body,
                         const ChildCommand* command) {
  // A static, so the signal is set once in the process, at the first start.
  static const bool pipeIgnored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  static_cast<void>(pipeIgnored);
  std::optional<PreparedExec> exec;
  if (command != nullptr) {
    // Has to come before the fork: after it, another thread's lock on the allocator could stay
    // held in the child forever.
    exec.emplace(*command);
  }
  const pid_t pid = fork();
  if (pid < 0) {
    error_ = SystemError("fork");
    return;
  }
  if (pid > 0) {
    pid_ = pid;
    return;
  }
  ResetSignalsInChild();
  if (!setUp()) {
    _exit(126);
  }
  if (exec) {
    exec->Run(*command);
  }
  // The result when `body` throws. The exception is caught here so that it does not unwind into
  // the child's copy of the test.
  int result = 125;
  try {
    result = body();
  } catch (...) {
  }
  // _exit runs no exit handlers and flushes no stdio buffers, which are copies of the test's own;
  // a body that prints through stdio has to flush by itself.
  _exit(result);
}

void ChildSession::CloseInputFd() {
  if (inputFd_ < 0) {
    return;
  }
  close(inputFd_);
  // The -1 marks the input as closed: a second call, such as the destructor's, does nothing, and
  // Write returns false.
  inputFd_ = -1;
}

bool ChildSession::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!bytes.empty()) {
    if (inputFd_ < 0) {
      return false;
    }
    const ssize_t written = write(inputFd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) {
      continue;
    }
    // EAGAIN means the pipe or terminal is full and is worth waiting for; another error, such as
    // EPIPE from a child that ended, is final.
    if (written == 0 || errno != EAGAIN) {
      return false;
    }
    struct pollfd fd = {inputFd_, POLLOUT, 0};
    // An interrupted poll returns -1 and goes round again; the deadline is fixed, so this does not
    // lengthen the wait.
    if (poll(&fd, 1, RemainingMs(deadline)) == 0) {
      return false;
    }
  }
  return true;
}

// True means "call again", not that bytes came: an interrupted call or a read that found nothing
// also returns true. Callers therefore loop until it is false.
bool ChildSession::ReadSome(Clock::time_point deadline) {
  if (outputEnded_ || outputFd_ < 0) {
    return false;
  }
  struct pollfd fd = {outputFd_, POLLIN, 0};
  const int ready = poll(&fd, 1, RemainingMs(deadline));
  if (ready == 0) {
    return false;
  }
  if (ready < 0) {
    return errno == EINTR;
  }
  char buffer[4096];
  const ssize_t count = read(outputFd_, buffer, sizeof buffer);
  if (count > 0) {
    output_.append(buffer, static_cast<size_t>(count));
    return true;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
    return true;
  }
  // 0 from a pipe; EIO from a terminal whose other side is closed.
  outputEnded_ = true;
  return false;
}

bool ChildSession::ReadUntil(std::string_view marker, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    // Searches before reading, as one read may bring several markers. With "ab>cd>" read and ">"
    // sought, the first call moves `searchFrom_` to 3 and the second to 6, without another read.
    const size_t found = output_.find(marker, searchFrom_);
    if (found != std::string::npos) {
      searchFrom_ = found + marker.size();
      return true;
    }
    if (!ReadSome(deadline)) {
      return false;
    }
  }
}

bool ChildSession::ReadToEnd(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (ReadSome(deadline)) {
  }
  // ReadSome is also false when time runs out, so the flag tells the two apart.
  return outputEnded_;
}

bool ChildSession::Signal(int signalNumber) const {
  return pid_ > 0 && !status_ && kill(pid_, signalNumber) == 0;
}

std::optional<int> ChildSession::Wait(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (pid_ > 0 && !status_) {
    int status = 0;
    // waitpid has no timeout, so the child is polled every 2 ms. The check comes before the
    // deadline test, so a timeout of 0 still looks once. The status is stored, and later calls
    // return it again.
    const pid_t reaped = waitpid(pid_, &status, WNOHANG);
    if (reaped == pid_) {
      status_ = status;
      break;
    }
    if (reaped < 0 && errno != EINTR) {
      break;
    }
    if (Clock::now() >= deadline) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status_;
}

PtySession::PtySession(const ChildBody& body) { Launch(body, nullptr); }

PtySession::PtySession(const ChildCommand& command) { Launch(nullptr, &command); }

void PtySession::Launch(const ChildBody& body, const ChildCommand* command) {
  if (!Open()) {
    return;
  }
  const int terminalFd = terminalFd_;
  const int inputFd = inputFd_;
  const int outputFd = outputFd_;
  Start(
      [=] {
        // A forked function does not exec, so close-on-exec would not close the parent's ends in
        // it.
        close(inputFd);
        close(outputFd);
        // login_tty starts a new session, makes the terminal its controlling one and puts it on
        // descriptors 0 to 2.
        return login_tty(terminalFd) == 0;
      },
      body, command);
  // While the parent held this side open, reading would not report the end of the output after the
  // child has gone.
  close(terminalFd_);
  terminalFd_ = -1;
}

bool PtySession::Resize(int columns) {
  struct winsize size {};
  size.ws_row = 24;
  size.ws_col = static_cast<unsigned short>(columns);
  // Set through the controller side, as the parent has closed the other. On a changed size the
  // kernel sends SIGWINCH to the terminal's foreground process group.
  return ioctl(outputFd_, TIOCSWINSZ, &size) == 0;
}

bool PtySession::Open() {
  KeepStandardDescriptorsOpen();
  int controller = -1;
  struct winsize size {};
  size.ws_row = 24;
  size.ws_col = 80;
  if (openpty(&controller, &terminalFd_, nullptr, nullptr, &size) != 0) {
    error_ = SystemError("openpty");
    return false;
  }
  outputFd_ = controller;
  // A second descriptor for the same controller, so that input and output can be closed one by one
  // as with pipes.
  inputFd_ = dup(controller);
  if (inputFd_ < 0 || tcgetattr(terminalFd_, &initialSettings_) != 0 ||
      !PrepareParentDescriptor(inputFd_) || !PrepareParentDescriptor(outputFd_) ||
      fcntl(terminalFd_, F_SETFD, FD_CLOEXEC) != 0) {
    error_ = SystemError("pseudo-terminal set-up");
    // Just the terminal side is closed here; the destructor closes the two descriptors already
    // stored in the members.
    close(terminalFd_);
    terminalFd_ = -1;
    return false;
  }
  return true;
}

struct termios PtySession::Settings() const {
  struct termios settings {};
  // Asked through the controller, which on Linux reports the settings of the terminal side. If the
  // call fails the result stays zeroed.
  tcgetattr(outputFd_, &settings);
  return settings;
}

PipeSession::PipeSession(const ChildBody& body) { Launch(body, nullptr); }

PipeSession::PipeSession(const ChildCommand& command) { Launch(nullptr, &command); }

void PipeSession::Launch(const ChildBody& body, const ChildCommand* command) {
  int childFds[2];
  if (!Open(childFds)) {
    return;
  }
  const int inputFd = inputFd_;
  const int outputFd = outputFd_;
  Start(
      [=] {
        close(inputFd);
        close(outputFd);
        // setsid takes the child out of the test's session and so away from its terminal. The
        // copies made by dup2 do not carry close-on-exec, so they survive the exec while the
        // originals are closed.
        return setsid() >= 0 && dup2(childFds[0], 0) == 0 && dup2(childFds[1], 1) == 1 &&
               close(childFds[0]) == 0 && close(childFds[1]) == 0;
      },
      body, command);
  // The parent must drop its copy of the write end, or reading would not see the end of the output
  // when the child closes it.
  close(childFds[0]);
  close(childFds[1]);
}

// childFds: the child's standard input (read end) and output (write end).
bool PipeSession::Open(int childFds[2]) {
  KeepStandardDescriptorsOpen();
  int input[2];
  int output[2];
  if (pipe(input) != 0) {
    error_ = SystemError("pipe");
    return false;
  }
  if (pipe(output) != 0) {
    error_ = SystemError("pipe");
    // The first pipe is not in the members yet, so the destructor would not close it.
    close(input[0]);
    close(input[1]);
    return false;
  }
  // From here the destructor owns the parent's ends, and the failure path below closes just the
  // child's.
  inputFd_ = input[1];
  outputFd_ = output[0];
  childFds[0] = input[0];
  childFds[1] = output[1];
  for (const int fd : {input[0], output[1]}) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  if (!PrepareParentDescriptor(inputFd_) || !PrepareParentDescriptor(outputFd_)) {
    error_ = SystemError("pipe set-up");
    close(childFds[0]);
    close(childFds[1]);
    return false;
  }
  return true;
}

}  // namespace udcsplit
