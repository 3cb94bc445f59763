// The records written back: hand-made records for each rule of a clean split, and the round
// trip of the real records (the same records, every other field as it was, every rewritten
// field's $a and $x joined giving its notation back).
#include "marc/marc_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "input/input_format.h"
#include "marc/iso2709.h"
#include "marc/kept_field.h"
#include "marc/record_framer.h"
#include "marc/xml_record_reader.h"
#include "output/number_format.h"
#include "support/marc_run.h"
#include "support/marc_xml.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

using testing::IsoRecord;
using testing::MarcRunResult;
using testing::MarcRunSettings;
using testing::RunMarc;
using testing::SharedMarcFile;

struct OwnedField {
  std::string tag, data;
  bool operator==(const OwnedField&) const = default;
};
using Record = std::vector<OwnedField>;

// The readable records of a file, ISO 2709 or MARCXML, as their fields.
std::vector<Record> Records(const std::string& bytes) {
  std::vector<Record> records;
  std::vector<marc::Field> fields;
  const auto list = [&](const std::vector<marc::Field>& read) {
    records.emplace_back();
    for (const marc::Field& f : read) {
      records.back().push_back({std::string(f.tag), std::string(f.data)});
    }
  };
  const auto take = [&](std::string_view record) {
    if (marc::ReadLayout(record, fields) == marc::RecordFault::kNone) list(fields);
  };
  marc::Chunk chunk;
  if (DetectFormat(bytes) == InputFormat::kMarcXml) {
    marc::XmlRecordReader reader(std::make_unique<testing::StringSource>(bytes));
    while (reader.Next(chunk)) {
      if (chunk.kind == marc::Chunk::Kind::kRecord) list(reader.Fields().fields);
    }
    return records;
  }
  marc::RecordFramer framer(std::make_unique<testing::StringSource>(bytes));
  while (framer.Next(chunk)) {
    if (chunk.kind == marc::Chunk::Kind::kRecord) take(chunk.bytes);
  }
  return records;
}

// An 080 field's notation ($a, then every $x) and its other subfields.
std::pair<std::string, std::string> Split080(std::string_view data) {
  std::string notation, others(data.substr(0, 2));
  bool haveA = false;
  marc::ForEachSubfield(data.substr(2), [&](char code, std::string_view value) {
    if (code == 'a' && !haveA) {
      haveA = true;
      notation.insert(0, value);
    } else if (code == 'x') {
      notation += value;
    } else {
      others += code;
      others += value;
    }
  });
  return {notation, others};
}

// Checks the round trip; returns the number of fields that differ (the rewritten ones).
int64_t CheckRoundTrip(const std::string& name, const std::string& in, const std::string& out) {
  const std::vector<Record> before = Records(in), after = Records(out);
  EXPECT_EQ(before.size(), after.size()) << name;
  int64_t rewritten = 0;
  for (size_t r = 0; r < std::min(before.size(), after.size()); ++r) {
    EXPECT_EQ(before[r].size(), after[r].size()) << name << " record " << r;
    for (size_t f = 0; f < std::min(before[r].size(), after[r].size()); ++f) {
      const OwnedField& was = before[r][f];
      const OwnedField& is = after[r][f];
      EXPECT_EQ(was.tag, is.tag) << name;
      if (was == is) continue;
      ++rewritten;
      EXPECT_EQ(was.tag, "080") << name << " record " << r << " field " << f;
      EXPECT_EQ(Split080(was.data), Split080(is.data)) << name << " record " << r;
    }
  }
  return rewritten;
}

MarcRunSettings WritingBack(const char* charset = "") {
  MarcRunSettings settings;
  settings.marcOut = true;
  settings.charset = charset;
  return settings;
}

TEST(MarcWriter, RealRecordsComeBackWithOnlyTheirCleanFieldsRewritten) {
  const std::filesystem::path folder(UDCSPLIT_SHARED_MARC);
  if (!std::filesystem::exists(folder)) {
    GTEST_SKIP() << folder << " is missing";
  }
  int64_t rewritten = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (name == "README.md") continue;
    SCOPED_TRACE(name);
    const std::string bytes = SharedMarcFile(name);
    const bool cp1251 = name == "pymarc--1251.dat" || name == "pythonirbis--test1.iso";
    const MarcRunResult run = RunMarc(bytes, WritingBack(cp1251 ? "cp1251" : ""));
    EXPECT_EQ(CheckRoundTrip(name, bytes, run.marcOut), run.rewritten);
    if (run.rewritten == 0) {
      EXPECT_EQ(run.marcOut, bytes);
    }
    // UNIMARC 675 has no subfield for auxiliaries.
    if (name == "pythonirbis--test1.iso") {
      EXPECT_EQ(run.rewritten, 0);
    }
    rewritten += run.rewritten;
  }
  EXPECT_GT(rewritten, 0);
}

struct Case {
  const char* name;
  std::string field;  // the 080's data, "$" for the delimiter
  std::string after;  // what it holds written back
  // Why a clean split stays as it was, named in the log.
  marc::KeptReason kept = marc::KeptReason::kNone;
};

// The log's notes of clean fields kept as they were.
std::vector<std::string> KeptNotes(const MarcRunResult& run) {
  std::vector<std::string> notes;
  for (const std::string& line : run.log) {
    if (line.starts_with("A mezo nem irhato vissza bontva.")) notes.push_back(line);
  }
  return notes;
}

std::string KeptNote(int64_t line, marc::KeptReason reason) {
  return "A mezo nem irhato vissza bontva. Sor szama: " + FormatNumber(line) +
         "Oka: " + std::string(marc::TextOf(reason).log);
}

TEST(MarcWriter, OnlyCleanSplitsAreWrittenBack) {
  const std::vector<Case> cases = {
      {"a number and a form", "  $a621.3(075)", "  $a621.3$x(075)"},
      {"indicators and other subfields stay where they were", "1 $a621.3(439)\"19\"$21997",
       "1 $a621.3$x(439)$x\"19\"$21997"},
      {"a place form that changes the text is left", "  $a94(4-11)", "  $a94(4-11)"},
      {"a component for the problem-items file leaves the field", "  $a616-006(075)",
       "  $a616-006(075)"},
      {"no main-table number first", "  $a(075)", "  $a(075)"},
      {"already split", "  $a739.1$x(480)", "  $a739.1$x(480)"},
      {"a notation with a space is not given back whole", "  $a929 Kossuth", "  $a929 Kossuth"},
      {"a split that refines $a and $x", "  $a621.3$x(075)\"19\"", "  $a621.3$x(075)$x\"19\""},
      {"$x before $a, joined after it", "  $x(075)$a621.3", "  $a621.3$x(075)"},
      {"a component across $a and $x is never joined", "  $a894.541$x-1", "  $a894.541$x-1",
       marc::KeptReason::kJoinsSubfields},
      {"a cut inside a component joins two subfields", "  $a621$x.3(075)", "  $a621$x.3(075)",
       marc::KeptReason::kJoinsSubfields},
      {"a text that NFC changed",
       "  $a621.3(439)Espan\xcc\x83"
       "a",
       "  $a621.3(439)Espan\xcc\x83"
       "a",
       marc::KeptReason::kNormalized},
  };
  for (const Case& c : cases) {
    const std::string in = IsoRecord({{"001", "r1"}, {"080", c.field}, {"245", "10$aTitle"}});
    const MarcRunResult run = RunMarc(in, WritingBack());
    const std::string expected = IsoRecord({{"001", "r1"}, {"080", c.after}, {"245", "10$aTitle"}});
    EXPECT_EQ(run.marcOut, expected) << c.name;
    const bool changed = c.field != c.after;
    EXPECT_EQ(run.rewritten, changed ? 1 : 0) << c.name;
    EXPECT_EQ(run.unchanged, changed ? 0 : 1) << c.name;
    const bool kept = c.kept != marc::KeptReason::kNone;
    EXPECT_EQ(run.kept[static_cast<size_t>(c.kept)], kept ? 1 : 0) << c.name;
    EXPECT_EQ(KeptNotes(run),
              kept ? std::vector<std::string>{KeptNote(1, c.kept)} : std::vector<std::string>{})
        << c.name;
  }
}

// An 080 without its indicators is no line: the splits of the lines around it land in their own
// fields, as the line source counted them.
TEST(MarcWriter, EachSplitLandsInTheFieldOfItsLine) {
  const std::string in =
      IsoRecord({{"001", "r1"}, {"080", "  $a51(075)"}, {"080", "0"}, {"080", "  $a52(084)"}});
  const MarcRunResult run = RunMarc(in, WritingBack());
  EXPECT_EQ(testing::LoggedLines(run.log), (std::vector<std::string>{"r1 51(075)", "r1 52(084)"}));
  EXPECT_EQ(
      run.marcOut,
      IsoRecord({{"001", "r1"}, {"080", "  $a51$x(075)"}, {"080", "0"}, {"080", "  $a52$x(084)"}}));
  EXPECT_EQ(run.rewritten, 2);
}

TEST(MarcWriter, EverythingElseIsCopiedByteForByte) {
  std::string unreadable = IsoRecord({{"001", "r2"}, {"080", "  $a52(075)"}});
  unreadable[13] = '?';
  const std::string unimarc = IsoRecord({{"001", "r3"}, {"675", "  $a621.3(075)$v3"}});
  const std::string none = IsoRecord({{"001", "r4"}, {"245", "10$aTitle"}});
  const std::string in = none + unreadable + "\r\n" + unimarc;
  const MarcRunResult run = RunMarc(in, WritingBack());
  EXPECT_EQ(run.marcOut, in);
  EXPECT_EQ(run.skipped, 1);
  EXPECT_EQ(run.unchanged, 1);
}

TEST(MarcWriter, LinesBeforeTheStartLineStayAsTheyWere) {
  const std::string in = IsoRecord({{"001", "r1"}, {"080", "  $a51(075)"}}) +
                         IsoRecord({{"001", "r2"}, {"080", "  $a52(075)"}});
  MarcRunSettings settings = WritingBack();
  settings.startLine = 2;
  const MarcRunResult run = RunMarc(in, settings);
  EXPECT_EQ(run.marcOut, IsoRecord({{"001", "r1"}, {"080", "  $a51(075)"}}) +
                             IsoRecord({{"001", "r2"}, {"080", "  $a52$x(075)"}}));
}

// A run stopped anywhere (a key during a scan or between lines) writes every record back: those
// it analysed whole split, the rest as they came in.
TEST(MarcWriter, AStoppedRunStillCopiesEveryRecord) {
  std::vector<std::string> as, split;
  for (const char* n : {"51", "52", "53"}) {
    as.push_back(
        IsoRecord({{"001", std::string("r") + n}, {"080", std::string("  $a") + n + "(075)"}}));
    split.push_back(
        IsoRecord({{"001", std::string("r") + n}, {"080", std::string("  $a") + n + "$x(075)"}}));
  }
  const std::string in = as[0] + as[1] + as[2];
  const std::vector<std::string> allowed = {
      in, split[0] + as[1] + as[2], split[0] + split[1] + as[2], split[0] + split[1] + split[2]};
  std::set<std::string> seen;
  for (int64_t poll = 1; poll <= 80; ++poll) {
    MarcRunSettings settings = WritingBack();
    settings.keyAtPoll = poll;
    const MarcRunResult run = RunMarc(in, settings);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), run.marcOut), allowed.end()) << poll;
    seen.insert(run.marcOut);
  }
  EXPECT_EQ(seen.size(), allowed.size());
}

// The largest ISO 2709 record that is written back is 99,997 bytes: yaz writes none of 99,998 or
// 99,999, whose split is kept as it was for the format's limits, and says so.
TEST(MarcWriter, TheExactLimitOfARewrittenRecordDecides) {
  for (const size_t rewritten : {size_t{99996}, size_t{99997}, size_t{99998}, size_t{99999}}) {
    std::vector<std::pair<std::string, std::string>> fields = {{"001", "r1"}};
    for (int k = 0; k < 10; ++k) fields.push_back({"500", "  $a" + std::string(9000, 'x')});
    fields.push_back({"080", "  $a621.3(075)"});
    // The split adds two bytes ("$x"); one more field fills the record up to `rewritten`.
    const size_t room = rewritten - 2 - IsoRecord(fields).size() - 12 - 1;
    fields.insert(fields.begin() + 1, {"500", "  $a" + std::string(room - 4, 'y')});
    const std::string in = IsoRecord(fields);
    ASSERT_EQ(in.size() + 2, rewritten);
    const MarcRunResult run = RunMarc(in, WritingBack());
    const bool fits = rewritten <= marc::kMaxWrittenRecordLength;
    EXPECT_EQ(run.rewritten, fits ? 1 : 0) << rewritten;
    EXPECT_EQ(run.marcOut.size(), fits ? rewritten : in.size()) << rewritten;
    EXPECT_EQ(KeptNotes(run),
              fits ? std::vector<std::string>{}
                   : std::vector<std::string>{KeptNote(1, marc::KeptReason::kTooLong)})
        << rewritten;
  }
}

TEST(MarcWriter, ARecordThatWouldPassTheLimitStays) {
  std::vector<std::pair<std::string, std::string>> fields = {{"001", "r1"}};
  for (int k = 0; k < 10; ++k) fields.push_back({"500", "  $a" + std::string(9000, 'x')});
  fields.push_back({"080", "  $a621.3(075)"});
  std::string in = IsoRecord(fields);
  // Fill the record up to its largest size with one more field.
  const size_t room = marc::kMaxRecordLength - in.size() - 12 - 1;
  fields.insert(fields.begin() + 1, {"500", "  $a" + std::string(room - 4, 'y')});
  in = IsoRecord(fields);
  ASSERT_EQ(in.size(), marc::kMaxRecordLength);
  const MarcRunResult run = RunMarc(in, WritingBack());
  EXPECT_EQ(run.marcOut, in);
  EXPECT_EQ(run.rewritten, 0);
  EXPECT_EQ(run.kept[static_cast<size_t>(marc::KeptReason::kTooLong)], 1);
}

TEST(MarcWriter, MarcXmlIsWrittenBackAsMarcXml) {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<collection "
      "xmlns=\"http://www.loc.gov/MARC21/slim\">\n";
  const std::string kept =
      "<record><leader>00000nam a2200000 a 4500</leader><controlfield tag=\"001\">x1"
      "</controlfield><datafield tag=\"080\" ind1=\" \" ind2=\" \"><subfield code=\"a\">(075)"
      "</subfield></datafield></record>\n";
  const std::string split =
      "<record><leader>00000nam a2200000 a 4500</leader><controlfield tag=\"001\">x2"
      "</controlfield><datafield tag=\"080\" ind1=\" \" ind2=\" \"><subfield code=\"a\">"
      "621.3(075)</subfield></datafield></record>\n";
  const std::string in = head + kept + split + "</collection>\n";
  const MarcRunResult run = RunMarc(in, WritingBack());
  EXPECT_EQ(run.rewritten, 1);
  EXPECT_TRUE(run.marcOut.starts_with(head + kept)) << run.marcOut;
  EXPECT_TRUE(run.marcOut.ends_with("</record>\n</collection>\n")) << run.marcOut;
  EXPECT_NE(run.marcOut.find("<subfield code=\"a\">621.3</subfield>"), std::string::npos);
  EXPECT_NE(run.marcOut.find("<subfield code=\"x\">(075)</subfield>"), std::string::npos);
  EXPECT_EQ(CheckRoundTrip("xml", in, run.marcOut), 1);
}

// A MARCXML document with `records` in a collection of the MARC 21 namespace, in `encoding`.
std::string XmlDocument(std::string_view records, std::string_view encoding = "UTF-8") {
  return "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) +
         "\"?>\n<collection xmlns=\"http://www.loc.gov/MARC21/slim\">\n" + std::string(records) +
         "</collection>\n";
}

// A record of 001 `id` and one 080 whose subfield elements are `subfields`.
std::string XmlRecord(std::string_view id, std::string_view subfields) {
  return "<record><leader>00000nam a2200000 a 4500</leader><controlfield tag=\"001\">" +
         std::string(id) + "</controlfield><datafield tag=\"080\" ind1=\" \" ind2=\" \">" +
         std::string(subfields) + "</datafield></record>\n";
}

std::string Subfield(char code, std::string_view text) {
  return "<subfield code=\"" + std::string(1, code) + "\">" + std::string(text) + "</subfield>";
}

// The bytes of a MARCXML document with every 080 datafield element cut out, each leaving a mark:
// what a rewrite must leave exactly as it was. The document is ASCII-compatible.
std::string OutsideUdcFields(std::string_view document) {
  std::string rest;
  size_t copied = 0;
  for (size_t at = document.find('<'); at != std::string_view::npos;
       at = document.find('<', at + 1)) {
    const size_t nameEnd = document.find_first_of(" \t\r\n>/", at + 1);
    if (nameEnd == std::string_view::npos) break;
    const std::string_view name = document.substr(at + 1, nameEnd - at - 1);
    if (!name.ends_with("datafield") || (name.size() > 9 && name[name.size() - 10] != ':')) {
      continue;
    }
    const size_t tagEnd = document.find('>', nameEnd);
    const std::string_view tag = document.substr(at, tagEnd - at);
    if (tag.find("tag=\"080\"") == std::string_view::npos &&
        tag.find("tag='080'") == std::string_view::npos) {
      continue;
    }
    const std::string close = "</" + std::string(name) + ">";
    const size_t end = document.find(close, tagEnd);
    if (end == std::string_view::npos) break;
    rest.append(document.substr(copied, at - copied));
    rest += "<080/>";
    copied = end + close.size();
    at = copied - 1;
  }
  rest.append(document.substr(copied));
  return rest;
}

// A MARCXML record stays the record it was: only its rewritten 080 datafield elements change,
// each written with the prefix, namespace, quoting, indentation and encoding of the one it
// replaces, a character that the encoding lacks as a character reference.
TEST(MarcWriter, MarcXmlIsWrittenBackInItsOwnBytes) {
  struct XmlCase {
    const char* name;
    std::string in, out;
    int64_t rewritten;
  };
  const std::string slim = "http://www.loc.gov/MARC21/slim";
  const std::string plain = XmlRecord("n1", Subfield('a', "621.3") + Subfield('x', "(075)\"19\""));
  const std::string plainSplit =
      XmlRecord("n1", Subfield('a', "621.3") + Subfield('x', "(075)") + Subfield('x', "\"19\""));
  const std::vector<XmlCase> cases = {
      {"a prefix, a schema location, comments, indentation, quotes, attribute order and a blank "
       "leader/09",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- export -->\n<marc:collection "
       "xmlns:marc=\"" +
           slim +
           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"" +
           slim +
           " http://www.loc.gov/standards/marcxml/schema/"
           "MARC21slim.xsd\">\n  <marc:record>\n    <marc:leader>01234nam  2200289 a 4500"
           "</marc:leader>\n    <marc:controlfield tag=\"001\">p1</marc:controlfield>\n    "
           "<marc:datafield ind2=\" \" tag=\"080\" ind1=\"1\">\n      <marc:subfield code='a'>"
           "621.3(075)\"19\"</marc:subfield>\n      <!-- checked -->\n      <marc:subfield "
           "code=\"2\">"
           "MRF</marc:subfield>\n    </marc:datafield>\n  </marc:record>\n</marc:collection>\n",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- export -->\n<marc:collection "
       "xmlns:marc=\"" +
           slim +
           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"" +
           slim +
           " http://www.loc.gov/standards/marcxml/schema/"
           "MARC21slim.xsd\">\n  <marc:record>\n    <marc:leader>01234nam  2200289 a 4500"
           "</marc:leader>\n    <marc:controlfield tag=\"001\">p1</marc:controlfield>\n    "
           "<marc:datafield ind2=\" \" tag=\"080\" ind1=\"1\">\n      <marc:subfield code='a'>621.3"
           "</marc:subfield>\n      <marc:subfield code='x'>(075)</marc:subfield>\n      "
           "<marc:subfield code='x'>\"19\"</marc:subfield>\n      <!-- checked -->\n      "
           "<marc:subfield code=\"2\">MRF</marc:subfield>\n    </marc:datafield>\n  "
           "</marc:record>\n"
           "</marc:collection>\n",
       1},
      {"no namespace; the old $x gives way to the new ones",
       "<collection>" + plain + "</collection>", "<collection>" + plainSplit + "</collection>", 1},
      {"the default namespace, a field that would join $a and $x left as it was",
       XmlDocument(plain + XmlRecord("j1", Subfield('a', "894.541") + Subfield('x', "-1"))),
       XmlDocument(plainSplit + XmlRecord("j1", Subfield('a', "894.541") + Subfield('x', "-1"))),
       1},
      {"CDATA in 001 and in $a",
       XmlDocument(XmlRecord("<![CDATA[c1]]>", Subfield('a', "<![CDATA[621.3]]>(075)"))),
       XmlDocument(XmlRecord("<![CDATA[c1]]>", Subfield('a', "621.3") + Subfield('x', "(075)"))),
       1},
      {"a comment inside the $a it replaces stays in the subfield where it stood",
       XmlDocument(XmlRecord("k1", Subfield('a', "913<!-- checked -->(437)"))),
       XmlDocument(XmlRecord("k1", Subfield('a', "913<!-- checked -->") + Subfield('x', "(437)"))),
       1},
      {"a comment beside an element inside $a: the field stays as it was",
       XmlDocument(XmlRecord("k4", Subfield('a', "913<b/><!--c-->(437)"))),
       XmlDocument(XmlRecord("k4", Subfield('a', "913<b/><!--c-->(437)"))), 0},
      {"a comment inside $a in UTF-16",
       testing::Utf16(XmlDocument(XmlRecord("k3", Subfield('a',
                                                           "913<!--c-->(437)Pet\xc5\x91"
                                                           "fi")),
                                  "UTF-16")),
       testing::Utf16(
           XmlDocument(XmlRecord("k3", Subfield('a', "913<!--c-->") + Subfield('x', "(437)") +
                                           Subfield('x',
                                                    "Pet\xc5\x91"
                                                    "fi")),
                       "UTF-16")),
       1},
      {"comments and an instruction inside components, at the start of an $x, and in $2",
       XmlDocument(XmlRecord("k2", Subfield('a', "62<?pi x?>1.3") +
                                       Subfield('x', "<!--a-->(075)\"1<!--b-->9\"") +
                                       Subfield('2', "M<!--c-->RF"))),
       XmlDocument(XmlRecord("k2", Subfield('a', "62<?pi x?>1.3") + Subfield('x', "<!--a-->(075)") +
                                       Subfield('x', "\"1<!--b-->9\"") +
                                       Subfield('2', "M<!--c-->RF"))),
       1},
      {"ISO-8859-1: its own bytes, and a reference for what it lacks",
       XmlDocument(XmlRecord("l1", Subfield('a',
                                            "621.3(439)Espa\xf1"
                                            "a")) +
                       XmlRecord("l2", Subfield('a', "621.3(075)Pet&#x151;fi")),
                   "ISO-8859-1"),
       XmlDocument(XmlRecord("l1", Subfield('a', "621.3") + Subfield('x', "(439)") +
                                       Subfield('x',
                                                "Espa\xf1"
                                                "a")) +
                       XmlRecord("l2", Subfield('a', "621.3") + Subfield('x', "(075)") +
                                           Subfield('x', "Pet&#x151;fi")),
                   "ISO-8859-1"),
       2},
      {"windows-1250: its own bytes, and a reference for what it lacks",
       XmlDocument(XmlRecord("w1", Subfield('a',
                                            "621.3(075)Pet\xf5"
                                            "fi")) +
                       XmlRecord("w2", Subfield('a', "621.3(439)Espa&#241;a")),
                   "windows-1250"),
       XmlDocument(XmlRecord("w1", Subfield('a', "621.3") + Subfield('x', "(075)") +
                                       Subfield('x',
                                                "Pet\xf5"
                                                "fi")) +
                       XmlRecord("w2", Subfield('a', "621.3") + Subfield('x', "(439)") +
                                           Subfield('x', "Espa&#xF1;a")),
                   "windows-1250"),
       2},
      {"UTF-16",
       testing::Utf16(XmlDocument(plain + XmlRecord("u1", Subfield('a',
                                                                   "621.3(439)Pet\xc5\x91"
                                                                   "fi")),
                                  "UTF-16")),
       testing::Utf16(XmlDocument(
           plainSplit + XmlRecord("u1", Subfield('a', "621.3") + Subfield('x', "(439)") +
                                            Subfield('x',
                                                     "Pet\xc5\x91"
                                                     "fi")),
           "UTF-16")),
       2},
  };
  for (const XmlCase& c : cases) {
    const MarcRunResult run = RunMarc(c.in, WritingBack());
    EXPECT_TRUE(run.marcOut == c.out) << c.name << ":\n" << run.marcOut;
    EXPECT_EQ(run.rewritten, c.rewritten) << c.name;
    EXPECT_EQ(CheckRoundTrip(c.name, c.in, run.marcOut), c.rewritten);
    // Four threads write the same records back, and the same log with its notes.
    MarcRunSettings four = WritingBack();
    four.jobs = 4;
    const MarcRunResult parallel = RunMarc(c.in, four);
    EXPECT_TRUE(parallel.marcOut == run.marcOut) << c.name;
    EXPECT_EQ(parallel.log, run.log) << c.name;
  }
}

// The real MARCXML documents written back: byte for byte their input outside the rewritten
// datafield elements, the Finnish records' $x refined where the analysis splits them further.
TEST(MarcWriter, RealMarcXmlChangesOnlyInItsRewrittenFields) {
  const std::filesystem::path folder(UDCSPLIT_SHARED_MARC);
  if (!std::filesystem::exists(folder)) {
    GTEST_SKIP() << folder << " is missing";
  }
  int64_t rewritten = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (!name.ends_with(".xml")) continue;
    SCOPED_TRACE(name);
    const std::string in = SharedMarcFile(name);
    const MarcRunResult run = RunMarc(in, WritingBack());
    EXPECT_TRUE(OutsideUdcFields(run.marcOut) == OutsideUdcFields(in));
    EXPECT_EQ(CheckRoundTrip(name, in, run.marcOut), run.rewritten);
    rewritten += run.rewritten;
  }
  EXPECT_GT(rewritten, 0);
}

// The three files are the same with and without the records written back and the table.
TEST(MarcWriter, TheThreeFilesStayAsTheyWere) {
  const std::string bytes = SharedMarcFile("marc4j--pride-and-prejudice-fixed.mrc");
  if (bytes.empty()) return;
  const MarcRunResult plain = RunMarc(bytes);
  MarcRunSettings both = WritingBack();
  both.table = true;
  const MarcRunResult with = RunMarc(bytes, both);
  EXPECT_EQ(plain.ok, with.ok);
  EXPECT_EQ(plain.problems, with.problems);
  EXPECT_EQ(plain.log, with.log);
  EXPECT_FALSE(with.table.empty());
}

}  // namespace
}  // namespace udcsplit
