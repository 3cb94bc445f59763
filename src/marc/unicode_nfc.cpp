// utf8proc opened by the soname the build found, and its decomposition and re-encoding into one
// reused buffer of code points.
#include "marc/unicode_nfc.h"

#include <utf8proc.h>

#include <cstring>

#include "base/run_error.h"
#include "platform/shared_library.h"
#include "platform/standard_streams.h"

namespace udcsplit::marc {
namespace {

constexpr const char* kUtf8procName = UDCSPLIT_UTF8PROC_SONAME;

// Canonical composition; STABLE keeps unassigned code points out of it, as NFC requires.
constexpr auto kNfc = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);

struct Utf8proc {
  decltype(&::utf8proc_decompose) decompose = nullptr;
  decltype(&::utf8proc_reencode) reencode = nullptr;
  std::string problem;
};

Utf8proc Load() {
  Utf8proc library;
  void* handle = OpenSharedLibrary(kUtf8procName, library.problem);
  if (handle == nullptr) return library;
  void* decompose = FindSymbol(handle, "utf8proc_decompose", library.problem);
  void* reencode = FindSymbol(handle, "utf8proc_reencode", library.problem);
  if (decompose == nullptr || reencode == nullptr) return library;
  library.decompose = reinterpret_cast<decltype(library.decompose)>(decompose);
  library.reencode = reinterpret_cast<decltype(library.reencode)>(reencode);
  return library;
}

const Utf8proc& Library() {
  static const Utf8proc library = Load();
  return library;
}

const Utf8proc& Loaded() {
  const Utf8proc& library = Library();
  if (library.decompose == nullptr) {
    // The loader's reason names the library.
    static const bool told = WriteToStandardError("udcsplit: " + library.problem + "\n");
    static_cast<void>(told);
    throw RunError(kErrorIo);
  }
  return library;
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

bool NfcAvailable() { return Library().decompose != nullptr; }

bool NfcNormalizer::Normalize(std::string_view from, std::string& to) {
  if (IsAscii(from)) {
    to.assign(from);
    return false;
  }
  const Utf8proc& library = Loaded();
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(from.data());
  const auto length = static_cast<utf8proc_ssize_t>(from.size());
  // NFC never holds more code points than the canonical decomposition, which the library counts
  // when the buffer is too small.
  if (codePoints_.size() < from.size()) codePoints_.resize(from.size());
  utf8proc_ssize_t count = library.decompose(
      bytes, length, codePoints_.data(), static_cast<utf8proc_ssize_t>(codePoints_.size()), kNfc);
  if (count > static_cast<utf8proc_ssize_t>(codePoints_.size())) {
    codePoints_.resize(static_cast<size_t>(count));
    count = library.decompose(bytes, length, codePoints_.data(), count, kNfc);
  }
  if (count < 0) {
    to.assign(from);
    return false;
  }
  // The UTF-8 is written over the code points, which take at least as many bytes.
  const utf8proc_ssize_t written = library.reencode(codePoints_.data(), count, kNfc);
  if (written < 0) {
    to.assign(from);
    return false;
  }
  to.assign(reinterpret_cast<const char*>(codePoints_.data()), static_cast<size_t>(written));
  return to != from;
}

}  // namespace udcsplit::marc
