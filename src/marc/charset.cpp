// The converters, opened once per run.
#include "marc/charset.h"

#include <cstdint>

#include "marc/yaz_library.h"

namespace udcsplit::marc {

bool IsUtf8Name(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c != '-' && c != '_') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return folded == "utf8";
}

namespace {

// yaz names MARC-8 without its hyphen.
std::string YazName(std::string_view name) {
  if (name == "MARC-8" || name == "marc-8") return "MARC8";
  return std::string(name);
}

bool Convert(void* handle, std::string_view from, std::string& to) {
  auto* cd = static_cast<yaz_iconv_t>(handle);
  to.resize(from.size() * 4 + 16);
  char* in = const_cast<char*>(from.data());
  size_t inLeft = from.size();
  char* out = to.data();
  size_t outLeft = to.size();
  const auto convert = LoadedYaz().yaz_iconv;
  bool ok = convert(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
  // The end of the text: a converter that holds a combining mark writes it now.
  if (ok) ok = convert(cd, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
  // A failed call leaves state behind; the next text starts afresh.
  convert(cd, nullptr, nullptr, nullptr, nullptr);
  to.resize(to.size() - outLeft);
  return ok && inLeft == 0;
}

bool IsPlainAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<uint8_t>(text[i]);
    size_t extra;
    uint32_t min;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000;
    } else {
      return false;
    }
    uint32_t value = c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= text.size()) return false;
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool CharsetKnown(std::string_view name) {
  // Without yaz no name can be judged; the run that needs the converter reports the missing
  // library through its error trap.
  if (!IsUtf8Name(name) && !YazAvailable()) return true;
  return Charset::Open(name) != nullptr;
}

std::unique_ptr<Charset> Charset::Open(std::string_view name) {
  std::unique_ptr<Charset> set(new Charset());
  if (IsUtf8Name(name)) {
    set->identity_ = true;
    return set;
  }
  const std::string yazName = YazName(name);
  set->toUtf8_ = LoadedYaz().yaz_iconv_open("UTF-8", yazName.c_str());
  set->fromUtf8_ = LoadedYaz().yaz_iconv_open(yazName.c_str(), "UTF-8");
  if (set->toUtf8_ == nullptr || set->fromUtf8_ == nullptr) return nullptr;
  return set;
}

Charset::~Charset() {
  if (toUtf8_ != nullptr) LoadedYaz().yaz_iconv_close(static_cast<yaz_iconv_t>(toUtf8_));
  if (fromUtf8_ != nullptr) LoadedYaz().yaz_iconv_close(static_cast<yaz_iconv_t>(fromUtf8_));
}

bool Charset::ToUtf8(std::string_view from, std::string& to) {
  // Printable ASCII is itself in every set a record uses; most notations and ids are no more.
  if (IsPlainAscii(from)) {
    to.assign(from);
    return true;
  }
  if (identity_) {
    to.assign(from);
    return IsUtf8(from);
  }
  return Convert(toUtf8_, from, to);
}

Charset::Reading Charset::ToNfcUtf8(std::string_view from, std::string& to) {
  if (IsPlainAscii(from)) {
    to.assign(from);
    return Reading::kExact;
  }
  if (!ToUtf8(from, converted_)) return Reading::kFailed;
  return nfc_.Normalize(converted_, to) ? Reading::kNormalized : Reading::kExact;
}

bool Charset::FromUtf8(std::string_view from, std::string& to) {
  if (identity_) {
    to.assign(from);
    return true;
  }
  return Convert(fromUtf8_, from, to);
}

}  // namespace udcsplit::marc
