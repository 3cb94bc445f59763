// udcsplit.exe of the Windows build, run under Wine beside the Linux binary, for the tests that
// hold the two to the same bytes: the command that starts each, and what a run leaves in its
// folder in a form both can be compared in.
#ifndef UDCSPLIT_TESTS_SUPPORT_WINDOWS_BINARY_H_
#define UDCSPLIT_TESTS_SUPPORT_WINDOWS_BINARY_H_

#include <map>
#include <string>
#include <vector>

#include "support/binary_runner.h"

namespace udcsplit::testing {

// A built udcsplit: its name in failure messages and the command that starts it.
struct Binary {
  std::string name;
  std::vector<std::string> command;
};

// The Linux binary of this build.
Binary LinuxBinary();
// udcsplit.exe under Wine, from UDCSPLIT_WINE and UDCSPLIT_EXE in the environment (the Windows
// build's CTest sets both); throws when either is missing.
Binary WindowsBinary();
// udcsplit.exe started by tests/wine/windows/start_child.exe (UDCSPLIT_START_CHILD) with `how`
// (--console-modes or --no-output) before it.
Binary WindowsBinaryStartedWith(const std::string& how);

// Runs `binary` as RunUdcsplit runs the built binary: the answers piped in, one console.
RunResult RunBinary(const Binary& binary, const std::string& dir, const std::string& answers);
// Runs `binary` as RunUdcsplitWith runs the built binary: arguments, input, two streams.
StreamsResult RunBinaryWith(const Binary& binary, const std::string& dir,
                            const std::vector<std::string>& arguments,
                            const std::string& input = "");

// Every file in `dir` with its bytes: a log's run stamps masked, a journal as what it says (its
// files by role and name, the arguments, the notes), since it names the files by their identity
// on the disk, which no two folders share.
std::map<std::string, std::string> FolderBytes(const std::string& dir);

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_WINDOWS_BINARY_H_
