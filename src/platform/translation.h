// The user's language for the texts that may be translated: the help, the usage errors and the
// progress line (text domain "udcsplit"). On POSIX through GNU gettext; on Windows, which has
// no gettext, the same compiled catalogues are read by platform/message_catalogue.
//
// Only the message category follows the locale: character classes, number forms and everything
// else stay those of the C locale, so that the dialog's, the log's and the record files' bytes
// and the way answers are read never depend on the locale. Those texts are never passed through
// Translate.
#ifndef UDCSPLIT_PLATFORM_TRANSLATION_H_
#define UDCSPLIT_PLATFORM_TRANSLATION_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/translatable.h"

namespace udcsplit {

// Chooses the language. On POSIX from the usual locale variables (LC_ALL, LC_MESSAGES, LANG,
// and LANGUAGE when the locale is not "C"); the catalogues are looked for in TEXTDOMAINDIR when
// it is set, else in share/locale beside the program's bin/ folder, so that an installed tree
// works wherever it was put; translations are given in the character set of the user's locale.
// On Windows from LANGUAGE, else the Windows display language; the catalogues are looked for
// in TEXTDOMAINDIR, else in locale\ beside the program; Translate gives them in the console's
// output code page (UTF-8 without a console).
void SetUpTranslations();

// The translation of `english`, or `english` itself when there is none: for the console, in its
// code page or the locale's character set.
const char* Translate(const char* english);

// The translation of `english` in UTF-8, for a text written into a file (the report's page),
// whatever the console's code page: the file is read elsewhere, by a browser that takes it as
// UTF-8. `english` itself when there is no translation, or none in UTF-8 (on POSIX, where the
// locale's character set is another).
const char* TranslateForFile(const char* english);

// The translation of `english` with each "%s" in it replaced by the next of `values`.
std::string TranslateWith(const char* english, std::initializer_list<std::string_view> values);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_TRANSLATION_H_
