// Texts that speak of the system the program runs on: where its documentation is (a man page,
// or the README beside udcsplit.exe), what a console is called (a terminal, or a console
// window). Both forms stand where the text is defined, marked for translation; the build's
// system picks its own.
#ifndef UDCSPLIT_PLATFORM_SYSTEM_WORDS_H_
#define UDCSPLIT_PLATFORM_SYSTEM_WORDS_H_

namespace udcsplit {

// `posix` on POSIX, `windows` on Windows.
const char* OnThisSystem(const char* posix, const char* windows);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_SYSTEM_WORDS_H_
