// Whole runs on in-memory files.
#include "support/in_memory_run.h"

#include "base/options.h"
#include "run/program.h"

namespace udcsplit::testing {

InMemoryRun RunInMemory(const MemoryFileSystem& files, const std::deque<std::string>& answers,
                        int jobs, const std::function<void(ScriptedConsole&)>& setUp) {
  MemoryFileSystem copy = files;
  ScriptedConsole console(answers);
  if (setUp) setUp(console);
  FixedClock clock;
  Options options;
  options.jobs = jobs;
  InMemoryRun run;
  run.status = RunProgram(console, clock, copy, options);
  run.transcript = console.transcript();
  run.files = copy.files;
  return run;
}

std::deque<std::string> AnswerLines(const std::string& input) {
  std::deque<std::string> lines;
  size_t begin = 0;
  while (begin < input.size()) {
    const size_t end = input.find('\n', begin);
    if (end == std::string::npos) {
      lines.push_back(input.substr(begin));
      break;
    }
    lines.push_back(input.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

}  // namespace udcsplit::testing
