// Why a UDC field that the run split cleanly is written back as it was (--marc-out), with the
// fixed text the log gives for each reason and the summary's line, one table for both.
#ifndef UDCSPLIT_MARC_KEPT_FIELD_H_
#define UDCSPLIT_MARC_KEPT_FIELD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/translatable.h"

namespace udcsplit::marc {

enum class KeptReason : uint8_t {
  kNone,
  kJoinsSubfields,  // a component runs across a boundary between the field's $a and $x
  kNormalized,      // Unicode NFC changed the notation as it was read
  kEncoding,        // the document's encoding has no converter to write the text in
  kTooLong,         // the record or the field rewritten would pass the format's limits
  kMarkup,          // the field's MARCXML element is not where the record's fields say
  kNotRebuilt,      // yaz did not build the record again with its other fields as they were
};

struct KeptText {
  // The log's reason, Hungarian and never translated, in its style.
  std::string_view log;
  // The summary's line of the fields kept for it: English, translated where it is shown.
  const char* summary;
  // The table's mark of the field's rows (--table), in the table's own fixed words.
  std::string_view table;
};

inline constexpr std::array<KeptText, 7> kKeptTexts = {{
    {"", "", "as it was"},
    {"a bontas osszevonna a kulon mezoreszekben allo reszeket",
     N_("  of them, a split would join what $a and $x keep apart: "),
     "as it was: a split would join $a and $x"},
    {"a jelzet szovege Unicode NFC alakra valtozott",
     N_("  of them, their text changed in Unicode NFC: "), "as it was: its text changed in NFC"},
    {"a dokumentum kodolasaban nem irhato",
     N_("  of them, not writable in the document's encoding: "),
     "as it was: not writable in the document's encoding"},
    {"a rekord tullepne a formatum hatarait",
     N_("  of them, the record would pass the format's limits: "),
     "as it was: past the format's limits"},
    {"a mezo XML-eleme nem talalhato", N_("  of them, their MARCXML element was not found: "),
     "as it was: its MARCXML element not found"},
    {"a rekord nem epitheto ujra valtozatlan mezokkel",
     N_("  of them, their record could not be built again with its other fields unchanged: "),
     "as it was: its record could not be built again"},
}};

// The table's mark of the rows of a field written back split.
inline constexpr std::string_view kSplitMark = "split";

static_assert(kKeptTexts.size() == static_cast<size_t>(KeptReason::kNotRebuilt) + 1,
              "one text for every reason");

// The log's line for the field of input line `line`, kept for `reason`, is this text, the line's
// number, kKeptReasonLabel and the reason's text.
inline constexpr std::string_view kKeptFieldLabel = "A mezo nem irhato vissza bontva. Sor szama: ";
inline constexpr std::string_view kKeptReasonLabel = "Oka: ";

inline const KeptText& TextOf(KeptReason reason) { return kKeptTexts[static_cast<size_t>(reason)]; }

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_KEPT_FIELD_H_
