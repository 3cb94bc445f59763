// The reader of compiled catalogues: a catalogue that is cut or damaged is refused whole, never
// read past its end. (platform/posix/message_catalogue_gettext_test compares it with gettext.)
#include "platform/message_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

TEST(MessageCatalogue, RefusesEveryCutOfACatalogueAndABadMagicNumber) {
  const std::string whole = ReadBytes(Catalogues().front());
  MessageCatalogue catalogue;
  ASSERT_TRUE(catalogue.Load(whole));
  const char* translated = catalogue.Find(std::string(catalogue.Original(1)).c_str());
  ASSERT_NE(translated, nullptr);
  // Each cut loses the end of the last text or of a table.
  for (size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(catalogue.Load(whole.substr(0, size))) << "cut at " << size;
    EXPECT_EQ(catalogue.size(), 0U);
  }
  std::string bad = whole;
  bad[0] = 'x';
  EXPECT_FALSE(catalogue.Load(bad));
  EXPECT_EQ(catalogue.Find("Usage: udcsplit [OPTION]... [INPUT]\n"), nullptr);
}

}  // namespace
}  // namespace udcsplit
