// The names Windows keeps for devices, in any case, folder and extension; NUL alone is the null
// device, which a run may write.
#include "platform/device_names.h"

#include <gtest/gtest.h>

namespace udcsplit {
namespace {

TEST(DeviceNames, WindowsKeepsTheseForItsDevices) {
  const char* const kDevices[] = {
      "CON",         "con",          "Con.txt",        "PRN",      "aux.txt", "AUX.tar.gz",
      "CONIN$",      "conout$",      "COM1",           "com9.log", "LPT1",    "lpt5.csv",
      "COM\xC2\xB9", "lpt\xC2\xB3",  "COM\xC2\xB2.x",  "CON.",     "CON  ",   "aux .txt",
      "aux:",        "C:\\dir\\AUX", "d:/x/y/prn.txt", "..\\CON",  "C:con",   "NUL.txt",
      "nul.tar.gz",  "dir\\NUL.TXT",
  };
  for (const char* name : kDevices) EXPECT_TRUE(NamesDevice(name)) << name;
}

TEST(DeviceNames, EveryOtherNameIsAFile) {
  const char* const kFiles[] = {
      "OK.TXT", "NUL",   "nul",         "NUL.",        "C:\\x\\NUL",      "COM0",
      "COM10",  "LPT0",  "COMX",        "CONSOLE",     "console.txt",     "AUXILIARY",
      "xCON",   "con1",  "COM\xC2\xB4", "CON\\OK.TXT", "prn-report.html", "",
      "-",      "a.aux",
  };
  for (const char* name : kFiles) EXPECT_FALSE(NamesDevice(name)) << name;
}

}  // namespace
}  // namespace udcsplit
