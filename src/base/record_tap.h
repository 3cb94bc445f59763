// A listener to the records of a run, for the outputs that are made beside the three files (the
// table of records, the MARC records written back).
//
// The line loop tells it where each analysed line begins; the two record writers tell it of
// every record written, with the kind of the component (the handler that the dispatch chose for
// the pass) and the file it went to. A tap only reads the run; it never changes a byte of the
// three files.
#ifndef UDCSPLIT_BASE_RECORD_TAP_H_
#define UDCSPLIT_BASE_RECORD_TAP_H_

#include <cstdint>
#include <string_view>

namespace udcsplit {

struct RunState;

// The kinds of component, in the order of the dispatch rows; kNone before the first pass.
enum class ComponentKind : uint8_t {
  kNone,
  kMain,
  kName,
  kForm,
  kEthnic,
  kPlace,
  kCharacteristic,
  kLanguage,
  kPointOfView,
  kTime,
};

// The kind as the table names it: "main", "place", ... "point of view".
inline std::string_view KindName(ComponentKind kind) {
  switch (kind) {
    case ComponentKind::kMain:
      return "main";
    case ComponentKind::kName:
      return "name";
    case ComponentKind::kForm:
      return "form";
    case ComponentKind::kEthnic:
      return "ethnic";
    case ComponentKind::kPlace:
      return "place";
    case ComponentKind::kCharacteristic:
      return "characteristic";
    case ComponentKind::kLanguage:
      return "language";
    case ComponentKind::kPointOfView:
      return "point of view";
    case ComponentKind::kTime:
      return "time";
    case ComponentKind::kNone:
      break;
  }
  return "";
}

enum class RecordFile : uint8_t { kProcessed, kProblems };

class RecordTap {
 public:
  virtual ~RecordTap() = default;
  // After the line has been cut: `lineNumber`, `itemId` and `rest` (the whole notation) are set.
  virtual void LineStarts(const RunState& s) = 0;
  // After `outRecord` went to `file`; `componentKind` says what it holds.
  virtual void RecordWritten(const RunState& s, RecordFile file) = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_RECORD_TAP_H_
