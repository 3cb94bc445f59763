// On POSIX the names that Windows keeps for its devices are ordinary file names.
#include "platform/device_names.h"

#include <gtest/gtest.h>

namespace udcsplit {
namespace {

TEST(DeviceNames, PosixKeepsNoNameForADevice) {
  for (const char* name : {"CON", "aux.txt", "COM1", "lpt1", "NUL.txt", "CONIN$", "OK.TXT"}) {
    EXPECT_FALSE(NamesDevice(name)) << name;
  }
}

}  // namespace
}  // namespace udcsplit
