// Why a record could not be read, and the fixed text that the log gives for each reason.
#ifndef UDCSPLIT_MARC_RECORD_FAULT_H_
#define UDCSPLIT_MARC_RECORD_FAULT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace udcsplit::marc {

enum class RecordFault : uint8_t {
  kNone,
  kTruncated,         // the file ends inside the record
  kBadLeader,         // the leader's numbers are not digits, or say what cannot be
  kBadDirectory,      // an entry that is not digits, or points outside the record
  kNoTerminator,      // the record ends without its record terminator
  kTooLong,           // past 99,999 bytes without a record terminator
  kBrokenXml,         // a MARCXML record that does not parse
  kNotConvertible,    // text that the record's character set cannot give in UTF-8
  kUnclosedDocument,  // a MARCXML document that ends before its root element is closed
  kElementTooLong     // a MARCXML record element longer than the reader holds
};

// The log is Hungarian and never translated, so these stand with its other texts, in its style.
inline constexpr std::array<std::string_view, 10> kFaultTexts = {
    "",
    "a fajl a rekord kozepen er veget",
    "hibas rekordfej",
    "hibas mezojegyzek",
    "hianyzik a rekord zarojele",
    "99999 bajtnal hosszabb rekord",
    "hibas XML",
    "a szoveg nem alakithato at UTF-8 kodolasra",
    "a dokumentum a gyokerelem lezarasa elott er veget",
    "4 MiB-nal hosszabb rekordelem",
};

static_assert(kFaultTexts.size() == static_cast<size_t>(RecordFault::kElementTooLong) + 1,
              "one text for every fault");

inline std::string_view FaultText(RecordFault fault) {
  return kFaultTexts[static_cast<size_t>(fault)];
}

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_RECORD_FAULT_H_
