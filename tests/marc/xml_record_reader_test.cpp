// The streaming MARCXML reader over small documents of every shape the catalogues send: what
// records it reads (001 and UDC notation), which chunks it skips and why, and that the chunks
// always give the document back byte for byte at their offsets, however the bytes arrive.
#include "marc/xml_record_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "marc/iso2709.h"
#include "marc/xml_record_iso.h"
#include "marc/yaz_library.h"
#include "support/marc_run.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

using marc::Chunk;
using Lines = std::vector<std::string>;

constexpr const char* kSlim = "http://www.loc.gov/MARC21/slim";

// "001 notation" of an ISO 2709 record: the notation is 080 $a then every $x.
std::string Summary(std::string_view iso) {
  std::vector<marc::Field> fields;
  if (marc::ReadLayout(iso, fields) != marc::RecordFault::kNone) return "unreadable ISO 2709";
  std::string id, notation;
  for (const marc::Field& field : fields) {
    if (field.tag == "001") id = field.data;
    if (field.tag != "080" || field.data.size() < 2) continue;
    marc::ForEachSubfield(field.data.substr(2), [&](char code, std::string_view value) {
      if (code == 'a' || code == 'x') notation += value;
    });
  }
  return id + " " + notation;
}

struct Read {
  Lines records;  // "001 notation" per record, "skipped: why" per skipped record
  std::string joined;
  bool offsetsExact = true;
  std::vector<uint64_t> skippedAt;
};

Read ReadAll(const std::string& document, size_t piece) {
  marc::XmlRecordReader reader(std::make_unique<testing::StringSource>(document, piece));
  Read read;
  Chunk chunk;
  while (reader.Next(chunk)) {
    read.offsetsExact = read.offsetsExact && chunk.offset == read.joined.size();
    read.joined.append(chunk.bytes);
    if (chunk.kind == Chunk::Kind::kRecord) read.records.push_back(Summary(reader.Iso()));
    if (chunk.kind == Chunk::Kind::kSkipped) {
      read.records.push_back("skipped: " + std::string(marc::FaultText(chunk.fault)));
      read.skippedAt.push_back(chunk.offset);
    }
  }
  return read;
}

std::string Leader(std::string_view rest = "") {
  return "<leader>00000nam a2200000 a 4500</leader>" + std::string(rest);
}

// A record of the MARC 21 slim schema under `prefix` ("marc:" or ""), with `declare` inside its
// start tag.
std::string Record(std::string_view id, std::string_view notation, std::string_view prefix = "",
                   std::string_view declare = "") {
  const std::string p(prefix);
  return "<" + p + "record" + std::string(declare) + "><" + p +
         "leader>00000nam a2200000 a 4500</" + p + "leader><" + p + "controlfield tag=\"001\">" +
         std::string(id) + "</" + p + "controlfield><" + p +
         "datafield tag=\"080\" ind1=\" \" ind2=\" \"><" + p + "subfield code=\"a\">" +
         std::string(notation) + "</" + p + "subfield></" + p + "datafield></" + p + "record>\n";
}

std::string Collection(std::string_view records, std::string_view declaration = "UTF-8") {
  return "<?xml version=\"1.0\" encoding=\"" + std::string(declaration) +
         "\"?>\n<collection xmlns=\"" + kSlim + "\">\n" + std::string(records) + "</collection>\n";
}

// An OAI-PMH response of three records; `header` and `metadata` are the attributes of every
// header and metadata element.
std::string Oai(std::string_view header, std::string_view metadata, std::string_view declare) {
  std::string doc =
      "<?xml version=\"1.0\"?>\n<OAI-PMH xmlns=\"http://www.openarchives.org/OAI/2.0/\">"
      "<ListRecords>\n";
  for (const char* id : {"o1", "o2", "o3"}) {
    doc += "<record><header" + std::string(header) + "><identifier>oai:" + id +
           "</identifier></header><metadata" + std::string(metadata) + ">" +
           Record(id, "37", "marc:", declare) + "</metadata></record>\n";
  }
  return doc + "</ListRecords></OAI-PMH>\n";
}

// UTF-16 of UTF-8 text of the Basic Multilingual Plane, with its mark.
std::string Utf16(std::string_view utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<uint8_t>(utf8[i]);
    uint32_t unit = c;
    size_t length = 1;
    if (c >= 0xE0) {
      unit = ((c & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
      length = 3;
    } else if (c >= 0xC0) {
      unit = ((c & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
      length = 2;
    }
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
    i += length;
  }
  return out;
}

struct Case {
  const char* name;
  std::string document;
  Lines records;
};

std::vector<Case> Cases() {
  const std::string utf16 = Collection(
      Record("u1", "929 Hermanov\xc3\xa1") + Record("u2", "94(439)\"\xe2\x80\x93\"") /* en dash */,
      "UTF-16");
  return {
      {"a prefix declared on every header, and on every record",
       Oai(" xmlns:marc=\"" + std::string(kSlim) + "\"", "",
           " xmlns:marc=\"" + std::string(kSlim) + "\""),
       {"o1 37", "o2 37", "o3 37"}},
      {"a prefix declared on every metadata element",
       Oai("", " xmlns:marc=\"" + std::string(kSlim) + "\"", ""),
       {"o1 37", "o2 37", "o3 37"}},
      {"the default namespace",
       Collection(Record("d1", "51") + Record("d2", "52")),
       {"d1 51", "d2 52"}},
      {"no namespace at all",
       "<collection>" + Record("n1", "51") + "<!-- a comment --><?pi x?>" + Record("n2", "52") +
           "</collection>",
       {"n1 51", "n2 52"}},
      {"MARCXchange under a prefix",
       "<mx:collection xmlns:mx=\"info:lc/xmlns/marcxchange-v2\">" + Record("m1", "51", "mx:") +
           "</mx:collection>",
       {"m1 51"}},
      {"a record of another namespace is no MARC record",
       "<c xmlns:x=\"urn:other\">" + Record("z1", "51", "x:") + "</c>",
       {}},
      {"a prefix bound again inside, and the outer binding back after it",
       "<c xmlns:m=\"urn:other\"><inner xmlns:m=\"" + std::string(kSlim) + "\">" +
           Record("p1", "51", "m:") + "</inner>" + Record("p2", "52", "m:") + "</c>",
       {"p1 51"}},
      {"CDATA in 001 and in $a",
       Collection(Record("<![CDATA[c1]]>", "<![CDATA[621.3]]>(075)")),
       {"c1 621.3(075)"}},
      {"character references", Collection(Record("&#x63;2", "&#40;075&#x29;&amp;")), {"c2 (075)&"}},
      {"markup inside comments and CDATA is no record boundary",
       Collection("<!-- <record> -->" + Record("k1", "51<!-- </record> -->") +
                  "<![CDATA[<record><leader>]]>" + Record("k2", "52")),
       {"k1 51", "k2 52"}},
      {"UTF-16 LE with its mark",
       Utf16(utf16, false),
       {"u1 929 Hermanov\xc3\xa1", "u2 94(439)\"\xe2\x80\x93\""}},
      {"UTF-16 BE with its mark",
       Utf16(utf16, true),
       {"u1 929 Hermanov\xc3\xa1", "u2 94(439)\"\xe2\x80\x93\""}},
      {"ISO-8859-1 by its declaration",
       Collection(Record("l1", "929 Hermanov\xe1") + Record("l2", "51\xe1"), "ISO-8859-1"),
       {"l1 929 Hermanov\xc3\xa1", "l2 51\xc3\xa1"}},
      {"windows-1250 by its declaration",
       Collection(Record("w1",
                         "929 \x8a"
                         "afa\xf8\xedk") +
                      Record("w2", "51\xe1"),
                  "windows-1250"),
       {"w1 929 \xc5\xa0"
        "afa\xc5\x99\xc3\xadk",
        "w2 51\xc3\xa1"}},
      {"a broken record loses only itself",
       Collection(Record("b1", "51") + "<record>" +
                  Leader("<controlfield tag=\"001\">b2</controlfield><datafield "
                         "tag=\"080\" ind1=\" \" ind2=\" \"><subfield code=\"a\">52"
                         "</datafield></record>\n") +
                  Record("b3", "53")),
       {"b1 51", "skipped: hibas XML", "b3 53"}},
      {"a record without its end tag, before the next",
       Collection("<record>" + Leader() + Record("e2", "52")),
       {"skipped: hibas XML", "e2 52"}},
      {"a document cut in a record's end tag",
       Collection(Record("t1", "51"))
           .substr(0, Collection(Record("t1", "51")).find("</record>") + 8),
       {"skipped: a fajl a rekord kozepen er veget"}},
      {"a document cut after a record",
       Collection(Record("t2", "51"))
           .substr(0, Collection(Record("t2", "51")).find("</collection")),
       {"t2 51"}},
      {"a byte that windows-1250 does not have",
       Collection(Record("w3", "51\x98") + Record("w4", "52"), "windows-1250"),
       {"skipped: hibas XML", "w4 52"}},
      {"an entity other than the predefined ones is never read without its text",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE collection [<!ENTITY x \"51\">]>\n<collection>" +
           Record("y1", "&x;") + Record("y2", "52") + "</collection>",
       {"skipped: hibas XML", "y2 52"}},
      {"an external entity is never loaded",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE collection [<!ENTITY x SYSTEM \"/etc/hostname\">]>"
       "<collection>" +
           Record("y3", "&x;") + "</collection>",
       {"skipped: hibas XML"}},
  };
}

TEST(XmlRecordReader, ReadsTheRecordsOfEveryShapeOfDocument) {
  ::testing::internal::CaptureStderr();
  for (const Case& c : Cases()) {
    for (const size_t piece : {size_t{1} << 20, size_t{7}}) {
      SCOPED_TRACE(std::string(c.name) + ", read " + std::to_string(piece) + " bytes at a time");
      const Read read = ReadAll(c.document, piece);
      EXPECT_EQ(read.records, c.records);
      EXPECT_TRUE(read.joined == c.document) << "the chunks differ from the document";
      EXPECT_TRUE(read.offsetsExact);
    }
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "libxml2 wrote to standard error";
}

TEST(XmlRecordReader, ASkippedRecordStandsAtItsOwnOffset) {
  const std::string broken = "<record>" + Leader("<controlfield tag=\"001\">b2</controlfield>") +
                             "<datafield tag=\"080\"></record>\n";
  for (const bool wide : {false, true}) {
    const std::string utf8 =
        Collection(Record("b1", "51") + broken + Record("b3", "53"), wide ? "UTF-16" : "UTF-8");
    const std::string document = wide ? Utf16(utf8, false) : utf8;
    const size_t at = wide ? 2 + 2 * utf8.find(broken) : utf8.find(broken);
    EXPECT_EQ(ReadAll(document, 1 << 20).skippedAt, std::vector<uint64_t>{at}) << wide;
  }
}

// The reader holds one record at a time: a long document of records, and one long run of text
// between two records, come out in pieces of bounded size.
TEST(XmlRecordReader, HoldsOneRecordAtATime) {
  std::string records;
  for (int k = 0; k < 2000; ++k) records += Record("r" + std::to_string(k), "51");
  const std::string filler(3 << 20, ' ');
  const std::string document = Collection(Record("first", "51") + filler + records);
  marc::XmlRecordReader reader(std::make_unique<testing::StringSource>(document, 4096));
  Chunk chunk;
  size_t read = 0, largest = 0;
  while (reader.Next(chunk)) {
    largest = std::max(largest, chunk.bytes.size());
    if (chunk.kind == Chunk::Kind::kRecord) ++read;
  }
  EXPECT_EQ(read, 2001u);
  EXPECT_LE(largest, size_t{64} << 10);
}

TEST(XmlRecordReader, ARecordPastTheLimitIsSkippedAndItsTailKept) {
  const std::string huge =
      "<record>" + Leader("<controlfield tag=\"001\">h1</controlfield><!--" +
                          std::string(marc::kMaxXmlRecordBytes, 'x') + "--></record>");
  const std::string document = Collection(huge + Record("h2", "52"));
  const Read read = ReadAll(document, 1 << 16);
  EXPECT_EQ(read.records, (Lines{"skipped: 99999 bajtnal hosszabb rekord", "h2 52"}));
  EXPECT_TRUE(read.joined == document);
  EXPECT_TRUE(read.offsetsExact);
}

TEST(XmlRecordReader, EveryCutOfADocumentGivesItsBytesBack) {
  const std::string document =
      Oai(" xmlns:marc=\"" + std::string(kSlim) + "\"", "", "") + Collection(Record("a", "1"));
  for (size_t length = 0; length <= document.size(); ++length) {
    const std::string cut = document.substr(0, length);
    const Read read = ReadAll(cut, 1 << 20);
    ASSERT_TRUE(read.joined == cut) << length;
    ASSERT_TRUE(read.offsetsExact) << length;
  }
}

// Every MARC record element of `document`, parsed whole by libxml2's tree parser, in ISO 2709: what
// the streaming reader must give for a document that is whole and well-formed.
std::vector<std::string> WholeDocumentRecords(const std::string& document) {
  const marc::YazLibrary& x = marc::LoadedYaz();
  xmlDoc* doc = x.xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr,
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR);
  std::vector<std::string> records;
  if (doc == nullptr) return records;
  yaz_marc_t mt = x.yaz_marc_create();
  const auto isMarcChild = [](const xmlNode* node) {
    for (; node != nullptr && node->type != XML_ELEMENT_NODE; node = node->next) {
    }
    if (node == nullptr) return false;
    const std::string_view name = reinterpret_cast<const char*>(node->name);
    return name == "leader" || name == "controlfield" || name == "datafield";
  };
  std::vector<xmlNode*> stack = {x.xmlDocGetRootElement(doc)};
  while (!stack.empty()) {
    xmlNode* node = stack.back();
    stack.pop_back();
    if (node == nullptr) continue;
    if (node->next != nullptr) stack.push_back(node->next);
    if (node->type != XML_ELEMENT_NODE) continue;
    if (std::string_view(reinterpret_cast<const char*>(node->name)) == "record" &&
        isMarcChild(node->children)) {
      std::string iso;
      if (marc::RecordElementToIso(node, mt, iso) == marc::RecordFault::kNone) {
        records.push_back(iso);
      }
      continue;
    }
    stack.push_back(node->children);
  }
  x.yaz_marc_destroy(mt);
  x.xmlFreeDoc(doc);
  return records;
}

// The real MARCXML files of the shared folder give the records that a parse of the whole
// document gives.
TEST(XmlRecordReader, SharedFilesGiveTheRecordsOfTheWholeDocument) {
  const std::filesystem::path folder(UDCSPLIT_SHARED_MARC);
  if (!std::filesystem::exists(folder)) {
    GTEST_SKIP() << folder << " is missing";
  }
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (!name.ends_with(".xml")) continue;
    SCOPED_TRACE(name);
    ++files;
    const std::string document = testing::SharedMarcFile(name);
    const std::vector<std::string> whole = WholeDocumentRecords(document);
    std::vector<std::string> streamed;
    marc::XmlRecordReader reader(std::make_unique<testing::StringSource>(document, 4096));
    Chunk chunk;
    while (reader.Next(chunk)) {
      EXPECT_NE(chunk.kind, Chunk::Kind::kSkipped) << chunk.offset;
      if (chunk.kind == Chunk::Kind::kRecord) streamed.push_back(reader.Iso());
    }
    EXPECT_FALSE(streamed.empty());
    EXPECT_TRUE(streamed == whole);
  }
  EXPECT_EQ(files, 4u);
}

}  // namespace
}  // namespace udcsplit
