// The kinds of component, one per handler of the dispatch: the one table that gives each kind
// its word in the table and in the JSON report and its text on the report's page, so that a kind
// added to the enum without its row, or a row out of place, does not compile.
#ifndef UDCSPLIT_BASE_COMPONENT_KIND_H_
#define UDCSPLIT_BASE_COMPONENT_KIND_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/translatable.h"

namespace udcsplit {

// kNone stands before the first pass of a line.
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

struct ComponentKindRow {
  ComponentKind kind;
  // For scripts: the CSV table's kind column, the JSON report's key; the spreadsheet shows it
  // translated, as the help is.
  std::string_view word;
  const char* reportText;  // what the report's page says, translated where it is shown
};

inline constexpr std::array<ComponentKindRow, 10> kComponentKinds = {{
    {ComponentKind::kNone, N_("none"), N_("no kind")},
    {ComponentKind::kMain, N_("main"), N_("main-table number")},
    {ComponentKind::kName, N_("name"), N_("name")},
    {ComponentKind::kForm, N_("form"), N_("form")},
    {ComponentKind::kEthnic, N_("ethnic"), N_("ethnic grouping")},
    {ComponentKind::kPlace, N_("place"), N_("place")},
    {ComponentKind::kCharacteristic, N_("characteristic"), N_("characteristic")},
    {ComponentKind::kLanguage, N_("language"), N_("language")},
    {ComponentKind::kPointOfView, N_("point of view"), N_("point of view")},
    {ComponentKind::kTime, N_("time"), N_("time")},
}};

// One counter per kind, kNone included.
inline constexpr size_t kKindCount = kComponentKinds.size();

namespace component_kind_detail {

// Names every enumerator, so that -Wswitch (an error here) stops a kind with no case; the case
// gives the row the kind must have.
constexpr size_t RowWanted(ComponentKind kind) {
  switch (kind) {
    case ComponentKind::kNone:
    case ComponentKind::kMain:
    case ComponentKind::kName:
    case ComponentKind::kForm:
    case ComponentKind::kEthnic:
    case ComponentKind::kPlace:
    case ComponentKind::kCharacteristic:
    case ComponentKind::kLanguage:
    case ComponentKind::kPointOfView:
    case ComponentKind::kTime:
      return static_cast<size_t>(kind);
  }
  return kKindCount;
}

constexpr bool RowsInEnumOrder() {
  for (size_t k = 0; k < kKindCount; ++k) {
    if (RowWanted(kComponentKinds[k].kind) != k) return false;
  }
  return RowWanted(ComponentKind::kTime) + 1 == kKindCount;
}

}  // namespace component_kind_detail

static_assert(component_kind_detail::RowsInEnumOrder(),
              "kComponentKinds has one row per ComponentKind, in the enum's order: a new kind "
              "needs its row here");

// The row of `kind`.
constexpr const ComponentKindRow& RowOf(ComponentKind kind) {
  return kComponentKinds[static_cast<size_t>(kind)];
}

// The kind as the table names it: "main", "place", ... "point of view"; empty for kNone, which
// no record has.
constexpr std::string_view KindName(ComponentKind kind) {
  return kind == ComponentKind::kNone ? std::string_view() : RowOf(kind).word;
}

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_COMPONENT_KIND_H_
