// The members of a facets record, in the one order of the table below.
#include "report/facet_record.h"

#include <cstdint>
#include <cstring>

#include "report/text_forms.h"

namespace udcsplit {
namespace {

// The list members after "udc", in their order: the components of a kind, or the facet paths
// of a kind of part.
struct ListMember {
  std::string_view name;
  ComponentKind component;  // kNone for paths
  PartKind paths;
};

constexpr ListMember kListMembers[] = {
    {"udc_class", ComponentKind::kNone, PartKind::kMain},
    {"udc_place", ComponentKind::kPlace, PartKind::kMain},
    {"udc_place_path", ComponentKind::kNone, PartKind::kPlace},
    {"udc_language", ComponentKind::kLanguage, PartKind::kMain},
    {"udc_language_path", ComponentKind::kNone, PartKind::kLanguage},
    {"udc_ethnic", ComponentKind::kEthnic, PartKind::kMain},
    {"udc_ethnic_path", ComponentKind::kNone, PartKind::kEthnic},
    {"udc_form", ComponentKind::kForm, PartKind::kMain},
    {"udc_form_path", ComponentKind::kNone, PartKind::kForm},
    {"udc_time", ComponentKind::kTime, PartKind::kMain},
    {"udc_name", ComponentKind::kName, PartKind::kMain},
    {"udc_characteristic", ComponentKind::kCharacteristic, PartKind::kMain},
    {"udc_point_of_view", ComponentKind::kPointOfView, PartKind::kMain},
};

// Whether no byte of `text` needs a second look in a JSON string: none is a control character,
// a quote, a backslash or from 0x80 up. Eight bytes at a time, since most facet values are
// plain ASCII and this look is most of the cost of writing them.
bool PlainJsonText(std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighs = 0x8080808080808080u;
  const auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    if (((word & kHighs) | ((word - 0x20 * kOnes) & ~word & kHighs) |
         hasZero(word ^ ('"' * kOnes)) | hasZero(word ^ ('\\' * kOnes))) != 0) {
      return false;
    }
  }
  for (; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') return false;
  }
  return true;
}

// `text` as a JSON string: at once where no byte needs a second look, else as
// report/text_forms.h writes it.
void AppendJsonText(OutputStream& out, std::string_view text) {
  if (!PlainJsonText(text)) {
    AppendJsonString(out, text);
    return;
  }
  out.Append('"');
  out.Append(text);
  out.Append('"');
}

void WriteName(OutputStream& out, std::string_view name) {
  out.Append(",\"");
  out.Append(name);
  out.Append("\":");
}

}  // namespace

void FacetRecord::Start(std::string_view id) {
  id_.assign(id);
  notations_.clear();
  for (TextList& list : components_) list.clear();
  editionNames_.clear();
  editionValues_.clear();
  checks_.clear();
}

void FacetRecord::AddNotation(std::string_view notation) { notations_.Add(notation); }

void FacetRecord::AddComponent(ComponentKind kind, std::string_view component) {
  if (kind == ComponentKind::kMain || kind == ComponentKind::kNone) return;
  components_[static_cast<size_t>(kind)].AddUnique(component);
}

void FacetRecord::AddEdition(std::string_view name, std::string_view value) {
  if (value.empty()) return;
  editionNames_.Add(name);
  editionValues_.Add(value);
}

void FacetRecord::AddCheck(std::string_view rule) { checks_.AddUnique(rule); }

void FacetRecord::WriteList(OutputStream& out, std::string_view name, const TextList& list) const {
  if (list.empty()) return;
  WriteName(out, name);
  for (size_t i = 0; i < list.size(); ++i) {
    out.Append(i == 0 ? '[' : ',');
    AppendJsonText(out, list[i]);
  }
  out.Append(']');
}

void FacetRecord::WriteLine(OutputStream& out) {
  paths_.clear();
  // The first notation's scan gives its key as well.
  for (size_t i = 0; i < notations_.size(); ++i) {
    paths_.Add(notations_[i], i == 0 ? &key_ : nullptr);
  }
  out.Append("{\"id\":");
  AppendJsonText(out, id_);
  WriteName(out, "udc");
  out.Append('[');
  for (size_t i = 0; i < notations_.size(); ++i) {
    if (i > 0) out.Append(',');
    AppendJsonText(out, notations_[i]);
  }
  out.Append(']');
  for (const ListMember& member : kListMembers) {
    const TextList& list = member.component == ComponentKind::kNone
                               ? paths_.of(member.paths)
                               : components_[static_cast<size_t>(member.component)];
    WriteList(out, member.name, list);
  }
  if (!notations_.empty()) {
    WriteName(out, "udc_sort");
    AppendJsonText(out, key_);
  }
  if (!editionNames_.empty()) {
    WriteName(out, "udc_edition");
    for (size_t i = 0; i < editionNames_.size(); ++i) {
      out.Append(i == 0 ? '{' : ',');
      AppendJsonText(out, editionNames_[i]);
      out.Append(':');
      AppendJsonText(out, editionValues_[i]);
    }
    out.Append('}');
  }
  WriteList(out, "udc_check", checks_);
  out.Append('}');
  out.EndLine();
}

}  // namespace udcsplit
