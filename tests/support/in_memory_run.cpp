// Whole runs on in-memory files.
#include "support/in_memory_run.h"

#include <optional>
#include <string>

#include "base/options.h"
#include "recovery/journal.h"
#include "run/program.h"

namespace udcsplit::testing {

// Runs RunProgram on a copy of the given files, so one set can serve several runs, with a scripted
// console and a fixed clock. The transcript and the files are taken afterwards, and each journal
// is cut down to its last note so that runs with different thread counts can be compared.
// AnswerLines makes the console's answers from piped text.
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
  for (auto& [name, bytes] : run.files) {
    if (!name.ends_with(".journal")) continue;
    const std::optional<JournalContents> journal = Journal::Read(bytes);
    // Stays like this, without numbers, when the journal cannot be read or has no notes.
    bytes = "last note:";
    if (!journal || journal->notes.empty()) continue;
    const LineEnd& last = journal->notes.back();
    bytes += " " + std::to_string(last.line);
    for (size_t k = 0; k < journal->header.files.size(); ++k) {
      bytes += " " + std::to_string(last.offsets[k]);
    }
  }
  return run;
}

// "a\n\nb" gives "a", "" and "b". A line end at the very end adds no further empty answer.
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
