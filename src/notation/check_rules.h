// The rules of the syntax check of a UDC notation: the one table that gives each rule its name
// (read by scripts and spreadsheets), its severity and the message a cataloguer reads.
//
// The names never change once published; the messages are English here and translated where
// they are shown.
#ifndef UDCSPLIT_NOTATION_CHECK_RULES_H_
#define UDCSPLIT_NOTATION_CHECK_RULES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/translatable.h"

namespace udcsplit {

enum class CheckRule : uint8_t {
  kUnbalancedBracket,
  kUnbalancedQuote,
  kTypographicSign,
  kMarkupEntity,
  kBlankInside,
  kDecimalComma,
  kLetterInNumber,
  kStrayPoint,
  kDanglingConnector,
  kAuxiliaryWithoutNumber,
  kForeignCharacter,
  kEmptyNotation,
  kPointGrouping,
  kPlaceholder,     // the tables' "..." or "A/Z" copied instead of a number or a name
  kEmptyAuxiliary,  // "()", "\"\"", a final "'", "-", "=" or "*" with no number in it
};

enum class Severity : uint8_t {
  kError,    // the notation breaks the UDC's syntax
  kWarning,  // the notation is valid but unusual
};

struct CheckRuleRow {
  CheckRule rule;
  std::string_view name;
  Severity severity;
  const char* message;  // translated where it is shown
};

inline constexpr std::array kCheckRules = {
    CheckRuleRow{CheckRule::kUnbalancedBracket, "unbalanced-bracket", Severity::kError,
                 N_("a bracket is not closed, or closes none that is open")},
    CheckRuleRow{CheckRule::kUnbalancedQuote, "unbalanced-quote", Severity::kError,
                 N_("a quotation mark has no pair")},
    CheckRuleRow{CheckRule::kTypographicSign, "typographic-sign", Severity::kError,
                 N_("a typographic sign stands where the UDC has a sign of its own")},
    CheckRuleRow{CheckRule::kMarkupEntity, "markup-entity", Severity::kError,
                 N_("markup is left in the text instead of the sign it stands for")},
    CheckRuleRow{CheckRule::kBlankInside, "blank-inside", Severity::kError,
                 N_("a blank inside the notation")},
    CheckRuleRow{CheckRule::kDecimalComma, "decimal-comma", Severity::kError,
                 N_("a comma stands where the UDC writes a point")},
    CheckRuleRow{CheckRule::kLetterInNumber, "letter-in-number", Severity::kError,
                 N_("a letter stands among the digits of a number")},
    CheckRuleRow{CheckRule::kStrayPoint, "stray-point", Severity::kError,
                 N_("a point with no number before it or no digit after it")},
    CheckRuleRow{CheckRule::kDanglingConnector, "dangling-connector", Severity::kError,
                 N_("a connecting sign lacks a number on one side")},
    CheckRuleRow{CheckRule::kAuxiliaryWithoutNumber, "auxiliary-without-number", Severity::kError,
                 N_("an auxiliary that must follow a number has none before it")},
    CheckRuleRow{CheckRule::kForeignCharacter, "foreign-character", Severity::kError,
                 N_("a character that is no sign of the UDC")},
    CheckRuleRow{CheckRule::kEmptyNotation, "empty-notation", Severity::kError,
                 N_("the line has no notation")},
    CheckRuleRow{CheckRule::kPointGrouping, "point-grouping", Severity::kWarning,
                 N_("the points do not stand after every third digit of the number")},
    CheckRuleRow{CheckRule::kPlaceholder, "placeholder", Severity::kError,
                 N_("a placeholder of the tables stands for a number or a name")},
    CheckRuleRow{CheckRule::kEmptyAuxiliary, "empty-auxiliary", Severity::kError,
                 N_("an auxiliary sign holds no number")},
};

inline constexpr size_t kCheckRuleCount = kCheckRules.size();

constexpr const CheckRuleRow& RowOf(CheckRule rule) {
  return kCheckRules[static_cast<size_t>(rule)];
}

// The rows stand in the order of the enum, so that RowOf is an index.
constexpr bool CheckRulesInEnumOrder() {
  for (size_t k = 0; k < kCheckRules.size(); ++k) {
    if (static_cast<size_t>(kCheckRules[k].rule) != k) return false;
  }
  return true;
}
static_assert(CheckRulesInEnumOrder(), "kCheckRules must list the rules in the enum's order");

// The word of `severity` in the check file: "error" or "warning", never translated.
constexpr std::string_view SeverityName(Severity severity) {
  return severity == Severity::kError ? "error" : "warning";
}

}  // namespace udcsplit

#endif  // UDCSPLIT_NOTATION_CHECK_RULES_H_
