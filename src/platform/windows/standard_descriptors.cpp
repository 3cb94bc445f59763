// Missing standard handles set to the NUL device; see standard_descriptors.h.
#include "platform/standard_descriptors.h"

#include <windows.h>

namespace udcsplit {

ClosedStandardDescriptors OpenClosedStandardDescriptors() {
  ClosedStandardDescriptors closed;
  bool* const flags[] = {&closed.input, &closed.output, &closed.error};
  constexpr DWORD kStandard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (size_t k = 0; k < 3; ++k) {
    const DWORD which = kStandard[k];
    const HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    *flags[k] = true;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE nul =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (nul != INVALID_HANDLE_VALUE) SetStdHandle(which, nul);
  }
  return closed;
}

}  // namespace udcsplit
