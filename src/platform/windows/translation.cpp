// The translated texts on Windows, which has no gettext: the same compiled catalogue read by
// MessageCatalogue, the language from LANGUAGE or the Windows display language; see
// translation.h.
#include "platform/translation.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/message_catalogue.h"
#include "platform/windows/wide_text.h"

namespace udcsplit {
namespace {

constexpr const wchar_t* kCatalogue = L"\\LC_MESSAGES\\udcsplit.mo";

MessageCatalogue catalogue;
UINT codePage = CP_UTF8;
// The translations in the console's code page, made once each; Translate's answers point into
// them. The key watcher's thread translates the progress line, hence the mutex.
std::mutex convertedMutex;
std::map<const char*, std::string> converted;

std::wstring Variable(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
  return value;
}

std::wstring ProgramFolder() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The languages to try, best first: LANGUAGE's list ("hu:de"), else the display language
// ("hu-HU" as "hu_HU"); each also without its country and character set, as gettext tries.
std::vector<std::wstring> Languages() {
  std::wstring list = Variable(L"LANGUAGE");
  if (list.empty()) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                         LOCALE_NAME_MAX_LENGTH, 0) > 0) {
      list = name;
      for (wchar_t& c : list) {
        if (c == L'-') c = L'_';
      }
    }
  }
  std::vector<std::wstring> languages;
  for (size_t from = 0; from < list.size();) {
    size_t to = list.find(L':', from);
    if (to == std::wstring::npos) to = list.size();
    std::wstring language = list.substr(from, to - from);
    for (const wchar_t cut : {L'.', L'_'}) {
      if (!language.empty()) languages.push_back(language);
      language = language.substr(0, language.find(cut));
    }
    if (!language.empty()) languages.push_back(language);
    from = to + 1;
  }
  return languages;
}

bool ReadWhole(const std::wstring& path, std::string& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (LONGLONG{1} << 30);
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = bytes.empty() ||
         (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
          read == bytes.size());
  }
  CloseHandle(file);
  return ok;
}

}  // namespace

void SetUpTranslations() {
  std::wstring dir = Variable(L"TEXTDOMAINDIR");
  if (dir.empty()) dir = ProgramFolder() + L"\\locale";
  for (const std::wstring& language : Languages()) {
    // A language that the program is written in needs no catalogue.
    if (language == L"C" || language == L"en") return;
    std::string bytes;
    if (ReadWhole(dir + L"\\" + language + kCatalogue, bytes) && catalogue.Load(bytes)) break;
  }
  const UINT console = GetConsoleOutputCP();
  if (console != 0) codePage = console;
}

const char* TranslateForFile(const char* english) {
  const char* found = catalogue.Find(english);
  return found == nullptr || *found == '\0' ? english : found;
}

const char* Translate(const char* english) {
  const char* found = TranslateForFile(english);
  if (found == english || codePage == CP_UTF8) return found;
  const std::lock_guard<std::mutex> lock(convertedMutex);
  auto [at, added] = converted.try_emplace(english);
  if (added) at->second = CodePageFromUtf8(found, codePage);
  return at->second.c_str();
}

}  // namespace udcsplit
