// Small MARCXML documents of every shape the catalogues send, made by hand, each with what
// reading it gives: one table of cases for the reader, the run's lines and the built binary.
#ifndef UDCSPLIT_TESTS_SUPPORT_MARC_XML_H_
#define UDCSPLIT_TESTS_SUPPORT_MARC_XML_H_

#include <string>
#include <string_view>
#include <vector>

namespace udcsplit::testing {

inline constexpr const char* kMarcSlim = "http://www.loc.gov/MARC21/slim";

// A leader element, then `rest`.
std::string MarcXmlLeader(std::string_view rest = "");
// A record of the MARC 21 slim schema under `prefix` ("marc:" or ""), with `declare` inside its
// start tag: a leader, 001 `id` and an 080 whose $a is `notation` (markup allowed).
std::string MarcXmlRecord(std::string_view id, std::string_view notation,
                          std::string_view prefix = "", std::string_view declare = "");
// An XML declaration naming `encoding`, and `records` in a collection of the slim namespace.
std::string MarcXmlCollection(std::string_view records, std::string_view encoding = "UTF-8");
// An OAI-PMH response of three records, o1 to o3, each "37" under the prefix "marc:" with
// `declare` on its record element; `header` and `metadata` are the attributes of every header
// and metadata element.
std::string OaiResponse(std::string_view header, std::string_view metadata,
                        std::string_view declare);
// UTF-16 of UTF-8 text of the Basic Multilingual Plane, with its mark.
std::string Utf16(std::string_view utf8, bool bigEndian = false);

struct XmlCase {
  const char* name;
  std::string document;
  // In document order: "id notation" of every record read ($a, then every $x), which is also
  // the line the run reads from it, and "skipped: " with the log's reason for every record
  // skipped.
  std::vector<std::string> records;
};

// Prefixes declared on headers, on metadata and on records, the default namespace and none,
// MARCXchange, CDATA, character references, UTF-16, ISO-8859-1 and windows-1250, broken records,
// a document cut at "</record", entities.
std::vector<XmlCase> XmlCases();

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_MARC_XML_H_
