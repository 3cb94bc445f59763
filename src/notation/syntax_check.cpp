// The syntax check: one pass over the notation's units, each judged by what stands before it
// (the last sign read) and after it (the next unit), with the open brackets and the open
// quotation mark on the side. The suggestion is copied from the notation only up to each fix,
// so a notation without one costs no copy.
#include "notation/syntax_check.h"

#include <algorithm>
#include <array>
#include <utility>

#include "notation/notation_units.h"
#include "notation/plain_notation.h"

namespace udcsplit {

bool CheckResult::HasErrors() const {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& finding) {
    return RowOf(finding.rule).severity == Severity::kError;
  });
}

namespace {

// What the last sign began, for a range ("-5/-9", "81'27/'28") and for the points of a number.
enum class Component : uint8_t { kNone, kNumber, kHyphen, kApostrophe, kLanguage };

// "l" and "I" typed for 1, "O" and "o" for 0.
char DigitTypedAs(const Unit& unit) {
  if (unit.sign != Sign::kLetter) return 0;
  switch (unit.ascii) {
    case 'l':
    case 'I':
      return '1';
    case 'O':
    case 'o':
      return '0';
    default:
      return 0;
  }
}

// A sign after which a number is complete: a connector, a dependent auxiliary or A/Z may follow.
bool EndsOperand(Sign sign) {
  switch (sign) {
    case Sign::kDigit:
    case Sign::kClose:
    case Sign::kCloseSquare:
    case Sign::kQuote:
    case Sign::kLetter:
    case Sign::kPlaceholder:
      return true;
    default:
      return false;
  }
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsConnector(Sign sign) {
  return sign == Sign::kPlus || sign == Sign::kSlash || sign == Sign::kColon;
}

// Where A/Z or the text after "*" stops: at the next sign that only the UDC's syntax uses.
bool EndsText(Sign sign) {
  switch (sign) {
    case Sign::kOpen:
    case Sign::kClose:
    case Sign::kOpenSquare:
    case Sign::kCloseSquare:
    case Sign::kQuote:
    case Sign::kPlus:
    case Sign::kSlash:
    case Sign::kColon:
    case Sign::kEquals:
    case Sign::kStar:
    case Sign::kEnd:
      return true;
    default:
      return false;
  }
}

// Deeper brackets are still matched, but only the outermost ones keep their place.
constexpr int kTrackedDepth = 16;

struct Open {
  Sign sign;
  int32_t position;
  uint32_t begin;
  uint32_t end;
};

class Checker {
 public:
  Checker(std::string_view notation, CheckResult& result) : s_(notation), result_(result) {}

  void Run();

 private:
  // Reading.
  void Advance();
  void Dispatch();
  Sign After(const Unit& unit) const { return UnitAt(s_, unit.end).sign; }

  // One handler per sign.
  void OnDigit(char digit);
  void OnPoint();
  void OnComma();
  void OnBlanks();
  void OnConnector();
  bool TermFollows(Sign connector) const;
  void OnOpen();
  void OnClose();
  void OnQuote();
  void OnEquals();
  void OnDependent(Component component);
  void OnStar();
  void OnLetter();
  void OnText();
  void EndText();
  void Finish();

  bool TypedForDigit() const;
  // Makes the plain ASCII bytes of `sign` from the current unit's end up to `end` read, the
  // last of them the current unit.
  void SkipTo(uint32_t end, Sign sign);
  void CheckLongGroup();
  void Add(CheckRule rule, int32_t position, uint32_t begin, uint32_t end, bool fixed = false);
  void Fix(uint32_t begin, uint32_t end, std::string_view replacement);
  // The bytes of the auxiliary that starts at the current unit: its sign and the digits and
  // points after it.
  uint32_t AuxiliaryEnd() const;

  std::string_view s_;
  CheckResult& result_;
  Unit cur_{};
  Unit next_{};
  int32_t position_ = 1;    // of cur_
  Sign prev_ = Sign::kEnd;  // kEnd before the first sign

  // Only those below depth_ are read, so they are left as they come.
  std::array<Open, kTrackedDepth> opens_;
  int depth_ = 0;
  int parens_ = 0;  // "(" among the open brackets
  bool quoteOpen_ = false;
  Open quote_{};

  // What began the last term, for a range's other end ("-5/-9", "81'27/'28").
  Component component_ = Component::kNone;

  // A/Z or the text after "*".
  bool inText_ = false;
  bool textOrphan_ = false;
  int32_t textPosition_ = 0;
  uint32_t textBegin_ = 0;
  uint32_t textEnd_ = 0;

  // The digits since the last point of a main number, when its points can be judged.
  bool groupKnown_ = false;
  bool pointKnown_ = false;
  int groupLength_ = 0;
  int32_t groupPosition_ = 0;
  uint32_t groupBegin_ = 0;
  uint32_t groupEnd_ = 0;

  uint32_t copiedTo_ = 0;
  bool anyFix_ = false;
};

void Checker::Add(CheckRule rule, int32_t position, uint32_t begin, uint32_t end, bool fixed) {
  result_.findings.push_back(Finding{rule, position, s_.substr(begin, end - begin), fixed});
}

void Checker::Fix(uint32_t begin, uint32_t end, std::string_view replacement) {
  result_.suggestion.append(s_.substr(copiedTo_, begin - copiedTo_));
  result_.suggestion.append(replacement);
  copiedTo_ = end;
  anyFix_ = true;
}

void Checker::Advance() {
  position_ += cur_.points;
  cur_ = next_;
  next_ = UnitAt(s_, cur_.end);
}

uint32_t Checker::AuxiliaryEnd() const {
  uint32_t end = cur_.end;
  while (end < s_.size() && ((s_[end] >= '0' && s_[end] <= '9') || s_[end] == '.')) ++end;
  return end;
}

void Checker::Run() {
  result_.findings.clear();
  result_.suggestion.clear();
  if (s_.find_first_not_of(' ') == std::string_view::npos) {
    Add(CheckRule::kEmptyNotation, 1, 0, static_cast<uint32_t>(s_.size()));
    return;
  }
  cur_ = UnitAt(s_, 0);
  next_ = UnitAt(s_, cur_.end);
  while (cur_.sign != Sign::kEnd) {
    Dispatch();
    Advance();
  }
  Finish();
}

bool Checker::TypedForDigit() const {
  if (inText_ || DigitTypedAs(cur_) == 0 || next_.sign == Sign::kLetter) return false;
  switch (prev_) {
    case Sign::kDigit:
      // "6O1", "62I.373": between digits, or before the point of a number.
      return next_.sign == Sign::kDigit ||
             (next_.sign == Sign::kPoint && After(next_) == Sign::kDigit);
    case Sign::kPoint:
    case Sign::kHyphen:
    case Sign::kOpen:
    case Sign::kApostrophe:
    case Sign::kEquals:
    case Sign::kPlus:
    case Sign::kSlash:
    case Sign::kColon:
    case Sign::kOpenSquare:
    case Sign::kEnd:
      // Where no name (A/Z) may start ("796.093.645.l", "(l-4)").
      return true;
    default:
      return prev_ == Sign::kQuote && quoteOpen_;
  }
}

void Checker::Dispatch() {
  // Blanks are mended with the run they stand in; a name's own typographic signs are its own.
  if (cur_.fix != UnitFix::kNone && cur_.sign != Sign::kBlank) {
    const bool markup = cur_.fix == UnitFix::kMarkup;
    if (markup || !inText_ || EndsText(cur_.sign)) {
      Add(markup ? CheckRule::kMarkupEntity : CheckRule::kTypographicSign, position_, cur_.begin,
          cur_.end, true);
      Fix(cur_.begin, cur_.end, std::string_view(&cur_.ascii, 1));
    }
  }
  if (inText_) {
    if (!EndsText(cur_.sign)) return OnText();
    EndText();
  }
  if (cur_.sign == Sign::kLetter && TypedForDigit()) {
    const char digit = DigitTypedAs(cur_);
    Add(CheckRule::kLetterInNumber, position_, cur_.begin, cur_.end, true);
    Fix(cur_.begin, cur_.end, std::string_view(&digit, 1));
    return OnDigit(digit);
  }
  if (prev_ == Sign::kDigit && cur_.sign != Sign::kDigit && cur_.sign != Sign::kPoint) {
    CheckLongGroup();
  }
  switch (cur_.sign) {
    case Sign::kDigit:
      return OnDigit(cur_.ascii);
    case Sign::kPoint:
      return OnPoint();
    case Sign::kComma:
      return OnComma();
    case Sign::kBlank:
      return OnBlanks();
    case Sign::kPlus:
    case Sign::kSlash:
    case Sign::kColon:
      return OnConnector();
    case Sign::kOpen:
    case Sign::kOpenSquare:
      return OnOpen();
    case Sign::kClose:
    case Sign::kCloseSquare:
      return OnClose();
    case Sign::kQuote:
      return OnQuote();
    case Sign::kEquals:
      return OnEquals();
    case Sign::kHyphen:
      return OnDependent(Component::kHyphen);
    case Sign::kApostrophe:
      return OnDependent(Component::kApostrophe);
    case Sign::kStar:
      return OnStar();
    case Sign::kLetter:
      return OnLetter();
    case Sign::kPlaceholder:
      Add(CheckRule::kPlaceholder, position_, cur_.begin, cur_.end);
      prev_ = Sign::kPlaceholder;
      groupKnown_ = false;
      return;
    case Sign::kForeign:
    case Sign::kControl:
      // Read past, so that the signs around it are judged by each other.
      return Add(CheckRule::kForeignCharacter, position_, cur_.begin, cur_.end);
    case Sign::kEnd:
      return;
  }
}

void Checker::OnDigit(char digit) {
  if (prev_ != Sign::kDigit) {
    const bool mainNumber = parens_ == 0 && !quoteOpen_;
    switch (prev_) {
      case Sign::kEnd:
      case Sign::kPlus:
      case Sign::kSlash:
      case Sign::kColon:
      case Sign::kOpenSquare:
        groupKnown_ = mainNumber;
        component_ = Component::kNumber;
        break;
      case Sign::kPoint:
        // After ".0" comes a point auxiliary, whose points the schedules place.
        groupKnown_ = pointKnown_ && digit != '0';
        break;
      default:
        groupKnown_ = false;
        break;
    }
    groupLength_ = 0;
    groupPosition_ = position_;
    groupBegin_ = cur_.begin;
  }
  // The digits after it, read at once: each would only lengthen the group.
  uint32_t end = cur_.end;
  while (end < s_.size() && s_[end] >= '0' && s_[end] <= '9') ++end;
  groupLength_ += static_cast<int>(end - cur_.end) + 1;
  groupEnd_ = end;
  SkipTo(end, Sign::kDigit);
  prev_ = Sign::kDigit;
}

void Checker::SkipTo(uint32_t end, Sign sign) {
  if (end == cur_.end) return;
  position_ += cur_.points + static_cast<int32_t>(end - cur_.end - 1);
  cur_ = Unit{sign, UnitFix::kNone, s_[end - 1], 1, end - 1, end};
  next_ = UnitAt(s_, end);
}

void Checker::CheckLongGroup() {
  if (groupKnown_ && groupLength_ > 3) {
    Add(CheckRule::kPointGrouping, groupPosition_, groupBegin_, groupEnd_);
    groupKnown_ = false;
  }
}

void Checker::OnPoint() {
  if (next_.sign == Sign::kPoint) {
    Add(CheckRule::kStrayPoint, position_, cur_.begin, next_.end);
    Advance();
    prev_ = Sign::kPoint;
    pointKnown_ = false;
    return;
  }
  const bool numberBefore = prev_ == Sign::kDigit || prev_ == Sign::kSlash ||
                            prev_ == Sign::kClose || prev_ == Sign::kCloseSquare ||
                            (prev_ == Sign::kQuote && !quoteOpen_);
  // Blanks after it are named on their own, and taken out.
  Unit after = next_;
  while (after.sign == Sign::kBlank) after = UnitAt(s_, after.end);
  const char digitAfter = after.sign == Sign::kDigit ? after.ascii : DigitTypedAs(after);
  // ".0" begins a point auxiliary (".00" of a point of view, ".01" to ".09" special ones),
  // which has no number before it where a notation or one of its terms starts.
  // After a slash it is the abbreviated end of a range ("7.01/.09").
  const bool startsTerm = prev_ == Sign::kEnd || prev_ == Sign::kPlus || prev_ == Sign::kColon ||
                          prev_ == Sign::kOpen || prev_ == Sign::kOpenSquare;
  if (startsTerm && digitAfter == '0') {
    Add(CheckRule::kAuxiliaryWithoutNumber, position_, cur_.begin, AuxiliaryEnd());
  } else if (!numberBefore || digitAfter == 0) {
    Add(CheckRule::kStrayPoint, position_, cur_.begin, cur_.end);
  }
  pointKnown_ = false;
  if (prev_ == Sign::kDigit && groupKnown_) {
    if (groupLength_ > 3 || (groupLength_ < 3 && digitAfter != 0 && digitAfter != '0')) {
      Add(CheckRule::kPointGrouping, groupPosition_, groupBegin_, groupEnd_);
    }
    pointKnown_ = true;
  }
  prev_ = Sign::kPoint;
}

void Checker::OnComma() {
  if (prev_ == Sign::kDigit && next_.sign == Sign::kDigit) {
    Add(CheckRule::kDecimalComma, position_, cur_.begin, cur_.end, true);
    Fix(cur_.begin, cur_.end, ".");
    return OnPoint();
  }
  Add(CheckRule::kForeignCharacter, position_, cur_.begin, cur_.end);
}

// A run of blanks, judged as one. Before a name after a number it starts A/Z
// ("94(437.13 Jičín)"), and inside a name it is part of it; anywhere else it is a fault, mended
// by taking it out unless it stands between two digits, where a sign may have been lost.
void Checker::OnBlanks() {
  uint32_t last = cur_.end;
  Unit after = next_;
  while (after.sign == Sign::kBlank) {
    last = after.end;
    after = UnitAt(s_, after.end);
  }
  const bool startsName = after.sign == Sign::kLetter && DigitTypedAs(after) == 0 &&
                          (prev_ == Sign::kDigit || prev_ == Sign::kClose ||
                           prev_ == Sign::kCloseSquare || (prev_ == Sign::kQuote && !quoteOpen_));
  const bool keep = inText_ ? !EndsText(after.sign) : startsName;
  const bool betweenDigits = !inText_ && prev_ == Sign::kDigit && after.sign == Sign::kDigit;
  const bool remove = !keep && !betweenDigits;
  const uint32_t first = cur_.begin;
  const int32_t firstPosition = position_;
  for (;;) {
    if (cur_.fix != UnitFix::kNone) {
      const CheckRule rule =
          cur_.fix == UnitFix::kMarkup ? CheckRule::kMarkupEntity : CheckRule::kTypographicSign;
      Add(rule, position_, cur_.begin, cur_.end, true);
      if (!remove) Fix(cur_.begin, cur_.end, " ");
    }
    if (cur_.end == last) break;
    Advance();
  }
  if (keep) return;
  Add(CheckRule::kBlankInside, firstPosition, first, last, remove);
  if (remove) Fix(first, last, "");
}

// Whether what follows the connector `sign` (past blanks, which are named on their own) can be
// the term it connects.
bool Checker::TermFollows(Sign sign) const {
  Unit after = next_;
  while (after.sign == Sign::kBlank) after = UnitAt(s_, after.end);
  switch (after.sign) {
    case Sign::kDigit:
    case Sign::kOpen:
    case Sign::kOpenSquare:
    case Sign::kEquals:
    case Sign::kPlaceholder:
    case Sign::kLetter:
      return true;
    case Sign::kPlus:
      return quoteOpen_;  // in a date, the era of the range's end
    case Sign::kQuote:
      return !quoteOpen_;
    case Sign::kPoint:
      // "523.41/.43"; after another connector, ".0" begins an auxiliary, named as such.
      return sign == Sign::kSlash || UnitAt(s_, after.end).ascii == '0';
    case Sign::kHyphen:
      // "-5/-9"; in a date, the era of the range's end.
      return quoteOpen_ || (sign == Sign::kSlash && component_ == Component::kHyphen);
    case Sign::kApostrophe:
      return sign == Sign::kSlash && component_ == Component::kApostrophe;
    default:
      return false;
  }
}

void Checker::OnConnector() {
  const Sign sign = cur_.sign;
  if (quoteOpen_ && sign == Sign::kPlus && (prev_ == Sign::kQuote || prev_ == Sign::kSlash)) {
    // The era of a date: "-0054", "+0043", "-0027/+0069".
    prev_ = Sign::kHyphen;
    return;
  }
  const int32_t position = position_;
  const uint32_t begin = cur_.begin;
  if (sign == Sign::kColon && next_.sign == Sign::kColon) Advance();
  // After another connector, that one is named; after a point, the point.
  bool dangling = !EndsOperand(prev_) && !IsConnector(prev_) && prev_ != Sign::kPoint;
  if (prev_ == Sign::kQuote && quoteOpen_) dangling = true;
  dangling = dangling || !TermFollows(sign);
  if (dangling) Add(CheckRule::kDanglingConnector, position, begin, cur_.end);
  component_ = Component::kNone;
  prev_ = sign;
}

void Checker::OnOpen() {
  const Sign closing = cur_.sign == Sign::kOpen ? Sign::kClose : Sign::kCloseSquare;
  if (next_.sign == closing) Add(CheckRule::kEmptyAuxiliary, position_, cur_.begin, next_.end);
  if (depth_ < kTrackedDepth) opens_[depth_] = Open{cur_.sign, position_, cur_.begin, cur_.end};
  ++depth_;
  if (cur_.sign == Sign::kOpen) ++parens_;
  component_ = Component::kNone;
  prev_ = cur_.sign;
}

void Checker::OnClose() {
  const Sign opening = cur_.sign == Sign::kClose ? Sign::kOpen : Sign::kOpenSquare;
  if (depth_ == 0) {
    Add(CheckRule::kUnbalancedBracket, position_, cur_.begin, cur_.end);
  } else {
    --depth_;
    const Sign open = depth_ < kTrackedDepth ? opens_[depth_].sign : opening;
    if (open != opening) Add(CheckRule::kUnbalancedBracket, position_, cur_.begin, cur_.end);
    if (open == Sign::kOpen) --parens_;
  }
  prev_ = cur_.sign;
}

void Checker::OnQuote() {
  quoteOpen_ = !quoteOpen_;
  if (quoteOpen_) {
    quote_ = Open{Sign::kQuote, position_, cur_.begin, cur_.end};
    if (next_.sign == Sign::kQuote) {
      Add(CheckRule::kEmptyAuxiliary, position_, cur_.begin, next_.end);
    }
    component_ = Component::kNone;
  }
  prev_ = Sign::kQuote;
}

void Checker::OnEquals() {
  if (next_.sign != Sign::kDigit && next_.sign != Sign::kPlaceholder && DigitTypedAs(next_) == 0) {
    Add(CheckRule::kEmptyAuxiliary, position_, cur_.begin, cur_.end);
  }
  component_ = Component::kLanguage;
  prev_ = Sign::kEquals;
}

// "-" and "'": a hyphen auxiliary or a "-0" common one, and the apostrophe, which follow a
// number, or the other end of a range of them ("-5/-9").
void Checker::OnDependent(Component component) {
  const Sign sign = cur_.sign;
  if (quoteOpen_) {
    prev_ = sign;  // a date's era or a period's dash, read as the cataloguer wrote it
    return;
  }
  // After a connector, the connector is named for what follows it ("81/'28"); after a point,
  // the point.
  if (!IsConnector(prev_) && prev_ != Sign::kPoint && !EndsOperand(prev_)) {
    Add(CheckRule::kAuxiliaryWithoutNumber, position_, cur_.begin, AuxiliaryEnd());
  }
  // A point after it is judged as a stray point.
  if (next_.sign != Sign::kDigit && next_.sign != Sign::kPlaceholder &&
      next_.sign != Sign::kPoint && DigitTypedAs(next_) == 0) {
    Add(CheckRule::kEmptyAuxiliary, position_, cur_.begin, cur_.end);
  }
  component_ = component;
  prev_ = sign;
}

void Checker::OnStar() {
  if (!EndsOperand(prev_)) {
    Add(CheckRule::kAuxiliaryWithoutNumber, position_, cur_.begin, cur_.end);
  }
  switch (next_.sign) {
    case Sign::kLetter:
    case Sign::kDigit:
    case Sign::kPoint:
    case Sign::kPlaceholder:
      inText_ = true;
      textOrphan_ = false;
      textPosition_ = position_;
      textBegin_ = cur_.begin;
      textEnd_ = cur_.end;
      break;
    default:
      Add(CheckRule::kEmptyAuxiliary, position_, cur_.begin, cur_.end);
      break;
  }
  prev_ = Sign::kStar;
}

void Checker::OnLetter() {
  inText_ = true;
  // After a point, a hyphen or an apostrophe the sign before is at fault, and named so.
  textOrphan_ = prev_ == Sign::kEnd || IsConnector(prev_) || prev_ == Sign::kOpen ||
                prev_ == Sign::kOpenSquare;
  textPosition_ = position_;
  textBegin_ = cur_.begin;
  textEnd_ = cur_.end;
  groupKnown_ = false;
}

// Inside A/Z or the text after "*", where names have blanks, digits and points of their own.
void Checker::OnText() {
  switch (cur_.sign) {
    case Sign::kControl:
      Add(CheckRule::kForeignCharacter, position_, cur_.begin, cur_.end);
      break;
    case Sign::kPlaceholder:
      Add(CheckRule::kPlaceholder, position_, cur_.begin, cur_.end);
      break;
    case Sign::kBlank:
      return OnBlanks();  // a name's end stays where its last sign is
    default: {
      // The letters and digits after it, read at once ("A" may begin "A/Z").
      uint32_t end = cur_.end;
      while (end < s_.size() && IsAsciiAlnum(s_[end]) && s_[end] != 'A') ++end;
      SkipTo(end, Sign::kLetter);
      break;
    }
  }
  textEnd_ = cur_.end;
}

void Checker::EndText() {
  if (textOrphan_) {
    Add(CheckRule::kAuxiliaryWithoutNumber, textPosition_, textBegin_, textEnd_);
  }
  inText_ = false;
  prev_ = Sign::kLetter;
}

void Checker::Finish() {
  if (inText_) EndText();
  if (prev_ == Sign::kDigit) CheckLongGroup();
  for (int k = std::min(depth_, kTrackedDepth) - 1; k >= 0; --k) {
    const Open& open = opens_[k];
    Add(CheckRule::kUnbalancedBracket, open.position, open.begin, open.end);
  }
  if (quoteOpen_) {
    Add(CheckRule::kUnbalancedQuote, quote_.position, quote_.begin, quote_.end);
  }
  // Mostly in order already, and a few: an insertion sort, which needs no buffer.
  std::vector<Finding>& findings = result_.findings;
  for (size_t k = 1; k < findings.size(); ++k) {
    for (size_t j = k; j > 0 && findings[j - 1].position > findings[j].position; --j) {
      std::swap(findings[j - 1], findings[j]);
    }
  }
  if (anyFix_) {
    result_.suggestion.append(s_.substr(copiedTo_));
  }
}

// The commonest fault of a catalogue, typographic signs in a notation that is plain otherwise
// ("81’366.3", "94(4)“1945”"): when the notation with the UDC's signs in their places passes the
// fast path and holds no name (in which "’" may be a name's own), its findings are those signs.
// Fills `result` and returns true then; false, with `result` to be filled, otherwise.
bool OnlyTypographicSigns(std::string_view notation, CheckResult& result) {
  std::string& mended = result.suggestion;
  mended.clear();
  result.findings.clear();
  int32_t position = 1;
  uint32_t copied = 0;
  for (uint32_t at = 0; at < notation.size();) {
    const auto c = static_cast<unsigned char>(notation[at]);
    if (c < 0x80 && c != '`') {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '*') return false;
      ++at;
      ++position;
      continue;
    }
    const Unit unit = UnitAt(notation, at);
    if (unit.fix != UnitFix::kTypographic || unit.sign == Sign::kBlank ||
        unit.sign == Sign::kLetter) {
      return false;
    }
    result.findings.push_back(
        Finding{CheckRule::kTypographicSign, position, notation.substr(at, unit.end - at), true});
    mended.append(notation.substr(copied, at - copied));
    mended += unit.ascii;
    at = copied = unit.end;
    ++position;
  }
  if (result.findings.empty()) return false;
  mended.append(notation.substr(copied));
  return IsPlainValidNotation(mended);
}

}  // namespace

void CheckNotation(std::string_view notation, CheckResult& result) {
  const size_t stop = PlainNotationStop(notation);
  if (stop == std::string_view::npos) {
    result.findings.clear();
    result.suggestion.clear();
    return;
  }
  // Before the first typographic sign the mended notation is the notation itself, so where the
  // fast path stops at another byte it stops there in the mended one too.
  const bool typographic =
      stop < notation.size() &&
      (static_cast<unsigned char>(notation[stop]) >= 0x80 || notation[stop] == '`');
  if (typographic && OnlyTypographicSigns(notation, result)) return;
  Checker(notation, result).Run();
}

void CheckEveryUnit(std::string_view notation, CheckResult& result) {
  Checker(notation, result).Run();
}

}  // namespace udcsplit
