// The Hungarian catalogue for the length of a test of the process's own texts, English again
// after it, for the tests after it in the same process.
#ifndef UDCSPLIT_TESTS_SUPPORT_HUNGARIAN_SCOPE_H_
#define UDCSPLIT_TESTS_SUPPORT_HUNGARIAN_SCOPE_H_

#include <cstdlib>

#include "platform/translation.h"

namespace udcsplit::testing {

class HungarianScope {
 public:
  HungarianScope() {
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANGUAGE", "hu", 1);
    setenv("TEXTDOMAINDIR", UDCSPLIT_LOCALE_DIR, 1);
    SetUpTranslations();
  }
  ~HungarianScope() {
    setenv("LC_ALL", "C", 1);
    SetUpTranslations();
  }
  HungarianScope(const HungarianScope&) = delete;
  HungarianScope& operator=(const HungarianScope&) = delete;
};

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_HUNGARIAN_SCOPE_H_
