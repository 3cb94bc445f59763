// Texts that speak of the system the program runs on: where its documentation is (a man page,
// or the README beside udcsplit.exe), what a console is called (a terminal, or a console
// window). Both forms stand where the text is defined, marked for translation; the build's
// system picks its own.
#ifndef UDCSPLIT_PLATFORM_SYSTEM_WORDS_H_
#define UDCSPLIT_PLATFORM_SYSTEM_WORDS_H_

#include <string>

namespace udcsplit {

// `posix` on POSIX, `windows` on Windows.
const char* OnThisSystem(const char* posix, const char* windows);

// `name` as one word of a command the user types at the system's prompt: as it is where it holds
// nothing the prompt reads otherwise, else quoted as the system's shell quotes (single quotes
// on POSIX, double quotes on Windows).
std::string CommandWord(const std::string& name);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_SYSTEM_WORDS_H_
