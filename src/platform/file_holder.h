// Error 70 in words: the file that another program holds and, where the system can tell, that
// program.
#ifndef UDCSPLIT_PLATFORM_FILE_HOLDER_H_
#define UDCSPLIT_PLATFORM_FILE_HOLDER_H_

#include <string>

namespace udcsplit {

// The translated line (without its line end) that names `name`, a file that another program
// holds open or locked, and that program where the system can tell (on Windows the Restart
// Manager: "Microsoft Excel", say); empty where the system says nothing more than the error
// number (POSIX, whose locks name no holder), so that the error report stands as it is.
std::string FileInUseLine(const std::string& name);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_FILE_HOLDER_H_
