// The scan of a notation into elements, and the signs of its characters.
#include "notation/notation_scan.h"

namespace udcsplit {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\x80'; }

// The sign of a typographic character that stands for an ASCII one (quotes, apostrophes, dashes,
// blanks, slashes), typed by a word processor or a keyboard layout.
struct Typographic {
  std::string_view bytes;
  char c;
};
constexpr Typographic kTypographic[] = {
    {"\xC2\xA0", ' '},       // no-break space
    {"\xC2\xAD", '\0'},      // soft hyphen
    {"\xC2\xAB", '"'},       // «
    {"\xC2\xBB", '"'},       // »
    {"\xC2\xB4", '\''},      // acute accent
    {"\xE2\x80\x8B", '\0'},  // zero width space
    {"\xE2\x80\x8C", '\0'},  // zero width non-joiner
    {"\xE2\x80\x8D", '\0'},  // zero width joiner
    {"\xE2\x80\x90", '-'},   // hyphen
    {"\xE2\x80\x91", '-'},   // non-breaking hyphen
    {"\xE2\x80\x92", '-'},   // figure dash
    {"\xE2\x80\x93", '-'},   // en dash
    {"\xE2\x80\x94", '-'},   // em dash
    {"\xE2\x80\x98", '\''},  // left single quotation mark
    {"\xE2\x80\x99", '\''},  // right single quotation mark
    {"\xE2\x80\x9B", '\''},  // single high-reversed-9 quotation mark
    {"\xE2\x80\x9C", '"'},   // left double quotation mark
    {"\xE2\x80\x9D", '"'},   // right double quotation mark
    {"\xE2\x80\x9E", '"'},   // double low-9 quotation mark
    {"\xE2\x80\x9F", '"'},   // double high-reversed-9 quotation mark
    {"\xE2\x80\xAF", ' '},   // narrow no-break space
    {"\xE2\x80\xB2", '\''},  // prime
    {"\xE2\x80\xB3", '"'},   // double prime
    {"\xE2\x81\x84", '/'},   // fraction slash
    {"\xE2\x88\x92", '-'},   // minus sign
    {"\xE2\x88\x95", '/'},   // division slash, as the facet paths write a range
    {"\xE3\x80\x80", ' '},   // ideographic space
    {"\xEF\xBB\xBF", '\0'},  // byte order mark
};

}  // namespace

ScanSign WideSignAt(std::string_view text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte == 0xC2 || byte == 0xE2 || byte == 0xE3 || byte == 0xEF) {
    // Byte by byte rather than with starts_with: a memcmp call for each row cost more than the
    // rest of a key.
    const size_t left = text.size() - at;
    for (const Typographic& t : kTypographic) {
      const std::string_view bytes = t.bytes;
      if (bytes.size() > left || bytes[1] != text[at + 1] || bytes[0] != text[at]) continue;
      if (bytes.size() == 3 && bytes[2] != text[at + 2]) continue;
      return {t.c, static_cast<uint8_t>(bytes.size())};
    }
  }
  return {'\x80', 1};
}

size_t NotationScanner::SkipBlanks(size_t at) const {
  while (at < text_.size()) {
    const ScanSign sign = SignAt(text_, at);
    if (sign.c != ' ' && sign.c != '\0') break;
    at += sign.length;
  }
  return at;
}

size_t NotationScanner::DigitsEnd(size_t at) const {
  const bool inTime = Within() == ElementKind::kTime;
  while (at < text_.size()) {
    const ScanSign sign = SignAt(text_, at);
    const size_t next = at + sign.length;
    if (IsDigit(sign.c) || sign.c == '\0') {
      at = next;
      continue;
    }
    const char following = SignCharAt(next);
    // A point before 0 begins an auxiliary (.00 or .01/.09), except among the digits of a date.
    if (sign.c == '.' && IsDigit(following) && (following != '0' || inTime)) {
      at = next;
      continue;
    }
    if (sign.c == ' ' && IsDigit(following)) {
      at = next;
      continue;
    }
    break;
  }
  return at;
}

size_t NotationScanner::WordEnd(size_t at) const {
  size_t end = at;
  while (at < text_.size()) {
    const ScanSign sign = SignAt(text_, at);
    if (std::string_view("+/:[]()=\"*").find(sign.c) != std::string_view::npos && sign.c != '\0') {
      break;
    }
    at += sign.length;
    if (sign.c != ' ' && sign.c != '\0') end = at;
  }
  return end;
}

bool NotationScanner::Emit(Element& element, ElementKind kind, size_t textStart, size_t textEnd) {
  element = Element{};
  element.kind = kind;
  element.text = text_.substr(textStart, textEnd - textStart);
  element.within = Within();
  emitted_ = true;
  if (subgroupFirst_ && kind != ElementKind::kEnd) {
    subgroupFirst_ = false;
    subgroupMarker_ = true;
  }
  return true;
}

bool NotationScanner::Close(Element& element) {
  const ElementKind closed = kinds_[depth_ - 1];
  --depth_;
  expectNumber_ = false;
  subgroupFirst_ = false;
  Emit(element, ElementKind::kEnd, at_, at_);
  element.within = closed;
  return true;
}

bool NotationScanner::Open(Element& element, char bracket, ElementKind kind, size_t textStart) {
  if (depth_ < kMaxDepth) {
    brackets_[depth_] = bracket;
    kinds_[depth_] = kind;
    ++depth_;
  }
  unitStart_ = textStart;
  at_ = DigitsEnd(textStart);
  expectNumber_ = false;
  return Emit(element, kind, textStart, at_);
}

bool NotationScanner::ScanBracket(Element& element) {
  const size_t after = SkipBlanks(at_ + 1);
  const char first = SignCharAt(after);
  if (first == '=') {
    return Open(element, '(', ElementKind::kEthnic, after + SignAt(text_, after).length);
  }
  return Open(element, '(', first == '0' ? ElementKind::kForm : ElementKind::kPlace, after);
}

bool NotationScanner::ScanExtension(Element& element) {
  const size_t slash = at_;
  const std::string_view rangeStart = text_.substr(unitStart_, slash - unitStart_);
  const size_t after = SkipBlanks(at_ + SignAt(text_, at_).length);
  size_t textStart = after;
  char endSign = 0;
  const char first = SignCharAt(after);
  if ((first == '.' || first == '-' || first == '\'') &&
      IsDigit(SignCharAt(after + SignAt(text_, after).length))) {
    endSign = first;
    textStart = after + SignAt(text_, after).length;
  }
  at_ = IsDigit(SignCharAt(textStart)) ? DigitsEnd(textStart) : textStart;
  if (at_ == textStart) textStart = at_ = after;
  expectNumber_ = false;
  Emit(element, ElementKind::kExtension, textStart, at_);
  if (textStart != at_) element.endSign = endSign;
  element.rangeStart = rangeStart;
  return true;
}

bool NotationScanner::ScanPoint(Element& element) {
  const size_t after = at_ + 1;
  const char first = SignCharAt(after);
  if (first == '0') {
    const ElementKind kind =
        SignCharAt(after + 1) == '0' ? ElementKind::kPointOfView : ElementKind::kSpecialPoint;
    at_ = DigitsEnd(after);
    expectNumber_ = false;
    return Emit(element, kind, after, at_);
  }
  if (!IsDigit(first)) {
    at_ = after;
    return false;
  }
  const size_t start = at_;
  at_ = DigitsEnd(after);
  if (expectNumber_) {
    expectNumber_ = false;
    unitStart_ = after;
    return Emit(element, ElementKind::kNumber, after, at_);
  }
  return Emit(element, ElementKind::kContinuation, start, at_);
}

bool NotationScanner::Next(Element& element) {
  if (pendingCloses_ > 0) {
    --pendingCloses_;
    return Close(element);
  }
  if (subgroupMarker_) {
    subgroupMarker_ = false;
    return Emit(element, ElementKind::kSubgroup, at_, at_);
  }
  for (;;) {
    at_ = SkipBlanks(at_);
    if (at_ >= text_.size()) {
      if (depth_ > 0) return Close(element);
      if (!emitted_ || finished_) return false;
      finished_ = true;
      return Emit(element, ElementKind::kEnd, at_, at_);
    }
    const ScanSign sign = SignAt(text_, at_);
    const size_t start = at_;
    const size_t next = at_ + sign.length;
    if (IsDigit(sign.c)) {
      const ElementKind kind = expectNumber_ ? ElementKind::kNumber : ElementKind::kContinuation;
      if (expectNumber_) unitStart_ = start;
      at_ = DigitsEnd(start);
      expectNumber_ = false;
      return Emit(element, kind, start, at_);
    }
    if (IsLetter(sign.c)) {
      at_ = WordEnd(start);
      return Emit(element, ElementKind::kAlphabetic, start, at_);
    }
    switch (sign.c) {
      case '.':
        if (ScanPoint(element)) return true;
        continue;
      case '+':
        at_ = next;
        expectNumber_ = true;
        return Emit(element, ElementKind::kCoordination, next, next);
      case '/':
        return ScanExtension(element);
      case ':': {
        const bool twice = SignCharAt(next) == ':';
        at_ = twice ? next + SignAt(text_, next).length : next;
        expectNumber_ = true;
        return Emit(element, twice ? ElementKind::kOrderFixing : ElementKind::kRelation, at_, at_);
      }
      case '[': {
        at_ = next;
        const bool first = expectNumber_;
        if (depth_ < kMaxDepth) {
          brackets_[depth_] = '[';
          kinds_[depth_] = ElementKind::kSubgroup;
          ++depth_;
        }
        expectNumber_ = true;
        if (first) {
          subgroupFirst_ = true;
          continue;
        }
        return Emit(element, ElementKind::kSubgroup, next, next);
      }
      case ']':
      case ')': {
        at_ = next;
        const char opening = sign.c == ']' ? '[' : '(';
        int open = depth_ - 1;
        while (open >= 0 && brackets_[open] != opening) --open;
        if (open < 0) continue;  // a closing sign with nothing open: passed over
        pendingCloses_ = depth_ - open - 1;
        return Close(element);
      }
      case '(':
        return ScanBracket(element);
      case '"': {
        int open = depth_ - 1;
        while (open >= 0 && brackets_[open] != '"') --open;
        if (open < 0) return Open(element, '"', ElementKind::kTime, next);
        at_ = next;
        pendingCloses_ = depth_ - open - 1;
        return Close(element);
      }
      case '=':
        unitStart_ = next;
        at_ = DigitsEnd(next);
        expectNumber_ = false;
        return Emit(element, ElementKind::kLanguage, next, at_);
      case '*':
        at_ = WordEnd(next);
        expectNumber_ = false;
        return Emit(element, ElementKind::kNonUdc, SkipBlanks(next), at_);
      case '-':
      case '\'': {
        const ElementKind kind = sign.c == '\''            ? ElementKind::kApostrophe
                                 : SignCharAt(next) == '0' ? ElementKind::kCharacteristic
                                                           : ElementKind::kSpecialHyphen;
        at_ = DigitsEnd(next);
        expectNumber_ = false;
        return Emit(element, kind, next, at_);
      }
      default:
        at_ = next;  // punctuation of no meaning in a notation
        continue;
    }
  }
}

std::string_view RangeEndPrefix(std::string_view rangeStart, char endSign,
                                std::string_view endText) {
  if (endSign == 0) return {};
  size_t wanted = 1;
  for (size_t at = 0; at < endText.size();) {
    const ScanSign sign = SignAt(endText, at);
    if (sign.c == endSign) ++wanted;
    at += sign.length;
  }
  // The places of the sign in the first number, the last few of them kept.
  constexpr size_t kKept = 8;
  size_t places[kKept] = {};
  size_t found = 0;
  for (size_t at = 0; at < rangeStart.size();) {
    const ScanSign sign = SignAt(rangeStart, at);
    if (sign.c == endSign) places[found++ % kKept] = at;
    at += sign.length;
  }
  if (wanted > found || wanted > kKept) return {};
  return rangeStart.substr(0, places[(found - wanted) % kKept]);
}

}  // namespace udcsplit
