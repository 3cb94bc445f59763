// Opening shared libraries and looking up their functions while the program runs.
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <string>

namespace udcsplit {
namespace {

// Opens the C library by its file name and calls a function through the pointer looked up in it,
// then checks that a failed open or lookup returns null and names what was missing in the caller's
// string.
TEST(SharedLibrary, FindsAFunctionOfAnOpenedLibrary) {
  std::string problem;
  void* libc = OpenSharedLibrary("libc.so.6", problem);
  ASSERT_NE(libc, nullptr) << problem;
  using Strlen = size_t (*)(const char*);
  auto* length = reinterpret_cast<Strlen>(FindSymbol(libc, "strlen", problem));
  ASSERT_NE(length, nullptr) << problem;
  EXPECT_EQ(length("udcsplit"), 8U);
  EXPECT_TRUE(problem.empty());
}

TEST(SharedLibrary, AMissingLibraryOrFunctionGivesTheLoadersReason) {
  std::string problem;
  EXPECT_EQ(OpenSharedLibrary("libudcsplit-absent.so.9", problem), nullptr);
  EXPECT_NE(problem.find("libudcsplit-absent.so.9"), std::string::npos) << problem;

  // Emptied so that the text checked after the lookup can't be left over from the failed open.
  problem.clear();
  void* libc = OpenSharedLibrary("libc.so.6", problem);
  ASSERT_NE(libc, nullptr) << problem;
  EXPECT_EQ(FindSymbol(libc, "udcsplit_absent_function", problem), nullptr);
  EXPECT_NE(problem.find("udcsplit_absent_function"), std::string::npos) << problem;
}

}  // namespace
}  // namespace udcsplit
