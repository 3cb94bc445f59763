// The syntax check against tables of notations: the UDC's own published examples and the forms
// its tables of signs allow, which must give nothing; the examples of faults and the faults of
// the real corpus, each with its rule, position, covered text and the suggested notation; the
// fast path for plain notations held against the full walk; and the whole corpus read.
#include "notation/syntax_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "notation/plain_notation.h"
#include "support/binary_runner.h"
#include "support/random_notation.h"

namespace udcsplit {
namespace {

using udcsplit::testing::FileExists;

// Every finding as rule@position:text, "!" after the text when its fix is certain.
std::string Dump(const CheckResult& result) {
  std::string dump;
  for (const Finding& finding : result.findings) {
    if (!dump.empty()) dump += ' ';
    dump += RowOf(finding.rule).name;
    dump += '@' + std::to_string(finding.position) + ':';
    dump += finding.text;
    if (finding.fixed) dump += '!';
  }
  return dump;
}

struct Case {
  std::string_view notation;
  std::string_view findings;
  std::string_view suggestion;
};

void ExpectCases(const Case* cases, size_t count) {
  CheckResult result;
  for (size_t k = 0; k < count; ++k) {
    const Case& c = cases[k];
    CheckNotation(c.notation, result);
    EXPECT_EQ(Dump(result), c.findings) << c.notation;
    EXPECT_EQ(result.suggestion, c.suggestion) << c.notation;
  }
}

// The UDC Summary's examples of its signs, and the other forms its tables allow.
constexpr std::string_view kValid[] = {
    // The examples of the tables of signs and of the auxiliaries.
    "663.4(493)(075)=112.5",
    "53(035)=111=112.2=133.1",
    "622\"18\"(430)=112.2",
    "94(437.13 Jičín)",
    "(73)339.5",
    "=111(02.053.2)53",
    "(02.053.2)=111:53",
    "622(410).333",
    "347.78(410)5",
    "(44+460)",
    "(470+571)",
    "\"19/20\"",
    "(410)(051)\"20\"",
    "73/75",
    "523.41/.43",
    "971.1/.2",
    "[007+004]:658",
    "(439)",
    "(075)",
    // Connectors, order-fixing and subgroups.
    "622+669",
    "17:7",
    "61::62",
    "629.734/.735",
    "061.2(100):[54+66]",
    "783:[274/278]",
    // Common auxiliaries cited first, alone, intercalated, in ranges.
    "\"18\"785.7",
    "785\"18\"7",
    "622.341(430).1",
    "(4-11)",
    "(=511.141)",
    "(=2/=8)",
    "=00",
    "53(035)=00",
    "(44:450)",
    "\"1898.12.11\"",
    "\"-0054\"",
    "\"-0027/+0069\"",
    "\"1939/1945\"",
    // Dependent auxiliaries after a number, and the special auxiliaries.
    "621.3-02",
    "82-32",
    "821.162.3-1-051",
    "62-408",
    "621.3.004",
    "355.01",
    "[355/359].08",
    "[355/359]-5/-9",
    "81'27/'28",
    "811.161.2'373.21",
    "637.56'87/'88",
    "7.036",
    "78.034.7",
    "787.1.082.2",
    "546.42.027*90",
    "7.01/.09",
    "78.082/.086",
    "513.0/.015.9",
    // Non-UDC notation and names (A/Z), with the blanks and signs of names.
    "523.44*433",
    "796.83*kg51",
    "625.711.1(4)*E4",
    "66-97*C150",
    "929Kossuth",
    "821.133.1MOL",
    "908(437.2)Jihlava",
    "(492.83Utrecht)",
    "005.71-027.563(430)AEG",
    "26\"652\"-86E-24Q434",
    "(181 m500)",
    "94(460.355 C.)\"18\"",
    "929 Tesla, Nikola",
    "(0.034.2:086.7MP3)",
    "821.111 Shakespeare, William 1.07",
    "811.163.6(091):929 Škrabec S., Prešeren F.",
    "929Pet\365fi",
};

TEST(SyntaxCheck, FormsTheUdcAllowsGiveNothing) {
  CheckResult result;
  for (const std::string_view notation : kValid) {
    CheckNotation(notation, result);
    EXPECT_EQ(Dump(result), "") << notation;
    EXPECT_EQ(result.suggestion, "") << notation;
  }
}

// The faults the check is for, as the UDC's rules and typing give them.
constexpr Case kFaults[] = {
    {"621.3(075", "unbalanced-bracket@6:(", ""},
    {"341.222(4-11):(4-15)]", "unbalanced-bracket@21:]", ""},
    {"94(439)\"1945", "unbalanced-quote@8:\"", ""},
    {"81’366.3", "typographic-sign@3:’!", "81'366.3"},
    {"“405”", "typographic-sign@1:“! typographic-sign@5:”!", "\"405\""},
    {"6–1", "typographic-sign@2:–!", "6-1"},
    {"614.841.42(251. 3)", "blank-inside@16: !", "614.841.42(251.3)"},
    {"621.331:625.31 (81)", "blank-inside@15: !", "621.331:625.31(81)"},
    {"351,7", "decimal-comma@4:,!", "351.7"},
    {"796.093.645.l", "letter-in-number@13:l!", "796.093.645.1"},
    {"6O1", "letter-in-number@2:O!", "601"},
    {".5", "stray-point@1:.", ""},
    {"62..1", "stray-point@3:..", ""},
    {"621.", "stray-point@4:.", ""},
    {"821.111+", "dangling-connector@8:+", ""},
    {":821.111", "dangling-connector@1::", ""},
    {"81/'28", "dangling-connector@3:/", ""},
    {"++", "dangling-connector@1:+ dangling-connector@2:+", ""},
    {"-31", "auxiliary-without-number@1:-31", ""},
    {"'27/'28", "auxiliary-without-number@1:'27", ""},
    {"62?1", "foreign-character@3:?", ""},
    {"62;1", "foreign-character@3:;", ""},
    {"", "empty-notation@1:", ""},
    {"62.13", "point-grouping@1:62", ""},
    {"bad", "auxiliary-without-number@1:bad", ""},
    // A no-break space, a control character, a byte that does not decode, entities written
    // over entities, full-width signs.
    {"62\u00a01", "typographic-sign@3:\u00a0! blank-inside@3:\u00a0", "62 1"},
    {"621.3\u00a0(075)", "typographic-sign@6:\u00a0! blank-inside@6:\u00a0!", "621.3(075)"},
    {"62\0011", "foreign-character@3:\001", ""},
    {"62\3771", "foreign-character@3:\377", ""},
    {"&amp;quot;19&amp;quot;", "markup-entity@1:&amp;quot;! markup-entity@13:&amp;quot;!",
     "\"19\""},
    {"94(437.13 Jičín)’2", "typographic-sign@17:’!", "94(437.13 Jičín)'2"},
    {"６２：１",
     "typographic-sign@1:６! typographic-sign@2:２! typographic-sign@3:：! typographic-sign@4:１!",
     "62:1"},
    {"821.14&#39;02", "markup-entity@7:&#39;!", "821.14'02"},
    {"929Kossuth&amp;Co", "markup-entity@11:&amp;!", "929Kossuth&Co"},
    {"(470+571]", "unbalanced-bracket@9:]", ""},
    {"()", "empty-auxiliary@1:()", ""},
    {"\"\"", "empty-auxiliary@1:\"\"", ""},
    {"62=", "empty-auxiliary@3:=", ""},
    {".004.1", "auxiliary-without-number@1:.004.1", ""},
    {"62:.01", "auxiliary-without-number@4:.01", ""},
    {"(:622)", "dangling-connector@2::", ""},
    {"622+:669", "dangling-connector@4:+", ""},
};

TEST(SyntaxCheck, FaultsGiveTheirRulePositionAndFix) { ExpectCases(kFaults, std::size(kFaults)); }

// Faults of the real corpus, one of each kind it holds.
constexpr Case kCorpusFaults[] = {
    {"(0.034.2 084.12PNG)", "blank-inside@9: ", ""},
    {"94(94)“1901/1945”", "typographic-sign@7:“! typographic-sign@17:”!", "94(94)\"1901/1945\""},
    {"355.088:81`25-051", "typographic-sign@11:`!", "355.088:81'25-051"},
    {"14(100-15)&quot;15/20&quot;", "markup-entity@11:&quot;! markup-entity@22:&quot;!",
     "14(100-15)\"15/20\""},
    {"821.14&apos;02", "markup-entity@7:&apos;!", "821.14'02"},
    {"62I.373.5:621.382.2", "letter-in-number@3:I!", "621.373.5:621.382.2"},
    {"659.44(l-4)", "letter-in-number@8:l!", "659.44(1-4)"},
    {"645.4-l82.66", "letter-in-number@7:l!", "645.4-182.66"},
    {"693,62:699.844", "decimal-comma@4:,!", "693.62:699.844"},
    {"66.095.252.094,25", "decimal-comma@15:,!", "66.095.252.094.25"},
    {"620.925:", "dangling-connector@8::", ""},
    {"711.556.:725.6", "stray-point@8:.", ""},
    {"-276.63:535.6", "auxiliary-without-number@1:-276.63", ""},
    {"242-524:-032.2", "dangling-connector@8::", ""},
    {"27-532.2\"-282", "unbalanced-quote@9:\"", ""},
    {"94(678)“1964", "typographic-sign@8:“! unbalanced-quote@8:“", "94(678)\"1964"},
    {"[669.21.055:669.22", "unbalanced-bracket@1:[", ""},
    {"82...A/Z1/7].01", "placeholder@3:... placeholder@6:A/Z unbalanced-bracket@12:]", ""},
    {"=...’08", "placeholder@2:... typographic-sign@5:’!", "=...'08"},
    {"(0.034.2A/Z)", "placeholder@9:A/Z", ""},
    {"628.144'", "empty-auxiliary@8:'", ""},
    {"26-535.8#136", "foreign-character@9:#", ""},
    {"616.12071.4", "point-grouping@5:12071", ""},
    {"6.21.3.051.024", "point-grouping@1:6 point-grouping@3:21", ""},
    {"811.162.1 ’276.3–053.5", "blank-inside@10: ! typographic-sign@11:’! typographic-sign@17:–!",
     "811.162.1'276.3-053.5"},
    {"19”+“20”",
     "typographic-sign@3:”! typographic-sign@5:“! typographic-sign@8:”! unbalanced-quote@8:”",
     "19\"+\"20\""},
};

TEST(SyntaxCheck, FaultsOfTheCorpusGiveTheirRulePositionAndFix) {
  ExpectCases(kCorpusFaults, std::size(kCorpusFaults));
}

TEST(SyntaxCheck, PositionsCountCodePoints) {
  CheckResult result;
  // "č" and "í" are two bytes each, "’" three; a byte that does not decode counts as one.
  CheckNotation("(437.13 Jičín)’2", result);
  ASSERT_EQ(result.findings.size(), 1u);
  EXPECT_EQ(result.findings[0].position, 15);
  CheckNotation("62\342\2001:", result);
  EXPECT_EQ(Dump(result),
            "foreign-character@3:\xe2 foreign-character@4:\x80 dangling-connector@6::");
}

// Calls `check` with every string of up to `longest` of the code points in `signs`.
template <typename Check>
void EveryString(const std::vector<std::string_view>& signs, size_t longest, Check check) {
  std::string notation;
  for (size_t length = 1; length <= longest; ++length) {
    std::vector<size_t> index(length, 0);
    for (;;) {
      notation.clear();
      for (const size_t k : index) notation += signs[k];
      check(notation);
      size_t k = length;
      while (k > 0 && ++index[k - 1] == signs.size()) index[--k] = 0;
      if (k == 0) break;
    }
  }
}

// The fast path may leave any notation to the full walk, but must never pass one in which the
// full walk finds something: every string of up to five signs of the ones it reads (the plain
// signs, letters with "A" of "A/Z" and "I" that may stand for 1, blank, comma and "*"), and
// random notations.
TEST(SyntaxCheck, FastPathPassesOnlyWhatTheFullWalkPasses) {
  CheckResult result;
  auto expectAgreement = [&](std::string_view notation) {
    if (!IsPlainValidNotation(notation)) return;
    CheckEveryUnit(notation, result);
    EXPECT_EQ(Dump(result), "") << notation;
  };
  EveryString({"0", "1", ".",  "(", ")", "[", "]", ":", "+", "/", "=",
               "-", "'", "\"", "a", "I", "A", "Z", " ", ",", "*"},
              5, expectAgreement);
  std::mt19937 random(29);
  for (int k = 0; k < 20000; ++k) expectAgreement(udcsplit::testing::RandomNotation(random));
}

// The check with its shortcuts gives what the full walk gives, to the byte: over strings of
// plain and typographic signs, random notations, the tables above and the corpus.
TEST(SyntaxCheck, ShortcutsGiveWhatTheFullWalkGives) {
  CheckResult checked;
  CheckResult walked;
  auto expectSame = [&](std::string_view notation) {
    CheckNotation(notation, checked);
    CheckEveryUnit(notation, walked);
    ASSERT_EQ(Dump(checked), Dump(walked)) << notation;
    ASSERT_EQ(checked.suggestion, walked.suggestion) << notation;
  };
  EveryString({"0", "1", ".", "(", ")", ":", "/", "-", "'", "\"", "l", " ", "’", "“", "”", "–", "`",
               "\u00a0"},
              4, expectSame);
  std::mt19937 random(22);
  for (int k = 0; k < 20000; ++k) expectSame(udcsplit::testing::RandomNotation(random));
  for (const std::string_view valid : kValid) expectSame(valid);
  for (const Case& c : kFaults) expectSame(c.notation);
  for (const Case& c : kCorpusFaults) expectSame(c.notation);
}

std::vector<std::string> CorpusNotations() {
  std::vector<std::string> notations;
  std::ifstream corpus(UDCSPLIT_CORPUS, std::ios::binary);
  std::string line;
  while (std::getline(corpus, line)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) notations.push_back(line.substr(tab + 1));
  }
  return notations;
}

// Prints the lines with errors by rule; the classes of fault and of valid form found in the
// corpus stand in the tables above.
TEST(SyntaxCheck, CorpusLinesWithErrorsByRule) {
  if (!FileExists(UDCSPLIT_CORPUS)) GTEST_SKIP() << "no corpus at " << UDCSPLIT_CORPUS;
  const std::vector<std::string> notations = CorpusNotations();
  ASSERT_GT(notations.size(), 6000u);
  CheckResult result;
  CheckResult again;
  std::map<std::string_view, int> linesByRule;
  int withErrors = 0;
  for (const std::string& notation : notations) {
    CheckNotation(notation, result);
    CheckEveryUnit(notation, again);
    // The shortcuts give what the full walk gives.
    EXPECT_EQ(Dump(result), Dump(again)) << notation;
    EXPECT_EQ(result.suggestion, again.suggestion) << notation;
    if (result.HasErrors()) ++withErrors;
    std::map<std::string_view, bool> seen;
    for (const Finding& finding : result.findings) {
      if (!seen[RowOf(finding.rule).name]) ++linesByRule[RowOf(finding.rule).name];
      seen[RowOf(finding.rule).name] = true;
    }
    // A suggestion is mended for good: checked again, it has nothing more to mend.
    if (!result.suggestion.empty()) {
      CheckNotation(result.suggestion, again);
      for (const Finding& finding : again.findings) EXPECT_FALSE(finding.fixed) << notation;
    }
  }
  std::printf("%zu corpus lines, %d with syntax errors\n", notations.size(), withErrors);
  for (const auto& [rule, lines] : linesByRule) {
    std::printf("  %-26s %5d lines\n", rule.data(), lines);
  }
  // About one line in eight, as reading the corpus by hand finds.
  EXPECT_GT(withErrors, static_cast<int>(notations.size() / 10));
  EXPECT_LT(withErrors, static_cast<int>(notations.size() / 6));
}

// Every cut of every corpus notation, through the middle of a UTF-8 sequence or an entity too,
// is read whole: each finding covers bytes of the notation, at a position inside it.
TEST(SyntaxCheck, EveryTruncationOfTheCorpusIsRead) {
  if (!FileExists(UDCSPLIT_CORPUS)) GTEST_SKIP() << "no corpus at " << UDCSPLIT_CORPUS;
  CheckResult result;
  for (const std::string& notation : CorpusNotations()) {
    for (size_t length = 0; length <= notation.size(); ++length) {
      const std::string_view cut(notation.data(), length);
      CheckNotation(cut, result);
      for (const Finding& finding : result.findings) {
        ASSERT_GE(finding.text.data(), cut.data()) << cut;
        ASSERT_LE(finding.text.data() + finding.text.size(), cut.data() + cut.size()) << cut;
        ASSERT_GE(finding.position, 1) << cut;
        ASSERT_LE(finding.position, static_cast<int32_t>(length) + 1) << cut;
      }
    }
  }
}

// After a first pass the result's buffers are large enough for the same lines again.
TEST(SyntaxCheck, AStreamOfLinesReusesTheResult) {
  std::vector<std::string> notations;
  for (const Case& c : kFaults) notations.emplace_back(c.notation);
  CheckResult result;
  for (const std::string& notation : notations) CheckNotation(notation, result);
  const size_t findings = result.findings.capacity();
  const size_t suggestion = result.suggestion.capacity();
  const Finding* storage = result.findings.data();
  for (const std::string& notation : notations) CheckNotation(notation, result);
  EXPECT_EQ(result.findings.capacity(), findings);
  EXPECT_EQ(result.suggestion.capacity(), suggestion);
  EXPECT_EQ(result.findings.data(), storage);
}

}  // namespace
}  // namespace udcsplit
