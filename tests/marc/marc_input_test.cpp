// MARC records as input lines: hand-checked records of every kind the catalogues hold, the
// damaged records that are skipped (and those that are read all the same), and the real
// records of the shared folder against the same notations as text.
#include "marc/marc_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/run_error.h"
#include "base/run_exits.h"
#include "base/text.h"
#include "input/input_format.h"
#include "output/number_format.h"
#include "support/marc_run.h"
#include "support/marc_xml.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

using testing::IsoRecord;
using testing::LoggedLines;
using testing::MarcRunResult;
using testing::MarcRunSettings;
using testing::RunMarc;
using Lines = std::vector<std::string>;

std::string Note(int64_t record, size_t offset, std::string_view why) {
  return "Olvashatatlan rekord, kihagyva. Sorszama: " + FormatNumber(record) +
         "Helye (bajt): " + FormatNumber(static_cast<int64_t>(offset)) + "Oka: " + std::string(why);
}

// The log's notes of skipped records.
Lines Notes(const MarcRunResult& run) {
  Lines notes;
  for (const std::string& line : run.log) {
    if (line.starts_with("Olvashatatlan")) notes.push_back(line);
  }
  return notes;
}

// Settings with one member changed.
template <typename Member, typename Value>
MarcRunSettings With(Member member, Value value) {
  MarcRunSettings settings;
  settings.*member = value;
  return settings;
}

std::string Xml(std::string_view records) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<collection xmlns=\"http://www.loc.gov/MARC21/slim\">\n" +
         std::string(records) + "</collection>\n";
}

std::string XmlRecord(std::string_view id, std::string_view notation,
                      std::string_view leader = "00000nam a2200000 a 4500") {
  return "<record><leader>" + std::string(leader) + "</leader><controlfield tag=\"001\">" +
         std::string(id) + "</controlfield><datafield tag=\"080\" ind1=\" \" ind2=\" \">" +
         "<subfield code=\"a\">" + std::string(notation) + "</subfield></datafield></record>\n";
}

struct Case {
  const char* name;
  std::string input;
  MarcRunSettings settings;
  Lines lines;  // as the log's line blocks show them
};

TEST(MarcInput, HandCheckedRecordsGiveTheirLines) {
  const std::vector<Case> cases = {
      {"repeated 080, each a line",
       IsoRecord(
           {{"001", "b1"}, {"080", "  $a621.3"}, {"245", "10$aTitle"}, {"080", "  $a94(439)"}}),
       {},
       {"b1 621.3", "b1 94(439)"}},
      {"$a then every $x, nothing between; $b and $2 left out",
       IsoRecord({{"001", "b2"}, {"080", "  $a739.1$x(480)$bxyz$x\"17\"$21997"}}),
       {},
       {"b2 739.1(480)\"17\""}},
      {"a record without 001 takes # and its number",
       IsoRecord({{"001", "b3"}}) + IsoRecord({{"080", "  $a37"}}),
       {},
       {"#2 37"}},
      {"spaces around 001 removed, inside kept",
       IsoRecord({{"001", "  cnb 001 "}, {"080", "  $a51"}}),
       {},
       {"cnb 001 51"}},
      {"a notation with a space inside",
       IsoRecord(
           {{"001", "b5"}, {"080", "  $a792.071.028(437.1)\"19\":92 Hermanov\xc3\xa1, Ljuba"}}),
       {},
       {"b5 792.071.028(437.1)\"19\":92 Hermanov\xc3\xa1, Ljuba"}},
      {"MARC-8 (leader/09 blank) converted, in Unicode NFC",
       IsoRecord({{"001", "b6"},
                  {"080",
                   "  $a821.111Bront\xe8"
                   "e"}},
                 ' '),
       {},
       {"b6 821.111Bront\xc3\xab"}},
      {"UTF-8 in Unicode NFC, the id too",
       IsoRecord({{"001", "u\xcc\x88"}, {"080", "  $a821.111Bronte\xcc\x88"}}),
       {},
       {"\xc3\xbc 821.111Bront\xc3\xab"}},
      {"Windows-1251 by the charset setting",
       IsoRecord({{"001", "b7"}, {"675", "  $a929\xd7\xe5\xf0$v3$zrus"}}, ' '),
       With(&MarcRunSettings::charset, "cp1251"),
       {"b7 929\xd0\xa7\xd0\xb5\xd1\x80"}},
      {"UNIMARC 675 $a only",
       IsoRecord({{"001", "r1"}, {"675", "  $a821.161.1-31$v3$zrus"}}),
       {},
       {"r1 821.161.1-31"}},
      {"the field forced",
       IsoRecord({{"001", "r2"}, {"080", "  $a1"}, {"675", "  $a2"}}),
       With(&MarcRunSettings::udcField, "675"),
       {"r2 2"}},
      {"MARCXML collection; a short leader is padded",
       Xml(XmlRecord("x1", "621.3(075)") + XmlRecord("x2", "94", "00000nam")),
       {},
       {"x1 621.3(075)", "x2 94"}},
      {"MARCXML in the encoding its declaration names",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<collection "
       "xmlns=\"http://www.loc.gov/MARC21/slim\">" +
           XmlRecord("x3", "929 Hermanov\xe1") + "</collection>",
       {},
       {"x3 929 Hermanov\xc3\xa1"}},
      {"MARCXML wrapped in an OAI-PMH response",
       "<?xml version=\"1.0\"?><OAI-PMH xmlns=\"http://www.openarchives.org/OAI/2.0/\">"
       "<ListRecords><record><header><identifier>oai:1</identifier></header><metadata>"
       "<marc:record xmlns:marc=\"http://www.loc.gov/MARC21/slim\"><marc:leader>00000nam a2200000"
       " a 4500</marc:leader><marc:controlfield tag=\"001\">o1</marc:controlfield>"
       "<marc:datafield tag=\"080\" ind1=\" \" ind2=\" \"><marc:subfield code=\"a\">37"
       "</marc:subfield><marc:subfield code=\"x\">(075)</marc:subfield></marc:datafield>"
       "</marc:record></metadata></record></ListRecords></OAI-PMH>",
       {},
       {"o1 37(075)"}},
  };
  for (const Case& c : cases) {
    const MarcRunResult run = RunMarc(c.input, c.settings);
    EXPECT_EQ(run.error, 0) << c.name;
    EXPECT_EQ(LoggedLines(run.log), c.lines) << c.name;
    EXPECT_EQ(run.skipped, 0) << c.name;
  }
}

// Each record is cut at its own id, so ids of different widths all give whole components.
TEST(MarcInput, EveryLineIsCutAtItsOwnId) {
  const MarcRunResult run = RunMarc(IsoRecord({{"001", "1"}, {"080", "  $a51"}}) +
                                    IsoRecord({{"001", "123456789012"}, {"080", "  $a52"}}));
  EXPECT_EQ(run.ok, (Lines{"1 %51", "123456789012 %52"}));
}

struct Damage {
  const char* name;
  std::string damaged;  // between record 1 and record 3
  int64_t skipped;
  std::string why;  // empty when the record is read all the same
  Lines lines;
};

TEST(MarcInput, DamagedRecordsAreSkippedAndTheOthersRead) {
  const std::string first = IsoRecord({{"001", "r1"}, {"080", "  $a51"}});
  const std::string good = IsoRecord({{"001", "r2"}, {"080", "  $a52"}});
  const std::string last = IsoRecord({{"001", "r3"}, {"080", "  $a53"}});
  std::string badLength = good;
  badLength.replace(0, 5, "00099");
  std::string badDirectory = good;
  badDirectory[24 + 3 + 2] = 'x';  // the first entry's length
  std::string pastEnd = good;
  pastEnd.replace(24 + 12 + 7, 5, "09000");  // the second entry starts past the data
  std::string badBase = good;
  badBase[13] = '?';
  std::string noTerminator = good.substr(0, good.size() - 1);
  std::string tooLong = good.substr(0, 24) + std::string(100100, 'x') + '\x1d';
  std::string notUtf8 = IsoRecord({{"001", "r2"}, {"080", "  $a52\xff"}});
  const std::vector<Damage> cases = {
      {"a wrong length whose terminator is found is read",
       badLength,
       0,
       "",
       {"r1 51", "r2 52", "r3 53"}},
      {"bad directory", badDirectory, 1, "hibas mezojegyzek", {"r1 51", "r3 53"}},
      {"a field past the end of the record", pastEnd, 1, "hibas mezojegyzek", {"r1 51", "r3 53"}},
      {"bad leader", badBase, 1, "hibas rekordfej", {"r1 51", "r3 53"}},
      {"a missing record terminator",
       noTerminator,
       1,
       "hianyzik a rekord zarojele",
       {"r1 51", "r3 53"}},
      {"past 99,999 bytes", tooLong, 1, "99999 bajtnal hosszabb rekord", {"r1 51", "r3 53"}},
      {"bytes that do not convert",
       notUtf8,
       1,
       "a szoveg nem alakithato at UTF-8 kodolasra",
       {"r1 51", "r3 53"}},
  };
  for (const Damage& c : cases) {
    const MarcRunResult run = RunMarc(first + c.damaged + last);
    EXPECT_EQ(LoggedLines(run.log), c.lines) << c.name;
    EXPECT_EQ(run.skipped, c.skipped) << c.name;
    const Lines notes = c.why.empty() ? Lines{} : Lines{Note(2, first.size(), c.why)};
    EXPECT_EQ(Notes(run), notes) << c.name;
  }
}

TEST(MarcInput, ATruncatedFileSkipsItsLastRecord) {
  const std::string first = IsoRecord({{"001", "r1"}, {"080", "  $a51"}});
  const std::string cut = IsoRecord({{"001", "r2"}, {"080", "  $a52"}}).substr(0, 40);
  const MarcRunResult run = RunMarc(first + cut);
  EXPECT_EQ(LoggedLines(run.log), Lines{"r1 51"});
  EXPECT_EQ(Notes(run), Lines{Note(2, first.size(), "a fajl a rekord kozepen er veget")});
}

// A MARC file cut while the run reads it ends in error 57, as a text file does, never as the end
// of its records.
TEST(MarcInput, AFileCutWhileItIsReadIsError57) {
  const std::string record = IsoRecord({{"001", "r1"}, {"080", "  $a51"}});
  for (const std::string& input : {record + record.substr(0, 40), Xml(XmlRecord("x1", "51"))}) {
    int number = 0;
    try {
      OpenedLines opened = OpenLines(testing::StringSource::Cut(input), Options{});
      Text line;
      while (!opened.lines->AtEnd()) opened.lines->ReadLine(line);
    } catch (const RunError& error) {
      number = error.number();
    }
    EXPECT_EQ(number, 57) << input.substr(0, 5);
  }
}

// MARCXML is read as MARCXML: none of the limits of ISO 2709 holds for its records, which give
// their lines and are written back split as any other; the reader's own bound on a record
// element is the only one, and the reason of a record past it names it.
TEST(MarcInput, MarcXmlKnowsNoLimitOfIso2709) {
  const auto field = [](std::string_view tag, std::string_view subfields) {
    return "<datafield tag=\"" + std::string(tag) + "\" ind1=\" \" ind2=\" \">" +
           std::string(subfields) + "</datafield>";
  };
  const auto a = [](std::string_view text) {
    return "<subfield code=\"a\">" + std::string(text) + "</subfield>";
  };
  const auto record = [](std::string_view id, std::string_view fields) {
    return "<record><leader>00000nam a2200000 a 4500</leader><controlfield tag=\"001\">" +
           std::string(id) + "</controlfield>" + std::string(fields) + "</record>\n";
  };
  std::string manyFields;  // 150,000 bytes of notes before five 080s
  for (int k = 0; k < 15; ++k) manyFields += field("500", a(std::string(10000, 'n')));
  for (const char* n : {"51(075)", "52", "53", "54", "55"}) manyFields += field("080", a(n));
  std::string nines = a("621.3(075)");
  for (int k = 0; k < 33330; ++k) nines += "<subfield code=\"9\">x</subfield>";
  const std::string in =
      Xml(record("f1", field("500", a(std::string(12000, 'n'))) + field("080", a("61(075)"))) +
          record("f2", manyFields) + record("f3", field("080", nines)) +
          record("f4", field("080", a("94")) + "<!--" + std::string(5 << 20, 'c') + "-->") +
          record("f5", field("080", a("56"))));
  MarcRunSettings settings;
  settings.marcOut = true;
  const MarcRunResult run = RunMarc(in, settings);
  EXPECT_EQ(LoggedLines(run.log), (Lines{"f1 61(075)", "f2 51(075)", "f2 52", "f2 53", "f2 54",
                                         "f2 55", "f3 621.3(075)", "f5 56"}));
  EXPECT_EQ(run.skipped, 1);
  const Lines notes = Notes(run);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0].ends_with("Oka: 4 MiB-nal hosszabb rekordelem")) << notes[0];
  EXPECT_EQ(run.rewritten, 3);
  EXPECT_NE(run.marcOut.find(a("61") + "<subfield code=\"x\">(075)</subfield>"), std::string::npos);
  EXPECT_NE(run.marcOut.find(a("51") + "<subfield code=\"x\">(075)</subfield>"), std::string::npos);
  EXPECT_NE(run.marcOut.find(a("621.3") + "<subfield code=\"x\">(075)</subfield>"),
            std::string::npos);
  EXPECT_EQ(run.marcOut.size(),
            in.size() + 3 * std::string("</subfield><subfield code=\"x\">").size());
}

// An ISO 2709 record as a MARCXML record element, every field and subfield as it stands.
std::string AsMarcXml(const std::string& iso) {
  std::vector<marc::Field> fields;
  EXPECT_EQ(marc::ReadLayout(iso, fields), marc::RecordFault::kNone);
  const auto escaped = [](std::string_view text) {
    std::string out;
    for (const char c : text) {
      out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return out;
  };
  std::string xml = "<record><leader>" + iso.substr(0, 24) + "</leader>";
  for (const marc::Field& f : fields) {
    const std::string tag(f.tag);
    if (marc::IsControlTag(tag)) {
      xml += "<controlfield tag=\"" + tag + "\">" + escaped(f.data) + "</controlfield>";
      continue;
    }
    xml += "<datafield tag=\"" + tag + "\" ind1=\"" + escaped(f.data.substr(0, 1)) + "\" ind2=\"" +
           escaped(f.data.substr(1, 1)) + "\">";
    marc::ForEachSubfield(f.data.substr(2), [&](char code, std::string_view value) {
      xml += "<subfield code=\"" + escaped(std::string_view(&code, 1)) + "\">" + escaped(value) +
             "</subfield>";
    });
    xml += "</datafield>";
  }
  return xml + "</record>\n";
}

// A real Czech record with ten 080 fields, as MARCXML, and again with a long note before its
// 080s that takes it past what ISO 2709 holds (a field of 120,000 bytes): both give the lines
// that the record gives in ISO 2709.
TEST(MarcInput, ARealRecordPastTheLimitsOfIso2709GivesItsLines) {
  const std::string iso = testing::SharedMarcFile("marc-convert-wikidata--cnb001657758.mrc");
  if (iso.empty()) GTEST_SKIP() << "the shared MARC files are missing";
  const std::string plain = AsMarcXml(iso);
  std::string noted = plain;
  const std::string note = "<datafield tag=\"500\" ind1=\" \" ind2=\" \"><subfield code=\"a\">" +
                           std::string(120000, 'n') + "</subfield></datafield>";
  noted.insert(noted.find("<datafield tag=\"080\""), note);
  const Lines lines = LoggedLines(RunMarc(iso).log);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(LoggedLines(RunMarc(Xml(plain)).log), lines);
  const MarcRunResult run = RunMarc(Xml(noted));
  EXPECT_EQ(LoggedLines(run.log), lines);
  EXPECT_EQ(run.skipped, 0);
}

TEST(MarcInput, BrokenXmlLosesOnlyItsRecord) {
  const std::string broken =
      "<record><leader>00000nam a2200000 a 4500</leader><controlfield tag=\"001\">x2"
      "</controlfield><datafield tag=\"080\" ind1=\" \" ind2=\" \"><subfield code=\"a\">52"
      "</datafield></record>\n";
  const std::string document = Xml(XmlRecord("x1", "51") + broken + XmlRecord("x3", "53"));
  const MarcRunResult run = RunMarc(document);
  EXPECT_EQ(LoggedLines(run.log), (Lines{"x1 51", "x3 53"}));
  EXPECT_EQ(Notes(run), Lines{Note(2,
                                   document.find("<record><leader>00000nam a2200000 a 4500"
                                                 "</leader><controlfield tag=\"001\">x2"),
                                   "hibas XML")});
}

// The note of a skipped record stands between the line blocks, where the record stood.
TEST(MarcInput, TheNoteStandsBetweenTheLinesAroundIt) {
  std::string bad = IsoRecord({{"001", "r2"}, {"080", "  $a52"}});
  bad[13] = '?';
  const MarcRunResult run = RunMarc(IsoRecord({{"001", "r1"}, {"080", "  $a51"}}) + bad +
                                    IsoRecord({{"001", "r3"}, {"080", "  $a53"}}));
  size_t note = 0, second = 0, elfogyott = 0;
  for (size_t i = 0; i < run.log.size(); ++i) {
    if (run.log[i].starts_with("Olvashatatlan")) note = i;
    if (run.log[i] == "r3 53") second = i;
    if (run.log[i] == "Elfogyott a sor." && elfogyott == 0) elfogyott = i;
  }
  EXPECT_LT(elfogyott, note);
  EXPECT_EQ(run.log[note + 1], "   ");
  EXPECT_EQ(note + 3, second);
}

// The start line and a resume count fields, not records.
TEST(MarcInput, TheStartLineCountsFields) {
  const MarcRunResult run =
      RunMarc(IsoRecord({{"001", "r1"}, {"080", "  $a51"}, {"080", "  $a52"}}) +
                  IsoRecord({{"001", "r2"}, {"080", "  $a53"}}),
              With(&MarcRunSettings::startLine, 2.0));
  EXPECT_EQ(run.ok, (Lines{"r1 %52", "r2 %53"}));
}

// A reading case's lines, and the log's reasons of the records it skips.
void SplitCase(const testing::XmlCase& c, Lines& lines, Lines& reasons) {
  for (const std::string& record : c.records) {
    if (record.starts_with("skipped: ")) {
      reasons.push_back(record.substr(9));
    } else {
      lines.push_back(record);
    }
  }
}

// Every MARCXML reading case through the real run: the lines it reads, in order, the log's note
// of every record it skips, which the status counts (tests/e2e/marc_test runs the binary on
// them), on one thread and on four.
TEST(MarcInput, EveryShapeOfMarcXmlGivesItsLinesAndStatus) {
  ::testing::internal::CaptureStderr();
  for (const testing::XmlCase& c : testing::XmlCases()) {
    Lines lines, reasons;
    SplitCase(c, lines, reasons);
    for (const int jobs : {1, 4}) {
      SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(jobs) + " threads");
      const MarcRunResult run = RunMarc(c.document, With(&MarcRunSettings::jobs, jobs));
      EXPECT_EQ(run.error, 0);
      EXPECT_TRUE(run.marcInput);
      EXPECT_EQ(LoggedLines(run.log), lines);
      Lines noted;
      for (const std::string& note : Notes(run)) {
        noted.push_back(note.substr(note.find("Oka: ") + 5));
      }
      EXPECT_EQ(noted, reasons);
      EXPECT_EQ(run.skipped, static_cast<int64_t>(reasons.size()));
    }
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "libxml2 wrote to standard error";
}

// A byte-order mark: a text input is read after a UTF-8 one and refused after a UTF-16 one
// (error 57, as an input that cannot be read), while MARCXML is read in any form.
TEST(MarcInput, ByteOrderMarks) {
  struct Mark {
    const char* name;
    std::string input;
    InputFormat format;
    int error;
    Lines lines;
  };
  const Mark cases[] = {
      {"text after a UTF-8 mark",
       "\xEF\xBB\xBF"
       "000001 621.3\r\n",
       InputFormat::kDetect,
       0,
       {"000001 621.3"}},
      {"text forced, after a UTF-8 mark",
       "\xEF\xBB\xBF"
       "000001 621.3\r\n",
       InputFormat::kText,
       0,
       {"000001 621.3"}},
      {"text in UTF-16", testing::Utf16("000001 621.3\r\n"), InputFormat::kDetect, 57, {}},
      {"text forced, in UTF-16", testing::Utf16("000001 621.3\r\n"), InputFormat::kText, 57, {}},
      {"MARCXML in UTF-16",
       testing::Utf16(Xml(XmlRecord("x1", "51"))),
       InputFormat::kDetect,
       0,
       {"x1 51"}},
      {"MARCXML after a UTF-8 mark",
       "\xEF\xBB\xBF" + Xml(XmlRecord("x2", "52")),
       InputFormat::kDetect,
       0,
       {"x2 52"}},
  };
  ::testing::internal::CaptureStderr();
  for (const Mark& c : cases) {
    const MarcRunResult run = RunMarc(c.input, With(&MarcRunSettings::inputFormat, c.format));
    EXPECT_EQ(run.error, c.error) << c.name;
    EXPECT_EQ(LoggedLines(run.log), c.lines) << c.name;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "udcsplit: the input is UTF-16LE text; text input must be UTF-8\n"
            "udcsplit: the input is UTF-16LE text; text input must be UTF-8\n");
}

TEST(MarcInput, TextInputIsToldFromMarcByContent) {
  const MarcRunResult text = RunMarc("000001 621.3(075)\r\n");
  EXPECT_EQ(text.ok, (Lines{"000001 %621.3", "000001 %(075)"}));
  const MarcRunResult forced = RunMarc(IsoRecord({{"001", "r1"}, {"080", "  $a51"}}),
                                       With(&MarcRunSettings::inputFormat, InputFormat::kText));
  EXPECT_EQ(LoggedLines(forced.log).size(), 1u);
  EXPECT_EQ(forced.skipped, 0);
  EXPECT_TRUE(LoggedLines(forced.log)[0].starts_with("00"));
}

// Real records joined as exports break them: the first without its record terminator, padded
// as exports pad, or junk between two whole records. The damaged record loses only itself (the
// junk no record), the next is read, the log says what was lost where, and every byte comes back
// in the records written back.
TEST(MarcInput, ABrokenRecordOrJunkLosesNoOtherRecord) {
  const std::string file = testing::SharedMarcFile("marc4j--pride-and-prejudice-fixed.mrc");
  if (file.empty()) GTEST_SKIP() << "the shared MARC files are missing";
  // Two records of the file with 080 fields.
  const std::string first = file.substr(14860, 482), second = file.substr(16054, 570);
  ASSERT_EQ(first.back(), '\x1d');
  ASSERT_EQ(second.substr(0, 5), "00570");
  const std::string cut = first.substr(0, first.size() - 1);
  const std::string junk(60, 'j');
  MarcRunSettings settings;
  settings.marcOut = true;
  const MarcRunResult firstAlone = RunMarc(first, settings);
  const MarcRunResult secondAlone = RunMarc(second, settings);
  Lines both = LoggedLines(firstAlone.log);
  for (const std::string& line : LoggedLines(secondAlone.log)) both.push_back(line);
  ASSERT_EQ(both.size(), 4u);
  for (const std::string& filler :
       {std::string("\n"), std::string("\r\n"), std::string("\0\0\0\0", 4), std::string(" ")}) {
    const MarcRunResult run = RunMarc(cut + filler + second, settings);
    EXPECT_EQ(LoggedLines(run.log), LoggedLines(secondAlone.log)) << filler.size();
    EXPECT_EQ(run.skipped, 1);
    EXPECT_EQ(Notes(run), Lines{Note(1, 0, "hianyzik a rekord zarojele")});
    EXPECT_TRUE(run.marcOut == cut + filler + secondAlone.marcOut) << filler.size();
  }
  const MarcRunResult joined = RunMarc(first + junk + second, settings);
  EXPECT_EQ(LoggedLines(joined.log), both);
  EXPECT_EQ(joined.skipped, 0);
  const std::string junkNote =
      "Olvashatatlan bajtok rekordok kozott, kihagyva. Helye (bajt): " + FormatNumber(482) +
      "Hossza (bajt): " + FormatNumber(60);
  const auto note = std::find(joined.log.begin(), joined.log.end(), junkNote);
  ASSERT_NE(note, joined.log.end());
  // Between the line blocks of the records around it.
  EXPECT_LT(std::find(joined.log.begin(), joined.log.end(), both[1]), note);
  EXPECT_LT(note, std::find(joined.log.begin(), joined.log.end(), both[2]));
  EXPECT_TRUE(joined.marcOut == firstAlone.marcOut + junk + secondAlone.marcOut);
}

// The log's notes of a long run of filler between records.
Lines FillerNotes(const MarcRunResult& run) {
  Lines notes;
  for (const std::string& line : run.log) {
    if (line.starts_with("Rekordok kozotti")) notes.push_back(line);
  }
  return notes;
}

// A run of NULs longer than a piece of filler between two records: both records read, the run's
// start and length in the log between their line blocks, every byte written back where it was,
// on one thread and on four.
TEST(MarcInput, ALongRunOfFillerIsLoggedAndCopied) {
  const std::string first = IsoRecord({{"001", "r1"}, {"080", "  $a51(075)"}});
  const std::string last = IsoRecord({{"001", "r2"}, {"080", "  $a52(075)"}});
  const std::string nuls(200 << 10, '\0');
  const std::string split = IsoRecord({{"001", "r1"}, {"080", "  $a51$x(075)"}}) + nuls +
                            IsoRecord({{"001", "r2"}, {"080", "  $a52$x(075)"}});
  MarcRunSettings settings;
  settings.marcOut = true;
  const MarcRunResult one = RunMarc(first + nuls + last, settings);
  settings.jobs = 4;
  const MarcRunResult four = RunMarc(first + nuls + last, settings);
  for (const MarcRunResult* run : {&one, &four}) {
    EXPECT_EQ(LoggedLines(run->log), (Lines{"r1 51(075)", "r2 52(075)"}));
    EXPECT_EQ(FillerNotes(*run), (Lines{"Rekordok kozotti kitoltes kezdodik. Helye (bajt): " +
                                            FormatNumber(static_cast<int64_t>(first.size())),
                                        "Rekordok kozotti kitoltes vege. Hossza (bajt): " +
                                            FormatNumber(static_cast<int64_t>(nuls.size()))}));
    EXPECT_TRUE(run->marcOut == split);
    EXPECT_EQ(run->skipped, 0);
  }
  EXPECT_EQ(one.log, four.log);
  const auto note = std::find(one.log.begin(), one.log.end(), FillerNotes(one)[0]);
  const auto second = std::find(one.log.begin(), one.log.end(), "r2 52(075)");
  EXPECT_LT(note, second);
}

// `head`, then `nuls` NUL bytes (without end when negative) made as they are read, then `tail`.
class FillerSource : public ByteSource {
 public:
  FillerSource(std::string head, int64_t nuls, std::string tail)
      : head_(std::move(head)), nuls_(nuls), tail_(std::move(tail)) {}
  size_t Read(char* buffer, size_t capacity) override {
    if (at_ < head_.size()) return Take(head_, buffer, capacity);
    if (nuls_ != 0) {
      const size_t n = nuls_ < 0 ? capacity : std::min(capacity, static_cast<size_t>(nuls_));
      std::memset(buffer, 0, n);
      if (nuls_ > 0) nuls_ -= static_cast<int64_t>(n);
      return n;
    }
    return Take(tail_, buffer, capacity);
  }

 private:
  size_t Take(const std::string& bytes, char* buffer, size_t capacity) {
    const size_t from = at_ < head_.size() ? at_ : at_ - head_.size();
    const size_t n = std::min(capacity, bytes.size() - from);
    bytes.copy(buffer, n, from);
    at_ += n;
    return n;
  }

  std::string head_;
  int64_t nuls_;
  std::string tail_;
  size_t at_ = 0;
};

// The pieces a line source hands on, kept as they come.
struct KeptPieces : marc::PieceListener {
  void Piece(marc::InputPiece&& piece) override { pieces.push_back(std::move(piece)); }
  std::string Joined() const {
    std::string bytes;
    for (const marc::InputPiece& piece : pieces) {
      for (uint64_t k = 0; k < piece.repeat; ++k) bytes += piece.raw;
    }
    return bytes;
  }
  std::vector<marc::InputPiece> pieces;
};

// What a line source gives for `input`: its lines, its skipped records, and the bytes it hands on;
// with the end of every record (its offset past its last byte) and the lines it gave.
struct Walked {
  Lines lines;
  int64_t skipped = 0;
  std::string joined;
  std::vector<std::pair<size_t, int64_t>> records;
};

Walked Walk(const std::string& input, InputFormat format) {
  marc::MarcLineSource source(std::make_unique<testing::StringSource>(input), format, {});
  KeptPieces kept;
  source.SetListener(&kept);
  Walked walked;
  Text line;
  while (!source.AtEnd()) {
    source.ReadLine(line);
    walked.lines.emplace_back(line.view());
  }
  walked.skipped = source.SkippedCount();
  for (const marc::InputPiece& piece : kept.pieces) {
    for (uint64_t k = 0; k < piece.repeat; ++k) walked.joined += piece.raw;
    if (piece.readable) walked.records.emplace_back(walked.joined.size(), piece.lineCount);
  }
  return walked;
}

// A real file cut at every byte offset: a cut at a record's end (for MARCXML, after the root's
// end tag) is a whole file, every record read and none skipped; any other cut loses only the
// record it falls in, or, between MARCXML records, tells that the document's end is missing:
// one skipped item, so that the run ends with status 3. Every byte read comes back.
TEST(MarcInput, ACutAtEveryOffsetLosesAtMostTheRecordItFallsIn) {
  const std::string iso = testing::SharedMarcFile("marc4j--pride-and-prejudice-fixed.mrc");
  const std::string xml = testing::SharedMarcFile("natlibfi-serializers--2RecordsFrom1.xml");
  if (iso.empty() || xml.empty()) GTEST_SKIP() << "the shared MARC files are missing";
  const struct {
    const char* name;
    std::string file;
    InputFormat format;
  } files[] = {
      // Three records, the first and the last with 080 fields.
      {"ISO 2709", iso.substr(14860, 482 + 712 + 570), InputFormat::kIso2709},
      {"MARCXML", xml, InputFormat::kMarcXml},
  };
  for (const auto& f : files) {
    const Walked whole = Walk(f.file, f.format);
    ASSERT_EQ(whole.skipped, 0) << f.name;
    ASSERT_EQ(whole.lines.size(), 4u) << f.name;
    std::vector<size_t> wholeAt = {0};  // where a cut leaves whole ISO 2709 records
    for (const auto& record : whole.records) wholeAt.push_back(record.first);
    for (size_t length = 0; length <= f.file.size(); ++length) {
      const std::string cut = f.file.substr(0, length);
      const Walked walked = Walk(cut, f.format);
      size_t lines = 0;
      for (const auto& [end, count] : whole.records) {
        if (end <= length) lines += static_cast<size_t>(count);
      }
      const bool complete = f.format == InputFormat::kIso2709
                                ? std::find(wholeAt.begin(), wholeAt.end(), length) != wholeAt.end()
                                : length == f.file.size() || length == 0;
      ASSERT_EQ(walked.lines, Lines(whole.lines.begin(), whole.lines.begin() + lines))
          << f.name << " cut at " << length;
      ASSERT_EQ(walked.skipped, complete ? 0 : 1) << f.name << " cut at " << length;
      ASSERT_TRUE(walked.joined == cut) << f.name << " cut at " << length;
    }
  }
}

// Forty megabytes of NULs between two records are held as one piece of 64 KiB and its count,
// whatever the run's length, and give the file back whole.
TEST(MarcInput, AnyLengthOfFillerIsHeldAsOnePieceAndItsCount) {
  const std::string first = IsoRecord({{"001", "r1"}, {"080", "  $a51"}});
  const std::string last = IsoRecord({{"001", "r2"}, {"080", "  $a52"}});
  constexpr int64_t kNuls = int64_t{40} << 20;
  marc::MarcLineSource source(std::make_unique<FillerSource>(first, kNuls, last),
                              InputFormat::kIso2709, {});
  KeptPieces kept;
  source.SetListener(&kept);
  Text line;
  Lines lines;
  while (!source.AtEnd()) {
    source.ReadLine(line);
    lines.emplace_back(line.view());
  }
  EXPECT_EQ(lines, (Lines{"r1 51", "r2 52"}));
  EXPECT_LE(kept.pieces.size(), 4u);
  size_t largest = 0;
  for (const marc::InputPiece& piece : kept.pieces) largest = std::max(largest, piece.raw.size());
  EXPECT_LE(largest, size_t{64} << 10);
  EXPECT_TRUE(kept.Joined() == first + std::string(kNuls, '\0') + last);
}

// Endless filler (as /dev/zero gives) asks the stop poll at every piece; a stop ends the run
// there, and what is handed on after it ends in the same run instead of reading on for ever.
TEST(MarcInput, AStopInEndlessFillerEndsTheRunThere) {
  const std::string first = IsoRecord({{"001", "r1"}, {"080", "  $a51"}});
  marc::MarcLineSource source(std::make_unique<FillerSource>(first, -1, ""), InputFormat::kIso2709,
                              {});
  KeptPieces kept;
  source.SetListener(&kept);
  int polls = 0;
  source.SetStopPoll([&polls] { return ++polls == 100; });
  Text line;
  ASSERT_FALSE(source.AtEnd());
  source.ReadLine(line);
  EXPECT_EQ(line.view(), "r1 51");
  EXPECT_THROW(source.AtEnd(), ImmediateExit);
  EXPECT_EQ(polls, 100);
  source.PassRest();
  const std::string joined = kept.Joined();
  EXPECT_TRUE(joined.starts_with(first));
  EXPECT_GE(joined.size(), first.size() + (size_t{100} << 16));
  EXPECT_EQ(joined.find_first_not_of('\0', first.size()), std::string::npos);
}

// A pipe or a character device (/dev/zero) whose wait for its next bytes ends at a termination
// signal: the read throws, as the system's does once the signal is pending.
class SignalledSource : public FillerSource {
 public:
  SignalledSource(std::string head, int reads)
      : FillerSource(std::move(head), -1, ""), reads_(reads) {}
  size_t Read(char* buffer, size_t capacity) override {
    if (reads_-- <= 0) throw SignalExit{SIGTERM};
    return FillerSource::Read(buffer, capacity);
  }

 private:
  int reads_;
};

// A signal that ends the run inside endless filler ends the passing of the rest too: the records
// written back get what was read, and the run's close goes on to its end instead of stopping
// the program in the middle of it.
TEST(MarcInput, ASignalInEndlessFillerEndsThePassingOfTheRest) {
  const std::string first = IsoRecord({{"001", "r1"}, {"080", "  $a51"}});
  marc::MarcLineSource source(std::make_unique<SignalledSource>(first, 40), InputFormat::kIso2709,
                              {});
  KeptPieces kept;
  source.SetListener(&kept);
  Text line;
  ASSERT_FALSE(source.AtEnd());
  source.ReadLine(line);
  EXPECT_EQ(line.view(), "r1 51");
  EXPECT_THROW(source.AtEnd(), SignalExit);
  EXPECT_NO_THROW(source.PassRest());
  const std::string joined = kept.Joined();
  EXPECT_TRUE(joined.starts_with(first));
  EXPECT_EQ(joined.find_first_not_of('\0', first.size()), std::string::npos);
}

}  // namespace
}  // namespace udcsplit
