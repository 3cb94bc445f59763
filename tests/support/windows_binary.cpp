// Starting udcsplit.exe under Wine and reading back a run's folder; see windows_binary.h.
#include "support/windows_binary.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "recovery/journal.h"

namespace udcsplit::testing {
namespace {

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    throw std::runtime_error(std::string(name) +
                             " is not set: run these tests from scripts/test --windows");
  }
  return value;
}

// The first program of a Wine prefix starts its server and services, which take that program's
// standard streams with them and hold them open for seconds after it ends, so that a test
// reading the program's output to its end would wait for them every time. A cmd.exe started
// first, with streams of its own, holds them instead for every run after it; it reads its
// commands from a pipe that only this process holds, and ends with it.
void StartKeeper(const std::string& wine) {
  static const bool started = [&wine] {
    int commands[2];
    int answers[2];
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(commands[0], 0);
      dup2(answers[1], 1);
      dup2(answers[1], 2);
      execl(wine.c_str(), wine.c_str(), "cmd.exe", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(commands[0]);
    close(answers[1]);
    if (pid < 0) return false;
    // Once cmd.exe answers a command, the services it brought are up.
    constexpr std::string_view kReady = "udcsplit-keeper-ready";
    const std::string command = "echo " + std::string(kReady) + "\r\n";
    if (write(commands[1], command.data(), command.size()) !=
        static_cast<ssize_t>(command.size())) {
      return false;
    }
    std::string said;
    char buffer[256];
    while (said.find(std::string(kReady) + "\r\n") == std::string::npos) {
      const ssize_t n = read(answers[0], buffer, sizeof buffer);
      if (n <= 0) return false;
      said.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }();
  if (!started) throw std::runtime_error("cmd.exe did not start under Wine");
}

std::string JournalText(const std::string& bytes) {
  const std::optional<JournalContents> journal = Journal::Read(bytes);
  if (!journal) return "unreadable journal\n";
  std::string text;
  for (const JournalFile& file : journal->header.files) {
    text += "file " + file.role + " " + file.name + "\n";
  }
  for (const std::string& argument : journal->header.resumeArguments) {
    text += "arg " + argument + "\n";
  }
  for (const LineEnd& note : journal->notes) {
    text += std::to_string(note.line);
    for (size_t k = 0; k < journal->header.files.size(); ++k) {
      text += " " + std::to_string(note.offsets[k]);
    }
    text += "\n";
  }
  if (journal->recovered) text += "recovered " + std::to_string(*journal->recovered) + "\n";
  return text;
}

}  // namespace

Binary LinuxBinary() { return {"Linux", {UDCSPLIT_BINARY}}; }

Binary WindowsBinary() {
  const std::string wine = Setting("UDCSPLIT_WINE");
  StartKeeper(wine);
  return {"Windows", {wine, Setting("UDCSPLIT_EXE")}};
}

Binary WindowsBinaryStartedWith(const std::string& how) {
  Binary binary = WindowsBinary();
  binary.command.insert(binary.command.begin() + 1, {Setting("UDCSPLIT_START_CHILD"), how});
  return binary;
}

RunResult RunBinary(const Binary& binary, const std::string& dir, const std::string& answers) {
  return RunCommand(binary.command, dir, answers);
}

StreamsResult RunBinaryWith(const Binary& binary, const std::string& dir,
                            const std::vector<std::string>& arguments, const std::string& input) {
  std::vector<std::string> all(binary.command.begin() + 1, binary.command.end());
  all.insert(all.end(), arguments.begin(), arguments.end());
  return RunProgramWith(binary.command[0], dir, all, input);
}

std::map<std::string, std::string> FolderBytes(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    const std::string bytes = ReadFile(entry.path());
    files[name] = name.ends_with(".journal") ? JournalText(bytes) : MaskRunStamps(bytes);
  }
  return files;
}

}  // namespace udcsplit::testing
