// From the elements of a notation to its parts.
#include "notation/notation_parts.h"

#include "notation/filing_key.h"

namespace udcsplit {
namespace {

bool IsAuxiliaryBracket(ElementKind kind) {
  return kind == ElementKind::kForm || kind == ElementKind::kPlace || kind == ElementKind::kEthnic;
}

PartKind PartKindOf(ElementKind kind) {
  switch (kind) {
    case ElementKind::kForm:
      return PartKind::kForm;
    case ElementKind::kEthnic:
      return PartKind::kEthnic;
    case ElementKind::kLanguage:
      return PartKind::kLanguage;
    case ElementKind::kPlace:
      return PartKind::kPlace;
    default:
      return PartKind::kMain;
  }
}

// The plain form of a number's bytes: its digits, points and special signs, nothing else.
void AppendPlain(std::string_view text, std::string& out) {
  size_t at = 0;
  while (at < text.size()) {
    // The plain bytes go in one run.
    size_t end = at;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
    out.append(text.substr(at, end - at));
    if (end == text.size()) return;
    const ScanSign sign = SignAt(text, end);
    if (sign.c == '.' || sign.c == '-' || sign.c == '\'') out.push_back(sign.c);
    at = end + sign.length;
  }
}

char SignOf(ElementKind kind) {
  switch (kind) {
    case ElementKind::kSpecialHyphen:
      return '-';
    case ElementKind::kSpecialPoint:
      return '.';
    default:
      return '\'';
  }
}

}  // namespace

void PartReader::Read(std::string_view notation, PartSink& sink, std::string* key) {
  sink_ = &sink;
  main_.open = aux_.open = false;
  last_ = nullptr;
  if (key != nullptr) key->clear();
  NotationScanner scanner(notation);
  Element element;
  while (scanner.Next(element)) {
    Take(element);
    if (key != nullptr) AppendFilingKey(element, *key);
  }
  Finish(aux_);
  Finish(main_);
}

void PartReader::Start(Building& part, PartKind kind, std::string_view text) {
  part.open = true;
  part.ended = false;
  part.kind = kind;
  part.number.clear();
  part.rangeEnd.clear();
  part.name = {};
  AppendPlain(text, part.number);
  last_ = &part;
}

void PartReader::Finish(Building& part) {
  if (!part.open) return;
  part.open = false;
  if (last_ == &part) last_ = nullptr;
  while (!part.number.empty() && part.number.back() == '.') part.number.pop_back();
  if (part.number.empty() && part.name.empty()) return;
  sink_->Part({part.kind, part.number, part.rangeEnd, part.name});
}

void PartReader::AddRange(Building& part, const Element& element) {
  if (element.text.empty()) return;
  AppendPlain(RangeEndPrefix(element.rangeStart, element.endSign, element.text), part.rangeEnd);
  if (element.endSign != 0) part.rangeEnd.push_back(element.endSign);
  AppendPlain(element.text, part.rangeEnd);
  part.ended = true;
}

void PartReader::Take(const Element& element) {
  const ElementKind kind = element.kind;
  if (kind == ElementKind::kTime) Finish(aux_);
  if (element.within == ElementKind::kTime) return;  // a time has no facet path
  const bool top = element.within == ElementKind::kNone || element.within == ElementKind::kSubgroup;
  const bool open = last_ != nullptr && !last_->ended;
  switch (kind) {
    case ElementKind::kNumber:
      Finish(aux_);
      if (top) {
        Finish(main_);
        Start(main_, PartKind::kMain, element.text);
      } else if (IsAuxiliaryBracket(element.within)) {
        Start(aux_, PartKindOf(element.within), element.text);
      }
      return;
    case ElementKind::kContinuation:
      if (!top) return;
      Finish(aux_);
      if (main_.open && !main_.ended) {
        AppendPlain(element.text, main_.number);
        last_ = &main_;
      } else {
        Finish(main_);
        Start(main_, PartKind::kMain, element.text);
      }
      return;
    case ElementKind::kLanguage:
    case ElementKind::kForm:
    case ElementKind::kPlace:
    case ElementKind::kEthnic:
      Finish(aux_);
      Start(aux_, PartKindOf(kind), element.text);
      return;
    case ElementKind::kSpecialHyphen:
    case ElementKind::kSpecialPoint:
    case ElementKind::kApostrophe:
      if (!open) return;
      last_->number.push_back(SignOf(kind));
      AppendPlain(element.text, last_->number);
      return;
    case ElementKind::kExtension:
      if (open && last_->rangeEnd.empty()) AddRange(*last_, element);
      return;
    case ElementKind::kAlphabetic:
      if (!top && aux_.open && aux_.name.empty()) aux_.name = element.text;
      if (last_ != nullptr) last_->ended = true;
      return;
    case ElementKind::kNonUdc:
    case ElementKind::kPointOfView:
    case ElementKind::kCharacteristic:
      if (last_ != nullptr) last_->ended = true;
      return;
    case ElementKind::kEnd:
      if (IsAuxiliaryBracket(element.within)) {
        Finish(aux_);
        if (main_.open) last_ = &main_;
      }
      return;
    case ElementKind::kCoordination:
    case ElementKind::kRelation:
    case ElementKind::kOrderFixing:
      Finish(aux_);
      if (top) Finish(main_);
      return;
    default:
      return;
  }
}

}  // namespace udcsplit
