// What udcsplit.exe says of itself to Windows: its icon (the images Explorer picks from), its
// version resource (Properties, the Apps list) and its application manifest. Read with
// icoutils' wrestool from the built file.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/windows_binary.h"

namespace udcsplit {
namespace {

// The raw bytes of the resources of `type` in udcsplit.exe.
std::string Resources(const std::string& type) {
  const std::string exe = testing::WindowsBinary().command.back();
  const std::string command = "wrestool -x --raw --type=" + type + " '" + exe + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string bytes;
  if (pipe == nullptr) return bytes;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) bytes.append(buffer, n);
  return bytes;
}

// `text` as the UTF-16 of a version resource's strings.
std::string Utf16(const std::string& text) {
  std::string wide;
  for (const char c : text) wide += std::string{c, '\0'};
  return wide;
}

TEST(WindowsExeResources, TheExeCarriesItsIconVersionAndManifest) {
  const std::string version = Resources("16");
  for (const std::string& text :
       {std::string("udcsplit.exe"), std::string(UDCSPLIT_VERSION),
        std::string("Splits UDC notations into their components"),
        std::string("Copyright (c) The udcsplit developers. License: MIT.")}) {
    EXPECT_NE(version.find(Utf16(text)), std::string::npos) << text;
  }
  const std::string manifest = Resources("24");
  for (const char* setting :
       {"<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true<",
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
        "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8<",
        "level=\"asInvoker\""}) {
    EXPECT_NE(manifest.find(setting), std::string::npos) << setting;
  }
  // The group icon: a header of 6 bytes and 14 bytes for each of its six images.
  EXPECT_EQ(Resources("14").size(), 6u + 6 * 14);
}

}  // namespace
}  // namespace udcsplit
