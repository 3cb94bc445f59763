// Whole runs of the program on a scripted console and in-memory files, with a chosen number of
// analysis threads, for tests that compare one thread with several.
#ifndef UDCSPLIT_TESTS_SUPPORT_IN_MEMORY_RUN_H_
#define UDCSPLIT_TESTS_SUPPORT_IN_MEMORY_RUN_H_

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "support/memory_files.h"
#include "support/scripted_console.h"

namespace udcsplit::testing {

struct InMemoryRun {
  int status = -1;
  std::string transcript;
  // Every file afterwards, the input included; a journal as "last note: <line> <offsets>", what
  // recovery goes by (its notes before come as the clock has it, its command line names the
  // threads).
  std::map<std::string, std::string> files;
};

// Runs the program with `answers` on a copy of `files` and `jobs` analysis threads (0: the
// default for the console). `setUp`, when given, prepares the console first.
InMemoryRun RunInMemory(const MemoryFileSystem& files, const std::deque<std::string>& answers,
                        int jobs, const std::function<void(ScriptedConsole&)>& setUp = {});

// The answer lines of a piped standard input.
std::deque<std::string> AnswerLines(const std::string& input);

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_IN_MEMORY_RUN_H_
