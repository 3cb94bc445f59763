// The command line as the program reads it: every argument in UTF-8.
//
// On POSIX the arguments are main()'s own bytes. On Windows main()'s arguments are in the ANSI
// code page, which cannot hold every name a user types, so the UTF-16 command line is read
// again (CommandLineToArgvW) and converted.
#ifndef UDCSPLIT_PLATFORM_PROGRAM_ARGUMENTS_H_
#define UDCSPLIT_PLATFORM_PROGRAM_ARGUMENTS_H_

#include <string>
#include <vector>

namespace udcsplit {

class ProgramArguments {
 public:
  // From main()'s `argc` and `argv`.
  ProgramArguments(int argc, char* argv[]);
  ProgramArguments(const ProgramArguments&) = delete;
  ProgramArguments& operator=(const ProgramArguments&) = delete;

  int count() const { return static_cast<int>(values_.size()) - 1; }
  // argv-style: count() arguments and a null pointer after them; valid while this object lives.
  // The array may be permuted by its reader (getopt_long does so).
  char** values() { return values_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> values_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_PROGRAM_ARGUMENTS_H_
