// Character set conversion of record text to UTF-8 and back, through yaz's converters (MARC-8
// is one of its own; any other name goes to the system's iconv).
#ifndef UDCSPLIT_MARC_CHARSET_H_
#define UDCSPLIT_MARC_CHARSET_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "marc/unicode_nfc.h"

namespace udcsplit::marc {

class Charset {
 public:
  // How a record's text came into UTF-8.
  enum class Reading : uint8_t {
    kFailed,      // a byte sequence did not convert
    kExact,       // FromUtf8 of the text gives its bytes back, if any conversion can
    kNormalized,  // Unicode NFC changed it: its parts no longer join to the record's bytes, so
                  // a field holding it is never written back
  };

  // The set named `name` ("MARC-8", "cp1251", "UTF-8", ...); nullptr when neither yaz nor iconv
  // knows it.
  static std::unique_ptr<Charset> Open(std::string_view name);
  ~Charset();
  Charset(const Charset&) = delete;
  Charset& operator=(const Charset&) = delete;

  // Replaces `to` with `from` in UTF-8; false when a byte sequence does not convert (UTF-8 itself
  // is only checked).
  bool ToUtf8(std::string_view from, std::string& to);
  // Replaces `to` with `from` in UTF-8 and in Unicode NFC, as ids and notations are read, so that
  // the same text gives the same bytes from every set (MARC-8 gives a combining mark where UTF-8
  // may hold the precomposed letter). Throws RunError as NfcNormalizer::Normalize does.
  Reading ToNfcUtf8(std::string_view from, std::string& to);
  // Replaces `to` with the UTF-8 text `from` in this set; false when it cannot be written in it.
  bool FromUtf8(std::string_view from, std::string& to);

 private:
  Charset() = default;

  bool identity_ = false;
  void* toUtf8_ = nullptr;
  void* fromUtf8_ = nullptr;
  NfcNormalizer nfc_;
  std::string converted_;
};

// True when `name` is a character set that records can be read in.
bool CharsetKnown(std::string_view name);

// True when `name` names UTF-8 ("UTF-8", "utf8", ...).
bool IsUtf8Name(std::string_view name);

// True when `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_CHARSET_H_
