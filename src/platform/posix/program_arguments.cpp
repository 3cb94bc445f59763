// The command line on POSIX: main()'s arguments as they are; see program_arguments.h.
#include "platform/program_arguments.h"

namespace udcsplit {

ProgramArguments::ProgramArguments(int argc, char* argv[]) : values_(argv, argv + argc) {
  values_.push_back(nullptr);
}

}  // namespace udcsplit
