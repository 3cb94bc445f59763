// The figures gathered from the record events: a small run read as a dump, the same figures
// from random runs against a plain count of the same events, and the bounds of the lists.
#include "report/report_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "output/event_chunk.h"
#include "output/record_tap.h"
#include "report/notation_tally.h"
#include "report_fixture.h"
#include "support/random_notation.h"

namespace udcsplit {
namespace {

using testing::FixtureRecord;

std::string Dump(const ReportFigures& f) {
  std::string dump;
  const auto counts = [](const FileCounts& c) {
    return std::to_string(c[0]) + "/" + std::to_string(c[1]);
  };
  for (size_t kind = 0; kind < kKindCount; ++kind) {
    if (f.records[kind] == FileCounts{}) continue;
    dump += "kind " + std::string(KindName(static_cast<ComponentKind>(kind))) + " " +
            counts(f.records[kind]) + "\n";
  }
  for (size_t digit = 0; digit < kNoDigit; ++digit) {
    const auto& row = f.mainNumbers[digit];
    if (f.ClassNumbers(digit) == FileCounts{}) continue;
    dump += "class " + std::to_string(digit) + " " + counts(f.ClassNumbers(digit)) + ":";
    for (size_t second = 0; second < kNoDigit; ++second) {
      if (row[second] != FileCounts{}) {
        dump += " " + std::to_string(digit * 10 + second) + "=" + counts(row[second]);
      }
    }
    if (row[kNoDigit] != FileCounts{}) dump += " alone=" + counts(row[kNoDigit]);
    dump += "\n";
  }
  dump += "unclassed " + counts(f.ClassNumbers(kNoDigit)) + "\n";
  for (const ProblemReasonRow& row : kProblemReasons) {
    dump += "reason " + std::string(row.name) + " " +
            std::to_string(f.problemsByReason[static_cast<size_t>(row.reason)]) + "\n";
  }
  dump += "problem lines " + std::to_string(f.problemLines) + ", listed " +
          std::to_string(f.problems.items().size()) + " of " + std::to_string(f.problems.total()) +
          "\n";
  for (const ListedProblem& p : f.problems.items()) {
    dump += "  " + std::to_string(p.line) + " " + p.itemId + " " + p.notation + " " + p.component +
            "\n";
  }
  for (const TopNotation& n : f.topNotations) {
    dump += "top " + n.notation + " " + std::to_string(n.problems) + "\n";
  }
  dump += "lines " + std::to_string(f.linesAnalysed) + " from " + std::to_string(f.firstLine) +
          " to " + std::to_string(f.lastLine) + "\n";
  return dump;
}

TEST(ReportCollector, SmallRun) {
  ReportCollector collector;
  const std::vector<FixtureRecord> records = testing::SmallRun();
  testing::Replay(records, collector);
  EXPECT_EQ(Dump(collector.figures()),
            "kind main 4/5\n"
            "kind name 1/0\n"
            "kind form 1/0\n"
            "kind ethnic 1/0\n"
            "kind place 1/0\n"
            "kind characteristic 0/1\n"
            "kind language 1/0\n"
            "kind point of view 1/0\n"
            "kind time 1/0\n"
            "class 3 0/1: 37=0/1\n"
            "class 5 1/0: alone=1/0\n"
            "class 6 1/2: 61=0/2 62=1/0\n"
            "class 8 0/2: 82=0/2\n"
            "class 9 2/0: 92=1/0 94=1/0\n"
            "unclassed 0/0\n"
            "reason analogy 1\n"
            "reason restricted-hyphen-zero 2\n"
            "reason restricted-double-zero 0\n"
            "reason restricted-point-zero 1\n"
            "reason apostrophe 2\n"
            "problem lines 6, listed 6 of 6\n"
            "  3 000003 616-006=111(=945.11) 616-006\n"
            "  4 <b>&4 929Kossuth.004-053.2 .004\n"
            "  5 000005 821.511.141'06 821.511.141'06\n"
            "  6 000006 616-006=111(=945.11) 616-006\n"
            "  7 00000\xF5 5\t37:(4) 37\n"
            "  8 000008 821.511.141'06 821.511.141'06\n"
            "top 616-006=111(=945.11) 2\n"
            "top 821.511.141'06 2\n"
            "top 929Kossuth.004-053.2 1\n"
            "top 5\t37:(4) 1\n"
            "lines 8 from 1 to 8\n");
}

// A line cut short by a stop still counts as seen, though it was not analysed to its end.
TEST(ReportCollector, LinesCoveredIncludeALineCutShort) {
  ReportCollector collector;
  RecordCounts& counts = collector.counts();
  counts.LineBegun(41);
  counts.Record(ComponentKind::kMain, RecordFile::kProcessed);
  counts.LineAnalysed();
  counts.LineBegun(42);
  counts.Record(ComponentKind::kMain, RecordFile::kProcessed);
  const ReportFigures figures = collector.TakeFigures();
  EXPECT_EQ(figures.linesAnalysed, 1);
  EXPECT_EQ(figures.firstLine, 41);
  EXPECT_EQ(figures.lastLine, 42);
  EXPECT_EQ(collector.figures().RecordsIn(RecordFile::kProcessed), 0) << "taken";
}

// What a run on one thread does with a problem when the report is its only listener: its record
// tap keeps the problem in the collector's chunk in place.
void KeepInPlace(ReportCollector& collector, const RecordEvent& event) {
  RecordCounts unread;
  const RecordTap tap = RecordTap::For(collector, unread);
  ASSERT_EQ(tap.counts(), &collector.counts());
  tap.Record(event.kind, event.file, [&] { return event; });
}

TEST(ReportCollector, ListsTheFirstProblemsAndCountsTheRest) {
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "kept in place" : "heard one by one");
    ReportCollector collector;
    const std::string notations[] = {"821'1", "94'2", "621.3'3"};
    for (int64_t line = 1; line <= 3000; ++line) {
      const std::string& notation = notations[line % 3];
      const std::string id = std::to_string(line);
      const RecordEvent event{line,
                              id,
                              notation,
                              notation,
                              ComponentKind::kMain,
                              RecordFile::kProblems,
                              ProblemReason::kApostrophe};
      if (inPlace) {
        KeepInPlace(collector, event);
      } else {
        collector.RecordWritten(event);
      }
    }
    const ReportFigures& figures = collector.figures();
    ASSERT_EQ(figures.problems.items().size(), kListedProblemLimit);
    EXPECT_EQ(figures.problems.items().back().line, 1000);
    EXPECT_EQ(figures.problems.items().back().itemId, "1000");
    EXPECT_EQ(figures.problems.total(), 3000);
    EXPECT_EQ(figures.problems.notKept(), 2000);
    EXPECT_EQ(figures.distinctNotations, 3u);
  }
}

// Problems heard after the figures were taken, when the collector's thread has been let go, are
// counted all the same.
TEST(ReportCollector, CountsAfterTheFiguresWereTaken) {
  ReportCollector collector(1);
  const RecordEvent problem{1,
                            "1",
                            "821'1",
                            "821'1",
                            ComponentKind::kMain,
                            RecordFile::kProblems,
                            ProblemReason::kApostrophe};
  for (int k = 0; k < 10; ++k) collector.RecordWritten(problem);
  EXPECT_EQ(collector.TakeFigures().problems.total(), 10);
  for (int k = 0; k < 5; ++k) KeepInPlace(collector, problem);
  EXPECT_EQ(collector.figures().problems.total(), 5);
  EXPECT_EQ(collector.figures().problems.items().size(), 5u);
}

TEST(NotationTally, TiesStandInTheOrderOfTheirFirstProblem) {
  NotationTally tally;
  // "a" reaches its second problem before "b" does, but "b" appeared first and so stands first;
  // the time of the first problem decides a tie, not the time the count was reached.
  for (const char* notation : {"b", "a", "c", "a", "b", "d", "c", "d", "e"}) {
    tally.Count(notation, ProblemReason::kAnalogy);
  }
  // This brings "e" to 2 as well. It appeared last, so it is fifth, and Top(4) leaves it out.
  tally.Count("e", ProblemReason::kApostrophe);
  std::string order;
  for (const NotationCount& n : tally.Top(4)) {
    order += std::string(n.notation) + std::to_string(n.problems) + " ";
  }
  EXPECT_EQ(order, "b2 a2 c2 d2 ");
  // The reasons of a notation add up over its problems: "e" was counted once for each of two
  // reasons and must hold both, but no third.
  const NotationCount e = tally.Top(5).back();
  EXPECT_EQ(e.notation, "e");
  EXPECT_TRUE(HasReason(e.reasons, ProblemReason::kAnalogy));
  EXPECT_TRUE(HasReason(e.reasons, ProblemReason::kApostrophe));
  EXPECT_FALSE(HasReason(e.reasons, ProblemReason::kRestrictedPointZero));
}

// Enough notations for the table to grow many times, counted in a scattered order: the ranking
// equals that of a plain count, and every notation is still found.
TEST(NotationTally, ManyNotationsRankAsAPlainCount) {
  NotationTally tally;
  std::map<std::string, std::pair<int64_t, int>> plain;  // problems, first appearance
  std::mt19937 random(3);
  for (int k = 0; k < 60000; ++k) {
    // 20000 numbers with three endings allow up to 60000 notations, so many come once and others
    // several times, which gives both new entries and repeats.
    const std::string notation = std::to_string(random() % 20000) + "'" + std::to_string(k % 3);
    tally.Count(notation, ProblemReason::kApostrophe);
    // try_emplace stores k only when the notation is new, so the second value stays the first
    // appearance while the count goes up each time.
    plain.try_emplace(notation, 0, k).first->second.first++;
  }
  std::vector<std::pair<std::string, std::pair<int64_t, int>>> ranked(plain.begin(), plain.end());
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.second.first != b.second.first) return a.second.first > b.second.first;
    // Each k counts one notation, so no two share a first appearance and the order is fully
    // settled.
    return a.second.second < b.second.second;
  });
  EXPECT_EQ(tally.distinct(), plain.size());
  const std::vector<NotationCount> top = tally.Top(plain.size());
  // An ASSERT, because the loop below uses the same index in both lists.
  ASSERT_EQ(top.size(), ranked.size());
  for (size_t k = 0; k < top.size(); ++k) {
    ASSERT_EQ(top[k].notation, ranked[k].first) << k;
    ASSERT_EQ(top[k].problems, ranked[k].second.first) << k;
  }
}

// Records of random lines: some notations repeat, some components are empty, every kind and
// reason comes.
std::vector<FixtureRecord> RandomRun(std::mt19937& random) {
  std::vector<FixtureRecord> records;
  std::vector<std::string> pool(30);  // notations repeat, as in a catalogue
  for (std::string& notation : pool) notation = testing::RandomNotation(random);
  // At least one line, so a run is never empty and records.back() may be used on it.
  const int64_t lines = 1 + random() % 3000;
  for (int64_t line = 1; line <= lines; ++line) {
    const std::string& notation = pool[random() % pool.size()];
    // The count down to 0 includes 0, so a line has 1 to 4 records. No line number is skipped,
    // which lets a test take the last record's line as the number of lines.
    for (int64_t c = random() % 4; c >= 0; --c) {
      const auto kind = static_cast<ComponentKind>(random() % kKindCount);
      const bool problem = random() % 4 == 0;
      // A reason goes only with a problem; a processed record carries kNone.
      const auto reason =
          problem ? static_cast<ProblemReason>(random() % kReasonCount) : ProblemReason::kNone;
      // The component is a beginning of the notation, from no characters to all of them; the + 1
      // makes the full length possible and keeps the divisor above 0.
      records.push_back({line, "id" + std::to_string(line), notation,
                         notation.substr(0, random() % (notation.size() + 1)), kind,
                         problem ? RecordFile::kProblems : RecordFile::kProcessed, reason});
    }
  }
  return records;
}

// Random runs: every figure equals a plain count over the same events.
TEST(ReportCollector, FiguresEqualAPlainCountOfRandomRuns) {
  std::mt19937 random(21);
  for (int run = 0; run < 20; ++run) {
    const std::vector<FixtureRecord> records = RandomRun(random);
    ReportCollector collector;
    testing::Replay(records, collector);
    const ReportFigures& f = collector.figures();

    ReportFigures plain;
    std::map<std::string, std::pair<int64_t, size_t>> byNotation;  // count, first index
    std::vector<int64_t> problemLines;
    for (size_t k = 0; k < records.size(); ++k) {
      const FixtureRecord& r = records[k];
      ++plain.records[static_cast<size_t>(r.kind)][IndexOf(r.file)];
      if (r.kind == ComponentKind::kMain) {
        const std::string& n = r.component;
        const auto digit = [&n](size_t at) {
          return at < n.size() && std::isdigit(static_cast<unsigned char>(n[at]))
                     ? static_cast<size_t>(n[at] - '0')
                     : kNoDigit;
        };
        ++plain.mainNumbers[digit(0)][digit(1)][IndexOf(r.file)];
      }
      if (r.file != RecordFile::kProblems) continue;
      ++plain.problemsByReason[static_cast<size_t>(r.reason)];
      byNotation.try_emplace(r.notation, 0, k).first->second.first++;
      if (problemLines.empty() || problemLines.back() != r.line) problemLines.push_back(r.line);
    }
    EXPECT_EQ(f.records, plain.records);
    EXPECT_EQ(f.mainNumbers, plain.mainNumbers);
    EXPECT_EQ(f.problemsByReason, plain.problemsByReason);
    EXPECT_EQ(f.problemLines, static_cast<int64_t>(problemLines.size()));
    EXPECT_EQ(f.linesAnalysed, records.back().line);

    std::vector<std::pair<std::string, std::pair<int64_t, size_t>>> ranked(byNotation.begin(),
                                                                           byNotation.end());
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
      if (a.second.first != b.second.first) return a.second.first > b.second.first;
      return a.second.second < b.second.second;
    });
    const std::vector<TopNotation>& top = f.topNotations;
    ASSERT_EQ(top.size(), std::min(ranked.size(), kTopNotationLimit));
    for (size_t k = 0; k < top.size(); ++k) {
      EXPECT_EQ(top[k].notation, ranked[k].first) << k;
      EXPECT_EQ(top[k].problems, ranked[k].second.first) << k;
    }
    EXPECT_EQ(f.distinctNotations, byNotation.size());
  }
}

}  // namespace
}  // namespace udcsplit

namespace udcsplit {
namespace {

// The records as a run on several threads gives them: counted, and the problems of each batch
// (of a random size) handed over as one chunk.
void ReplayInBatches(const std::vector<FixtureRecord>& records, ReportCollector& collector,
                     std::mt19937& random) {
  RecordCounts& counts = collector.counts();
  EventChunk batch;
  for (size_t k = 0; k < records.size(); ++k) {
    const FixtureRecord& r = records[k];
    if (k == 0 || records[k - 1].line != r.line) counts.LineBegun(r.line);
    CountRecord(counts, r);
    if (r.file == RecordFile::kProblems) {
      batch.Add({r.line, r.itemId, r.notation, r.component, r.kind, r.file, r.reason});
    }
    if (k + 1 == records.size() || records[k + 1].line != r.line) counts.LineAnalysed();
    if (random() % 40 == 0) {
      collector.ChunkWritten(batch);
      ASSERT_TRUE(batch.empty()) << "taken whole";
    }
  }
  collector.ChunkWritten(batch);
}

// The records as a run on one thread gives them with no other listener, through the tap built
// from what the collector needs: counted, and the problems kept in place.
void ReplayInPlace(const std::vector<FixtureRecord>& records, ReportCollector& collector) {
  RecordCounts unread;
  const RecordTap tap = RecordTap::For(collector, unread);
  for (size_t k = 0; k < records.size(); ++k) {
    const FixtureRecord& r = records[k];
    if (k == 0 || records[k - 1].line != r.line) tap.LineBegun(r.line);
    tap.Record(r.kind, r.file, [&] {
      return RecordEvent{r.line, r.itemId, r.notation, r.component, r.kind, r.file, r.reason};
    });
    if (r.kind == ComponentKind::kMain) tap.MainNumber(r.component, r.file);
    if (k + 1 == records.size() || records[k + 1].line != r.line) tap.LineAnalysed(r.line);
  }
  EXPECT_EQ(unread.RecordsIn(RecordFile::kProcessed), 0) << "the collector's counts are read";
}

// Problems handed to the collector's thread a few at a time, through many chunks and its waits
// (one by one, in batches larger than may wait, and kept in place), give the figures that one
// chunk counted at the end gives; so does the rest handed over at a clean end, after which the
// thread ranks the notations itself.
TEST(ReportCollector, ChunksCountedOnItsThreadGiveTheSameFigures) {
  std::mt19937 random(58);
  for (int run = 0; run < 5; ++run) {
    const std::vector<FixtureRecord> records = RandomRun(random);
    ReportCollector whole;
    testing::Replay(records, whole);
    const std::string expected = Dump(whole.figures());
    ReportCollector chunked(3);
    testing::Replay(records, chunked);
    EXPECT_EQ(Dump(chunked.figures()), expected);
    ReportCollector batched(1);
    ReplayInBatches(records, batched, random);
    EXPECT_EQ(Dump(batched.figures()), expected);
    ReportCollector inPlace(3);
    ReplayInPlace(records, inPlace);
    inPlace.HandOverTheRest();
    const ReportFigures taken = inPlace.TakeFigures();
    EXPECT_EQ(Dump(taken), expected);
    EXPECT_EQ(taken.distinctNotations, whole.figures().distinctNotations);
  }
}

}  // namespace
}  // namespace udcsplit
