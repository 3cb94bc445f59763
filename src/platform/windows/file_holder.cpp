// The program that holds a file, asked of the Restart Manager; see file_holder.h.
#include "platform/file_holder.h"

#include <windows.h>
// After windows.h, which it needs.
#include <restartmanager.h>

#include <string>
#include <vector>

#include "platform/translation.h"
#include "platform/windows/long_path.h"
#include "platform/windows/wide_text.h"

namespace udcsplit {
namespace {

// The names of the programs that have `name` open, as the Restart Manager gives them ("Microsoft
// Excel"), joined by ", "; empty when it cannot tell (a program of another user, a service, or
// a system without it).
std::string HoldersOf(const std::string& name) {
  DWORD session = 0;
  WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
  if (RmStartSession(&session, 0, key) != ERROR_SUCCESS) return {};
  std::string holders;
  const std::wstring path = SystemPath(name);
  LPCWSTR files[] = {path.c_str()};
  if (RmRegisterResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
    UINT needed = 0;
    UINT count = 0;
    DWORD reasons = 0;
    if (RmGetList(session, &needed, &count, nullptr, &reasons) == ERROR_MORE_DATA && needed > 0) {
      std::vector<RM_PROCESS_INFO> found(needed);
      count = needed;
      if (RmGetList(session, &needed, &count, found.data(), &reasons) == ERROR_SUCCESS) {
        for (UINT k = 0; k < count && k < found.size(); ++k) {
          if (!holders.empty()) holders += ", ";
          holders += Utf8FromWide(found[k].strAppName);
        }
      }
    }
  }
  RmEndSession(session);
  return holders;
}

}  // namespace

std::string FileInUseLine(const std::string& name) {
  const std::string holders = HoldersOf(name);
  if (holders.empty()) {
    return TranslateWith(N_("udcsplit: %s is open in another program: close it there, then run "
                            "again."),
                         {name});
  }
  return TranslateWith(
      N_("udcsplit: %s is open in another program (%s): close it there, then run again."),
      {name, holders});
}

}  // namespace udcsplit
