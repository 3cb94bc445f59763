// GNU gettext for the translated texts on POSIX; see translation.h.
#include "platform/translation.h"

#include <langinfo.h>
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace udcsplit {
namespace {

constexpr const char* kDomain = "udcsplit";

// Whether gettext gives the translations in UTF-8 (the catalogues' own form), as a file needs
// them; another character set of the locale is the console's.
bool translatedInUtf8 = true;

// The catalogues of the running program: <bin folder>/../share/locale where it is installed, or
// <bin folder>/locale in the build tree, where the build puts them beside the program (as
// scripts/run starts it); empty when the program's folder cannot be found.
std::string LocaleDirBesideProgram() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  path.resize(static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  path.resize(slash);
  std::string built = path + "/locale";
  if (access((built + "/hu/LC_MESSAGES/udcsplit.mo").c_str(), R_OK) == 0) return built;
  return path + "/../share/locale";
}

// The character set of the user's LC_CTYPE, read without making it the program's own.
std::string UserCodeset() {
  locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return {};
  std::string codeset = nl_langinfo_l(CODESET, user);
  freelocale(user);
  return codeset;
}

}  // namespace

void SetUpTranslations() {
  if (std::setlocale(LC_MESSAGES, "") == nullptr) return;
  const char* fromEnvironment = std::getenv("TEXTDOMAINDIR");
  const std::string dir = fromEnvironment != nullptr && *fromEnvironment != '\0'
                              ? std::string(fromEnvironment)
                              : LocaleDirBesideProgram();
  if (!dir.empty()) bindtextdomain(kDomain, dir.c_str());
  const std::string codeset = UserCodeset();
  if (!codeset.empty()) bind_textdomain_codeset(kDomain, codeset.c_str());
  translatedInUtf8 = codeset.empty() || codeset == "UTF-8";
}

const char* Translate(const char* english) { return dgettext(kDomain, english); }

const char* TranslateForFile(const char* english) {
  return translatedInUtf8 ? Translate(english) : english;
}

}  // namespace udcsplit
