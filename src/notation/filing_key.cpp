// The key: one mark per element of the scan, its digits, and the words folded to capitals.
#include "notation/filing_key.h"

namespace udcsplit {
namespace {

static_assert(static_cast<int>(ElementKind::kContinuation) == 'S' - 'A',
              "the kinds up to kContinuation are the marks A to S of the key's alphabet");

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The base letters of U+00C0 to U+017F (Latin-1 and Latin Extended-A), a blank where the
// character is no letter.
constexpr std::string_view kBaseLetters =
    "AAAAAAACEEEEIIII"
    "DNOOOOO OUUUUYTS"
    "AAAAAAACEEEEIIII"
    "DNOOOOO OUUUUYTY"
    "AAAAAACCCCCCCCDD"
    "DDEEEEEEEEEEGGGG"
    "GGGGHHHHIIIIIIII"
    "IIIIJJKKKLLLLLLL"
    "LLLNNNNNNNNNOOOO"
    "OOOORRRRRRSSSSSS"
    "SSTTTTTTUUUUUUUU"
    "UUUUWWYYYZZZZZZS";
static_assert(kBaseLetters.size() == 0x180 - 0xC0, "one base letter for each of U+00C0..U+017F");

void AppendMark(ElementKind kind, std::string& key) {
  key.push_back('!');
  key.push_back(static_cast<char>('A' + static_cast<int>(kind)));
}

// The digits of `text`, or 9 minus each for the end of a range.
void AppendDigits(std::string_view text, bool inverted, std::string& key) {
  for (const char c : text) {
    if (c < '0' || c > '9') continue;
    key.push_back(inverted ? static_cast<char>('9' - (c - '0')) : c);
  }
}

// The base letter of the two-byte UTF-8 character at `at`, or 0.
char BaseLetterAt(std::string_view text, size_t at) {
  if (at + 1 >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  const auto next = static_cast<unsigned char>(text[at + 1]);
  if (lead < 0xC3 || lead > 0xC5 || (next & 0xC0) != 0x80) return 0;
  const unsigned codePoint = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
  const char letter = kBaseLetters[codePoint - 0xC0];
  return letter == ' ' ? 0 : letter;
}

void AppendWord(std::string_view text, std::string& key) {
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (static_cast<unsigned char>(c) < 0x80) {
      if (c >= 'a' && c <= 'z') {
        key.push_back(static_cast<char>(c - 'a' + 'A'));
      } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        key.push_back(c);
      }
      ++at;
      continue;
    }
    const ScanSign sign = SignAt(text, at);
    if (sign.c != '\x80') {  // a typographic sign: punctuation, left out as ASCII's is
      at += sign.length;
      continue;
    }
    if (const char letter = BaseLetterAt(text, at); letter != 0) {
      key.push_back(letter);
      at += 2;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    key.push_back('~');
    key.push_back(kHexDigits[byte >> 4]);
    key.push_back(kHexDigits[byte & 0x0F]);
    ++at;
  }
}

}  // namespace

void AppendFilingKey(const Element& element, std::string& key) {
  switch (element.kind) {
    case ElementKind::kNumber:
      AppendDigits(element.text, false, key);
      return;
    case ElementKind::kExtension:
      AppendMark(element.kind, key);
      AppendDigits(RangeEndPrefix(element.rangeStart, element.endSign, element.text), true, key);
      AppendDigits(element.text, true, key);
      return;
    case ElementKind::kNonUdc:
    case ElementKind::kAlphabetic:
      AppendMark(element.kind, key);
      AppendWord(element.text, key);
      return;
    case ElementKind::kNone:
      return;
    default:
      AppendMark(element.kind, key);
      AppendDigits(element.text, false, key);
      return;
  }
}

void FilingKey(std::string_view notation, std::string& key) {
  key.clear();
  NotationScanner scanner(notation);
  Element element;
  while (scanner.Next(element)) AppendFilingKey(element, key);
}

}  // namespace udcsplit
