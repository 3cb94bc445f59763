// The reader of compiled catalogues against GNU gettext itself: for every text of every
// catalogue the build makes (po/*.po), both give the same translation.
#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/message_catalogue.h"

namespace udcsplit {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::filesystem::path> Catalogues() {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(UDCSPLIT_LOCALE_DIR)) {
    const std::filesystem::path mo = entry.path() / "LC_MESSAGES" / "udcsplit.mo";
    if (std::filesystem::exists(mo)) found.push_back(mo);
  }
  return found;
}

TEST(MessageCatalogue, GivesWhatGettextGivesForEveryText) {
  const std::vector<std::filesystem::path> catalogues = Catalogues();
  ASSERT_FALSE(catalogues.empty()) << UDCSPLIT_LOCALE_DIR;
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  bindtextdomain("udcsplit", UDCSPLIT_LOCALE_DIR);
  bind_textdomain_codeset("udcsplit", "UTF-8");
  for (const std::filesystem::path& mo : catalogues) {
    const std::string language = mo.parent_path().parent_path().filename().string();
    setenv("LANGUAGE", language.c_str(), 1);
    MessageCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(ReadBytes(mo))) << mo;
    ASSERT_GT(catalogue.size(), 1U) << mo;
    size_t translated = 0;
    for (size_t i = 0; i < catalogue.size(); ++i) {
      const std::string original(catalogue.Original(i));
      if (original.empty()) continue;  // the catalogue's header, which gettext keeps to itself
      const char* ours = catalogue.Find(original.c_str());
      ASSERT_NE(ours, nullptr) << language << ": " << original;
      EXPECT_STREQ(ours, dgettext("udcsplit", original.c_str())) << language << ": " << original;
      if (original != ours) ++translated;
    }
    // Both answering with the English text would agree too.
    EXPECT_GT(translated, catalogue.size() / 2) << language;
    EXPECT_EQ(catalogue.Find("a text that no catalogue has"), nullptr);
  }
  unsetenv("LANGUAGE");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace udcsplit
