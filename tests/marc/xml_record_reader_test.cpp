// The streaming MARCXML reader over small documents of every shape the catalogues send: what
// records it reads (001 and UDC notation), which chunks it skips and why, and that the chunks
// always give the document back byte for byte at their offsets, however the bytes arrive.
#include "marc/xml_record_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "marc/iso2709.h"
#include "marc/yaz_library.h"
#include "support/marc_run.h"
#include "support/marc_xml.h"
#include "support/memory_files.h"
#include "yaz_marcxml.h"

namespace udcsplit {
namespace {

using marc::Chunk;
using Lines = std::vector<std::string>;

using testing::kMarcSlim;
using testing::MarcXmlCollection;
using testing::MarcXmlLeader;
using testing::MarcXmlRecord;
using testing::OaiResponse;
using testing::Utf16;

// "001 notation" of a record's fields: the notation is 080 $a then every $x.
std::string Summary(const std::vector<marc::Field>& fields) {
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

// What one pass over a document gave. Chunks of every kind go into joined, while records lists
// only the read and the skipped ones, in document order.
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
    if (chunk.kind == Chunk::Kind::kRecord) read.records.push_back(Summary(reader.Fields().fields));
    if (chunk.kind == Chunk::Kind::kSkipped) {
      read.records.push_back("skipped: " + std::string(marc::FaultText(chunk.fault)));
      read.skippedAt.push_back(chunk.offset);
    }
  }
  return read;
}

// Standard error is captured across all the cases, because libxml2 prints parse errors there by
// default. Pieces of 7 bytes cut tags and names between reads, and being odd they would also split
// two-byte characters; 1 MiB hands over a small document at once.
TEST(XmlRecordReader, ReadsTheRecordsOfEveryShapeOfDocument) {
  ::testing::internal::CaptureStderr();
  for (const testing::XmlCase& c : testing::XmlCases()) {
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
  // The datafield is still open when </record> comes, so this record is not well-formed, while its
  // neighbours b1 and b3 are. Exactly one skipped offset is expected, so the damage must not
  // spread to b3.
  const std::string broken = "<record>" +
                             MarcXmlLeader("<controlfield tag=\"001\">b2</controlfield>") +
                             "<datafield tag=\"080\"></record>\n";
  for (const bool wide : {false, true}) {
    const std::string utf8 = MarcXmlCollection(
        MarcXmlRecord("b1", "51") + broken + MarcXmlRecord("b3", "53"), wide ? "UTF-16" : "UTF-8");
    const std::string document = wide ? Utf16(utf8, false) : utf8;
    // In UTF-16 a two-byte mark precedes the text and each character takes two bytes, so a record
    // at index 100 of the UTF-8 text starts at byte 202. This holds as long as everything before
    // the record is ASCII.
    const size_t at = wide ? 2 + 2 * utf8.find(broken) : utf8.find(broken);
    EXPECT_EQ(ReadAll(document, 1 << 20).skippedAt, std::vector<uint64_t>{at}) << wide;
  }
}

// The reader holds one record at a time: a long document of records, and one long run of text
// between two records, come out in pieces of bounded size.
TEST(XmlRecordReader, HoldsOneRecordAtATime) {
  std::string records;
  for (int k = 0; k < 2000; ++k) records += MarcXmlRecord("r" + std::to_string(k), "51");
  // 3 MiB of blanks against a largest chunk of 64 KiB: the filler has to come out in at least 48
  // chunks. The 2000 numbered records and "first" make the 2001 expected below.
  const std::string filler(3 << 20, ' ');
  const std::string document = MarcXmlCollection(MarcXmlRecord("first", "51") + filler + records);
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
      "<record>" + MarcXmlLeader("<controlfield tag=\"001\">h1</controlfield><!--" +
                                 std::string(marc::kMaxXmlRecordBytes, 'x') + "--></record>");
  const std::string document = MarcXmlCollection(huge + MarcXmlRecord("h2", "52"));
  const Read read = ReadAll(document, 1 << 16);
  EXPECT_EQ(read.records, (Lines{"skipped: 4 MiB-nal hosszabb rekordelem", "h2 52"}));
  EXPECT_TRUE(read.joined == document);
  EXPECT_TRUE(read.offsetsExact);
}

TEST(XmlRecordReader, EveryCutOfADocumentGivesItsBytesBack) {
  const std::string document =
      OaiResponse(" xmlns:marc=\"" + std::string(kMarcSlim) + "\"", "", "") +
      MarcXmlCollection(MarcXmlRecord("a", "1"));
  // Runs from the empty document to the whole one, both included. Only bytes and offsets are
  // checked, since the records found depend on the cut.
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
      if (testing::RecordElementToIso(node, mt, iso) == marc::RecordFault::kNone) {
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

// A record's fields as text: tag, then data.
using FieldList = std::vector<std::pair<std::string, std::string>>;
FieldList Listed(const std::vector<marc::Field>& fields) {
  FieldList listed;
  for (const marc::Field& f : fields) listed.emplace_back(f.tag, f.data);
  return listed;
}

// The real MARCXML files of the shared folder give the records, field by field, that yaz reads
// from a parse of the whole document.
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
    std::vector<FieldList> whole, streamed;
    for (const std::string& iso : WholeDocumentRecords(document)) {
      std::vector<marc::Field> fields;
      ASSERT_EQ(marc::ReadLayout(iso, fields), marc::RecordFault::kNone);
      whole.push_back(Listed(fields));
    }
    marc::XmlRecordReader reader(std::make_unique<testing::StringSource>(document, 4096));
    Chunk chunk;
    while (reader.Next(chunk)) {
      EXPECT_NE(chunk.kind, Chunk::Kind::kSkipped) << chunk.offset;
      if (chunk.kind == Chunk::Kind::kRecord) streamed.push_back(Listed(reader.Fields().fields));
    }
    EXPECT_FALSE(streamed.empty());
    EXPECT_TRUE(streamed == whole);
  }
  EXPECT_EQ(files, 4u);
}

}  // namespace
}  // namespace udcsplit
