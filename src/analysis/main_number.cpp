// ScanMainNumber: cuts the main-table number off the front of `rest`.
//
// The number runs up to the first terminator (space, "_", quotation mark, "=", "(", ":", "[",
// "]", "+", ".00", or a "-0" characteristic). Restricted common auxiliaries and apostrophe
// subdivisions stay inside the number and send it to the problem-items file, and so does a
// number formed by analogy. In the range 616 to 619 a "-0" never ends the number.
#include <iterator>

#include "analysis/analogy_check.h"
#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "analysis/scan_row_index.h"
#include "output/log.h"

namespace udcsplit {
namespace {

using namespace analysis_text;

enum class RowAction {
  kEnd,               // the number ends before `pos`
  kGoOn,              // the character belongs to the number
  kFlagGoOn,          // it belongs to the number, which becomes a problem
  kEndUnlessProblem,  // ends the number unless it is a problem already; then the next rows decide
};

struct ScanRow {
  std::string_view pattern;  // the characters from `pos` on that the row needs
  bool restricted;           // and only in the main-table numbers 616 to 619
  std::string_view label;
  std::string_view logLine;
  RowAction action;
  ProblemReason reason = ProblemReason::kNone;  // of a row that flags a problem
};

// A row that flags a problem logs the line that the reason table gives its reason.
constexpr ScanRow ProblemRow(std::string_view pattern, bool restricted, std::string_view label,
                             ProblemReason reason) {
  return {pattern, restricted, label, RowOf(reason).logLine, RowAction::kFlagGoOn, reason};
}

// The start of the whole `rest` (where the number begins) is below "62" and at or above "616".
bool InRestrictedRange(std::string_view rest) {
  return rest.substr(0, 2) < "62" && rest.substr(0, 3) >= "616";
}

constexpr ScanRow kScanRows[] = {
    {" ", false, "szokoz eszlelese", "Szokoz. Vege a fotablazati szamnak.", RowAction::kEnd},
    {"_", false, "alahuzas karakter eszlelese", "Alahuzas karakter. Vege a fotablazati szamnak.",
     RowAction::kEnd},
    {"\"", false, "idezojel eszlelese", "Idezojel. Vege a fotablazati szamnak.", RowAction::kEnd},
    {"=", false, "egyenlosegjel eszlelese", "Egyenlosegjel. Vege a fotablazati szamnak",
     RowAction::kEnd},
    {"(", false, "zarojel eszlelese", "Nyito kerek zarojel. Vege a fotablazati szamnak",
     RowAction::kEnd},
    {":", false, "kettospont eszlelese", "Kettospont. Vege a fotablazati szamnak", RowAction::kEnd},
    {"[", false, "nyito szogletes zarojel eszlelese",
     "Nyito szogletes zarojel. Vege a fotablazati szamnak", RowAction::kEnd},
    {"]", false, "zaro szogletes zarojel eszlelese",
     "Zaro szogletes zarojel. Vege a fotablazati szamnak", RowAction::kEnd},
    {"+", false, "plusz jel eszlelese", "Plusz jel. Vege a fotablazati szamnak", RowAction::kEnd},
    {".00", false, "pont nulla nullas alosztas eszlelese",
     "Pont nulla nulla. Vege a fotablazati szamnak", RowAction::kEnd},
    ProblemRow("-0", true, "kotojel nullas korlatozottan kozos alosztas eszlelese",
               ProblemReason::kRestrictedHyphenZero),
    {"-0", false, "ismerv szerinti alosztas eszlelese",
     "Ismerv szerinti alosztas. Vege a fotablazati szamnak.", RowAction::kEndUnlessProblem},
    {"./", false, "pont kotojeles alosztas eszlelese", "Pont per jel a fotablazati szamban.",
     RowAction::kGoOn},
    ProblemRow("-00", false, "kotojel nulla nullas alosztas eszlelese",
               ProblemReason::kRestrictedDoubleZero),
    {"-", false, "kotojel eszlelese", "Kotojeles alosztas.", RowAction::kGoOn},
    ProblemRow(".0", false, "pont nullas alosztas eszlelese", ProblemReason::kRestrictedPointZero),
    ProblemRow("'", false, "aposztrof eszlelese", ProblemReason::kApostrophe),
};

// Everything the table asks of its index, checked where a row is added or changed.
static_assert(ScanRowIndex::EveryPatternHasAByte(kScanRows), "a scan row needs a pattern");
static_assert(std::size(kScanRows) <= ScanRowIndex::kMostRows,
              "the index numbers the scan rows in 8 bits");
static_assert(ScanRowIndex::MostRowsForOneByte(kScanRows) <= ScanRowIndex::kMostRowsPerByte,
              "more scan rows start with one byte than the index keeps for a byte: raise "
              "ScanRowIndex::kMostRowsPerByte");

constexpr ScanRowIndex kRowIndex(kScanRows);

enum class StepResult { kEnd, kGoOn, kNoRow };

// Whether `row` holds where `from` (the text from `pos` on) begins, its first character being
// the row's first already.
bool RowMatches(const ScanRow& row, std::string_view from, std::string_view rest) {
  const std::string_view pattern = row.pattern;
  if (pattern.size() > from.size()) return false;
  for (size_t i = 1; i < pattern.size(); ++i) {
    if (from[i] != pattern[i]) return false;
  }
  return !row.restricted || InRestrictedRange(rest);
}

StepResult EvaluateRows(LineState& s, const ScanRowIndex::Rows& candidates) {
  const std::string_view rest = s.rest;
  const std::string_view from = rest.substr(static_cast<size_t>(s.pos - 1));
  for (uint8_t i = 0; i < candidates.count; ++i) {
    const ScanRow& row = kScanRows[candidates.rows[i]];
    if (!RowMatches(row, from, rest)) continue;
    s.locationLabel = row.label;
    LogLine(s.out, row.logLine);
    switch (row.action) {
      case RowAction::kEnd:
        Assign(s.mainNumber, Left(s.rest, s.pos - 1));
        return StepResult::kEnd;
      case RowAction::kFlagGoOn:
        FlagProblem(s, row.reason);
        return StepResult::kGoOn;
      case RowAction::kGoOn:
        return StepResult::kGoOn;
      case RowAction::kEndUnlessProblem:
        if (!s.problemFlag) {
          Assign(s.mainNumber, Left(s.rest, s.pos - 1));
          return StepResult::kEnd;
        }
        break;
    }
  }
  return StepResult::kNoRow;
}

// The scan runs over `rest` with the position in a register. The position and the step name
// reach `s` where something can look at them: before a row is evaluated or a key is taken, and
// when the scan ends. At every other moment they are what the steps would have stored.
void FindNumberEnd(LineState& s) {
  // The limit is the length of `rest` itself, measured just before the scan.
  const std::string_view rest = s.rest;
  const int64_t limit = s.restLength;
  int64_t pos = 1;
  const auto sync = [&] {
    s.pos = pos;
    if (pos > 1) s.locationLabel = kMainScanNextLabel;
  };
  const Console& console = *s.console;
  // Whether the rows went on past the step just made: when the last step's character ends
  // nothing and belongs to nothing, the whole of `rest` is the number.
  bool wentOn = false;
  for (; pos <= limit; ++pos) {
    if (console.Attention()) [[unlikely]] {
      sync();
      TakeKeyInScan(s);
    }
    wentOn = false;
    const auto c = static_cast<unsigned char>(rest[static_cast<size_t>(pos - 1)]);
    if (!kRowIndex.StartsARow(c)) continue;
    const ScanRowIndex::Rows& candidates = kRowIndex.RowsFor(c);
    if (!candidates.MayHold(rest, static_cast<size_t>(pos - 1))) continue;
    sync();
    const StepResult result = EvaluateRows(s, candidates);
    if (result == StepResult::kEnd) return;
    wentOn = result == StepResult::kGoOn;
  }
  if (limit >= 1 && !wentOn) {
    pos = limit;
    sync();
    s.wholeRestIsMain = true;
    return;
  }
  sync();
}

void WriteMainNumber(LineState& s) {
  s.locationLabel = kMainEndLabel;
  // Also when a terminator acted on the last character: it then stays in the number.
  if (s.restLength == s.pos) s.wholeRestIsMain = true;
  if (!s.wholeRestIsMain && s.mainNumber.empty()) Assign(s.mainNumber, Left(s.rest, s.pos - 1));
  if (s.wholeRestIsMain) Assign(s.mainNumber, s.rest);
  if (!s.mainNumber.empty() && s.mainNumber.back() == ']') s.mainNumber.pop_back();
  const RecordFile file = FlaggedFile(s);
  WriteRecord(s, s.mainNumber, file);
  // Where the run's records are counted, a main-table number is counted by its class too.
  if (!s.out.tap.idle()) [[unlikely]] {
    s.out.tap.MainNumber(s.mainNumber, file);
  }
}

// How many separators the restart takes off the front of `rest`: each test is made once, on
// what the tests before it left.
size_t LeadingSeparators(std::string_view rest) {
  size_t n = 0;
  const auto next = [&](std::string_view literal) {
    if (StartsWith(rest.substr(n), literal)) n += literal.size();
  };
  next(" ");
  next("+");
  next(":");
  next("[");
  next("::");
  next(":");
  return n;
}

Next Restart(LineState& s) {
  s.locationLabel = kMainRestartLabel;
  if (s.wholeRestIsMain) return Next::kEndOfLine;
  LogLine(s.out, kRestart);
  KeepRight(s.rest, s.restLength - Length(s.mainNumber));
  s.rest.DropFront(LeadingSeparators(s.rest));
  if (!s.rest.empty() && s.rest.back() == ']') s.rest.pop_back();
  return Next::kAnalyseAgain;
}

}  // namespace

Next ScanMainNumber(LineState& s) {
  s.locationLabel = kMainLabel;
  s.mainNumber.clear();
  s.restLength = Length(s.rest);
  s.wholeRestIsMain = false;
  LogLine(s.out, kMainStart);
  s.problemFlag = false;
  Assign(s.analogySubject, s.rest);
  CheckAnalogy(s);
  s.locationLabel = kMainScanStartLabel;
  FindNumberEnd(s);
  WriteMainNumber(s);
  return Restart(s);
}

}  // namespace udcsplit
