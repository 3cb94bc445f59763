// The analysis loop: clean-up of the front of `rest`, and the one dispatch table.
#include "analysis/analyse_rest.h"

#include <array>
#include <cstdint>

#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "output/log.h"

namespace udcsplit {
namespace {

using namespace analysis_text;

// The four clean-up tests, each made once on what the one before left; the characters they
// match go in one cut.
void CleanFront(Text& rest) {
  size_t n = 0;
  const auto at = [&]() { return n < rest.size() ? rest[n] : '\0'; };
  if (at() == ' ') ++n;
  if (at() == '_') ++n;
  if (at() == '+') ++n;
  if (at() == '[' || at() == ']' || at() == ' ' || at() == ':') ++n;
  rest.DropFront(n);
}

unsigned char First(std::string_view rest) { return static_cast<unsigned char>(rest[0]); }

bool IsMainNumber(std::string_view rest) { return First(rest) >= '0' && First(rest) <= '9'; }
// "A" to "z": the letters, and "[", "\", "]", "^", "_" and the grave accent with them.
bool IsName(std::string_view rest) { return First(rest) >= 'A' && First(rest) <= 'z'; }
bool IsForm(std::string_view rest) { return StartsWith(rest, "(0"); }
bool IsEthnic(std::string_view rest) { return StartsWith(rest, "(="); }
// A second character exists and is "0" or above.
bool IsPlace(std::string_view rest) {
  return rest.size() >= 2 && rest[0] == '(' && static_cast<unsigned char>(rest[1]) >= '0';
}
bool IsCharacteristic(std::string_view rest) { return StartsWith(rest, "-0"); }
bool IsLanguage(std::string_view rest) { return rest[0] == '='; }
bool IsPointOfView(std::string_view rest) { return StartsWith(rest, ".00"); }
bool IsTime(std::string_view rest) { return rest[0] == '"'; }

struct DispatchRow {
  unsigned char firstLow, firstHigh;  // the first characters the row can hold for
  bool (*holds)(std::string_view rest);
  Handler handler;
};

// The first row that holds chooses; the order settles the overlaps ("(0" and "(=" before the
// broader place row).
constexpr DispatchRow kDispatch[] = {
    {'0', '9', IsMainNumber, ScanMainNumber}, {'A', 'z', IsName, AnalyseName},
    {'(', '(', IsForm, AnalyseForm},          {'(', '(', IsEthnic, AnalyseEthnic},
    {'(', '(', IsPlace, AnalysePlace},        {'-', '-', IsCharacteristic, AnalyseCharacteristic},
    {'=', '=', IsLanguage, AnalyseLanguage},  {'.', '.', IsPointOfView, AnalysePointOfView},
    {'"', '"', IsTime, AnalyseTime},
};

// For each first character, the rows (in table order) that can hold for it: the others cannot,
// so trying only these is trying the table in order.
struct RowsForFirst {
  uint8_t count;
  std::array<uint8_t, 3> rows;
};

constexpr std::array<RowsForFirst, 256> kRowsForFirst = [] {
  std::array<RowsForFirst, 256> table{};
  for (size_t row = 0; row < std::size(kDispatch); ++row) {
    for (int c = kDispatch[row].firstLow; c <= kDispatch[row].firstHigh; ++c) {
      RowsForFirst& entry = table[static_cast<size_t>(c)];
      entry.rows[entry.count++] = static_cast<uint8_t>(row);
    }
  }
  return table;
}();

}  // namespace

Handler Dispatch(std::string_view rest) {
  if (rest.empty()) return nullptr;
  const RowsForFirst& candidates = kRowsForFirst[static_cast<unsigned char>(rest[0])];
  for (uint8_t i = 0; i < candidates.count; ++i) {
    const DispatchRow& row = kDispatch[candidates.rows[i]];
    if (row.holds(rest)) return row.handler;
  }
  return nullptr;
}

Next AnalysisPass(RunState& s) {
  s.locationLabel = kPassLabel;
  if (s.rest.empty()) return Next::kEndOfLine;
  s.problemFlag = false;
  // Measured before the clean-up: the handlers that do not measure again see a length up to
  // four greater than the `rest` they receive.
  s.restLength = Length(s.rest);
  CleanFront(s.rest);
  if (s.rest.empty()) return Next::kEndOfLine;
  LogLine(s, kRestToAnalyse, s.rest);
  const Handler handler = Dispatch(s.rest);
  if (handler == nullptr) return Next::kEndOfLine;
  return handler(s);
}

void AnalyseRest(RunState& s) {
  while (AnalysisPass(s) == Next::kAnalyseAgain) {
  }
  LogLine(s, kLineEnd);
}

Next RestartOrEndLine(RunState& s) {
  if (s.rest.empty()) return Next::kEndOfLine;
  LogLine(s, kRestart);
  return Next::kAnalyseAgain;
}

}  // namespace udcsplit
