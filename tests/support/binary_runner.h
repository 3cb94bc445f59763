// Runs the built udcsplit binary in a folder of its own, its answers piped in, for end-to-end
// tests; and small file helpers for those folders.
#ifndef UDCSPLIT_TESTS_SUPPORT_BINARY_RUNNER_H_
#define UDCSPLIT_TESTS_SUPPORT_BINARY_RUNNER_H_

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace udcsplit::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The bytes of a fixture under tests/e2e/fixtures.
std::string Fixture(const std::string& name);

struct RunResult {
  int status = -1;  // the exit status, or 128 + the signal that ended the process
  std::string console;
};

struct RunOptions {
  int maxOpenFiles = 0;  // when above 0, the child's RLIMIT_NOFILE
  // Run as the unprivileged user "nobody" when the tests run as root, so that file permissions
  // apply to the program.
  bool unprivileged = false;
  long fileSizeLimit = 0;    // when above 0, the child's RLIMIT_FSIZE in bytes (ulimit -f)
  bool closedInput = false;  // start with descriptor 0 closed (<&-)
  // The program's arguments; with any, it runs in batch mode.
  std::vector<std::string> arguments = {};
};

// The program and its first arguments, for the runs of another build than this one (udcsplit.exe
// runs as {wine, udcsplit.exe}); empty: the built binary.
using Command = std::vector<std::string>;

// Runs udcsplit in `dir` with `answers` as its whole standard input, its standard output and
// error one console.
RunResult RunUdcsplit(const std::string& dir, const std::string& answers,
                      const RunOptions& options = {});
// The same for `command`.
RunResult RunCommand(const Command& command, const std::string& dir, const std::string& answers);

// What a run with arguments wrote to each of its standard streams.
struct StreamsResult {
  int status = -1;
  std::string out;
  std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs udcsplit in `dir` with `arguments`, `input` as its whole standard input and `environment`
// set on top of the test's own.
StreamsResult RunUdcsplitWith(const std::string& dir, const std::vector<std::string>& arguments,
                              const std::string& input = "", const Environment& environment = {});
// The same for the program at `program`.
StreamsResult RunProgramWith(const std::string& program, const std::string& dir,
                             const std::vector<std::string>& arguments,
                             const std::string& input = "", const Environment& environment = {});

// Runs `udcsplit --recover` in `dir` with `arguments` after it (the file names of the run, the
// defaults otherwise) and gives the last line it writes, the line to answer at "Kovetkezo sor:";
// "" when it did not end with status 0.
std::string RecoverIn(const std::string& dir, const std::vector<std::string>& arguments = {});

// A running udcsplit whose standard input stays open until CloseInput.
class UdcsplitProcess {
 public:
  UdcsplitProcess(const std::string& dir, const std::string& answers,
                  const RunOptions& options = {}, const Command& command = {});
  ~UdcsplitProcess();
  UdcsplitProcess(const UdcsplitProcess&) = delete;
  UdcsplitProcess& operator=(const UdcsplitProcess&) = delete;

  void Signal(int signal);
  pid_t pid() const { return pid_; }
  // True while the process sleeps in a system call (for instance a read that waits for data).
  bool Sleeping() const;
  void CloseInput();
  // Waits for the end (killing the process after `timeoutSeconds`) and collects its console.
  RunResult Wait(int timeoutSeconds = 120);

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

// A log with the run stamp of every header replaced by "<run stamp>" (it holds the time).
std::string MaskRunStamps(const std::string& log);

// The answers of the dialog, one line each ("" takes the default): prefix, input, processed,
// problems, log, start line.
std::string Answers(const std::vector<std::string>& answers);

// `count` lines of real-looking notations whose item ids all have one width.
std::string ManyLines(int count);

// The notations of the shared corpus, one input line each with an item id of its number; empty
// when the corpus is not there.
std::string CorpusLines();

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_BINARY_RUNNER_H_
