// Starting the built binary in a folder of its own, with pipes for its console.
#include "support/binary_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/unprivileged.h"

namespace udcsplit::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "udcsplit-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Give back the write bits that a test may have taken, so that everything can be removed.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::string Fixture(const std::string& name) {
  const std::string path = std::string(UDCSPLIT_FIXTURES) + "/" + name;
  if (!FileExists(path)) throw std::runtime_error("missing fixture " + path);
  return ReadFile(path);
}

namespace {

pid_t Spawn(const std::string& dir, int& input, int& output, const RunOptions& options,
            const Command& command) {
  // Made before the fork: the child only calls what is safe after it.
  std::vector<char*> argv;
  if (command.empty()) {
    argv.push_back(const_cast<char*>(UDCSPLIT_BINARY));
    for (const std::string& argument : options.arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
  } else {
    for (const std::string& argument : command) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
  }
  argv.push_back(nullptr);
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    // Only the three standard descriptors go to the program, so that a file limit counts its
    // own files.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    if (options.closedInput) close(0);
    if (options.fileSizeLimit > 0) {
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                         static_cast<rlim_t>(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.maxOpenFiles > 0) {
      const rlimit limit{static_cast<rlim_t>(options.maxOpenFiles),
                         static_cast<rlim_t>(options.maxOpenFiles)};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (options.unprivileged && geteuid() == 0 && !BecomeNobody()) _exit(125);
    if (command.empty()) execv(UDCSPLIT_BINARY, argv.data());
    if (!command.empty()) execvp(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  input = in[1];
  output = out[0];
  return pid;
}

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the program stopped reading: what it did not take is not an answer
    done += static_cast<size_t>(n);
  }
}

}  // namespace

StreamsResult RunUdcsplitWith(const std::string& dir, const std::vector<std::string>& arguments,
                              const std::string& input, const Environment& environment) {
  return RunProgramWith(UDCSPLIT_BINARY, dir, arguments, input, environment);
}

StreamsResult RunProgramWith(const std::string& program, const std::string& dir,
                             const std::vector<std::string>& arguments, const std::string& input,
                             const Environment& environment) {
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> settings;
  for (const auto& [name, value] : environment) settings.push_back(name + "=" + value);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int in[2];
  int out[2];
  int err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (std::string& setting : settings) putenv(setting.data());
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  StreamsResult result;
  size_t written = 0;
  int inputFd = in[1];
  if (input.empty()) {
    close(inputFd);
    inputFd = -1;
  }
  std::string* targets[] = {&result.out, &result.err};
  int outputs[] = {out[0], err[0]};
  int open = 2;
  while (open > 0) {
    pollfd fds[3] = {{outputs[0], POLLIN, 0}, {outputs[1], POLLIN, 0}, {inputFd, POLLOUT, 0}};
    if (poll(fds, 3, -1) < 0 && errno != EINTR) break;
    for (int k = 0; k < 2; ++k) {
      if (outputs[k] < 0 || fds[k].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(outputs[k], buffer, sizeof buffer);
      if (n > 0) {
        targets[k]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(outputs[k]);
        outputs[k] = -1;
        --open;
      }
    }
    if (inputFd >= 0 && fds[2].revents != 0) {
      const ssize_t n = write(inputFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == input.size()) {
        close(inputFd);
        inputFd = -1;
      }
    }
  }
  if (inputFd >= 0) close(inputFd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

namespace {

RunResult RunSpawned(const std::string& dir, const std::string& answers, const RunOptions& options,
                     const Command& command) {
  signal(SIGPIPE, SIG_IGN);
  int input;
  int output;
  const pid_t pid = Spawn(dir, input, output, options, command);
  // Answers are small: they fit in the pipe before the program reads them.
  WriteAll(input, answers);
  close(input);
  RunResult result;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(output, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.console.append(buffer, static_cast<size_t>(n));
  }
  close(output);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace

RunResult RunUdcsplit(const std::string& dir, const std::string& answers,
                      const RunOptions& options) {
  return RunSpawned(dir, answers, options, {});
}

RunResult RunCommand(const Command& command, const std::string& dir, const std::string& answers) {
  return RunSpawned(dir, answers, {}, command);
}

UdcsplitProcess::UdcsplitProcess(const std::string& dir, const std::string& answers,
                                 const RunOptions& options, const Command& command) {
  signal(SIGPIPE, SIG_IGN);
  pid_ = Spawn(dir, input_, output_, options, command);
  WriteAll(input_, answers);
  fcntl(output_, F_SETFL, O_NONBLOCK);
}

UdcsplitProcess::~UdcsplitProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (input_ >= 0) close(input_);
  if (output_ >= 0) close(output_);
}

void UdcsplitProcess::Signal(int signal) { kill(pid_, signal); }

bool UdcsplitProcess::Sleeping() const {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid_) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

void UdcsplitProcess::CloseInput() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

RunResult UdcsplitProcess::Wait(int timeoutSeconds) {
  RunResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  char buffer[65536];
  for (;;) {
    pollfd p{output_, POLLIN, 0};
    poll(&p, 1, 100);
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n > 0) {
      result.console.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      break;
    }
  }
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string MaskRunStamps(const std::string& log) {
  static const std::regex kStamp("\\d\\d-\\d\\d-\\d{4} - \\d\\d:\\d\\d:\\d\\d\r\n");
  return std::regex_replace(log, kStamp, "<run stamp>\r\n");
}

std::string RecoverIn(const std::string& dir, const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"--recover"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const StreamsResult result = RunUdcsplitWith(dir, all);
  if (result.status != 0 || result.out.size() < 2 || result.out.back() != '\n') return "";
  const size_t start = result.out.rfind('\n', result.out.size() - 2) + 1;
  return result.out.substr(start, result.out.size() - 1 - start);
}

std::string Answers(const std::vector<std::string>& answers) {
  std::string bytes;
  for (const std::string& answer : answers) bytes += answer + "\n";
  return bytes;
}

std::string CorpusLines() {
  std::ifstream corpus(UDCSPLIT_CORPUS, std::ios::binary);
  std::string input;
  int count = 0;
  for (std::string line; std::getline(corpus, line);) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    char id[16];
    std::snprintf(id, sizeof id, "%05d ", ++count);
    input += id + line.substr(tab + 1) + "\r\n";
  }
  return input;
}

std::string ManyLines(int count) {
  static const char* const kNotations[] = {"621.3(075)",
                                           "94(439)\"1945/1956\"",
                                           "821.511.141-31(02.053.2)",
                                           "616-006(075.8)",
                                           "37.015.3(439)(091)",
                                           "338.45.026(439)=945.11",
                                           "(439)+(437)(075)",
                                           "512.64=111",
                                           "316.346.32-053.6(=945.11)",
                                           "681.3.06(0:82)",
                                           "Duna(075)",
                                           ".000.52(075)"};
  std::string bytes;
  char id[16];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(id, sizeof id, "%08d ", i);
    bytes += id;
    bytes += kNotations[i % 12];
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace udcsplit::testing
