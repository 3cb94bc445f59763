// Unicode normalization form C of the text read from MARC records, so that the same notation
// gives the same lines whatever the record's character set: MARC-8 gives a letter and its
// combining mark as two characters, where a UTF-8 record holds the one precomposed character.
//
// The normalization is utf8proc's. The program is not linked with it: only runs of MARC records
// need it (and a system may lack it), so it is opened, and its two functions looked up, the first
// time a text that is not plain ASCII is normalized.
#ifndef UDCSPLIT_MARC_UNICODE_NFC_H_
#define UDCSPLIT_MARC_UNICODE_NFC_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace udcsplit::marc {

class NfcNormalizer {
 public:
  // Replaces `to` with `from` in NFC; true when that changed its bytes. Plain ASCII is its own
  // NFC and never opens the library. REQUIRES: `from` is well-formed UTF-8 (a text that is not
  // stays as it is). Throws RunError(kErrorIo), with the loader's reason on standard error once,
  // when utf8proc cannot be opened.
  bool Normalize(std::string_view from, std::string& to);

 private:
  std::vector<int32_t> codePoints_;  // reused, so that a text costs no allocation
};

// True when utf8proc is opened, or can be now.
bool NfcAvailable();

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_UNICODE_NFC_H_
