// Tests of the analogy index: its verdict is the verdict of the plain walk through the table,
// near every literal of the table and on random subjects.
#include "analogy/analogy_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "analogy/analogy_rules.h"

namespace udcsplit {
namespace {

// The indexed check must give the verdict of the walk through the whole table.
class IndexAgreement {
 public:
  // Takes the table walk as the truth and stores a disagreement instead of asserting it. Repeats
  // are skipped, so both counters stand for distinct subjects, and at most 20 mismatches are kept.
  void Check(const std::string& subject) {
    if (!seen_.insert(subject).second) return;
    ++checked_;
    const bool walked = FirstHoldingRule(subject) >= 0;
    if (walked) ++holding_;
    if (AnyAnalogyRuleHolds(subject) != walked && mismatches_.size() < 20) {
      mismatches_.push_back("\"" + subject + "\" (table walk: " + (walked ? "holds" : "none") +
                            ")");
    }
  }
  // Turns the stored mismatches into one assertion. A test that leaves out this call would pass
  // whatever Check() found.
  void Expect() const {
    std::string all;
    for (const std::string& m : mismatches_) all += m + "\n";
    EXPECT_TRUE(mismatches_.empty()) << all;
  }
  int checked() const { return checked_; }
  int holding() const { return holding_; }

 private:
  int checked_ = 0;
  int holding_ = 0;
  std::vector<std::string> mismatches_;
  std::unordered_set<std::string> seen_;
};

constexpr std::string_view kSubjectBytes = "0123456789.-'/( A:\xe9";

// Short strings first, then cuts, removals, replacements and insertions around each literal. For
// "561", appending a byte matters most: rule 99 compares 7 bytes, so "5610" must no longer match
// it, while the bare literal does.
TEST(AnyAnalogyRuleHolds, AgreesWithTheTableNearEveryLiteral) {
  IndexAgreement agreement;
  agreement.Check("");
  for (char a : kSubjectBytes) {
    agreement.Check(std::string(1, a));
    for (char b : kSubjectBytes) agreement.Check(std::string{a, b});
  }
  for (const AnalogyRule& rule : kAnalogyRules) {
    for (int t = 0; t < rule.termCount; ++t) {
      const std::string literal(rule.terms[t].literal);
      for (size_t cut = 0; cut <= literal.size(); ++cut) {
        agreement.Check(literal.substr(0, cut));
      }
      for (size_t at = 0; at < literal.size(); ++at) {
        std::string removed = literal;
        removed.erase(at, 1);
        agreement.Check(removed);
        for (char byte : kSubjectBytes) {
          std::string changed = literal;
          changed[at] = byte;
          agreement.Check(changed);
        }
      }
      for (size_t at = 0; at <= literal.size(); ++at) {
        for (char byte : kSubjectBytes) {
          std::string added = literal;
          added.insert(at, 1, byte);
          agreement.Check(added);
        }
      }
    }
  }
  agreement.Expect();
  // Agreement alone would also be reached if both sides rejected everything; more than a tenth of
  // the subjects must satisfy a rule.
  EXPECT_GT(agreement.holding(), agreement.checked() / 10);
}

// Draws 60000 strings of 0 to 16 bytes from a fixed seed, reaching combinations that single edits
// of a literal don't produce. Repeats are dropped, so fewer may be checked.
TEST(AnyAnalogyRuleHolds, AgreesWithTheTableOnRandomSubjects) {
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<size_t> length(0, 16);
  std::uniform_int_distribution<size_t> byte(0, kSubjectBytes.size() - 1);
  // Most subjects start with a digit, as the notations that reach the check do.
  std::uniform_int_distribution<int> digit('0', '9');
  IndexAgreement agreement;
  for (int i = 0; i < 60000; ++i) {
    std::string subject;
    const size_t n = length(random);
    for (size_t k = 0; k < n; ++k) subject.push_back(kSubjectBytes[byte(random)]);
    // Half the passes overwrite the first byte with a digit, which gives more subjects a chance to
    // match; an empty subject has no first byte and is left alone.
    if (!subject.empty() && i % 2 == 0) subject[0] = static_cast<char>(digit(random));
    agreement.Check(subject);
  }
  agreement.Expect();
  EXPECT_GT(agreement.holding(), 1000);
}

}  // namespace
}  // namespace udcsplit
