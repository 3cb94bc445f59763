// One record through libxml2's streaming reader, expanded to a tree, its fields read from it.
#include "marc/xml_record_parser.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/run_error.h"
#include "marc/xml_record_fields.h"
#include "marc/yaz_library.h"

namespace udcsplit::marc {
namespace {

constexpr std::string_view kRecordNamespaces[] = {
    "",
    "http://www.loc.gov/MARC21/slim",
    "info:lc/xmlns/marcxchange-v1",
    "info:lc/xmlns/marcxchange-v2",
};

// Never the network, never an external entity or DTD; CDATA as text, which yaz reads; libxml2's
// own limits on entities and depth stay in force.
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// True when an entity other than the predefined ones stands in the element's content: libxml2
// does not expand it (no external one is ever loaded), and yaz would read the text without it.
bool HoldsEntityReference(const xmlNode* element) {
  const xmlNode* node = element->children;
  while (node != nullptr) {
    if (node->type == XML_ENTITY_REF_NODE) return true;
    if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
      node = node->children;
      continue;
    }
    while (node != element && node->next == nullptr) node = node->parent;
    if (node == element) return false;
    node = node->next;
  }
  return false;
}

void IgnoreError(void* /*context*/, xmlError* /*error*/) {}
void IgnoreMessage(void* /*context*/, const char* /*format*/, ...) {}

}  // namespace

bool IsRecordNamespace(std::string_view uri) {
  return std::find(std::begin(kRecordNamespaces), std::end(kRecordNamespaces), uri) !=
         std::end(kRecordNamespaces);
}

XmlRecordParser::~XmlRecordParser() {
  if (reader_ != nullptr) LoadedYaz().xmlFreeTextReader(static_cast<xmlTextReaderPtr>(reader_));
}

int XmlRecordParser::FeedRead(void* context, char* buffer, int length) {
  auto* feed = static_cast<Feed*>(context);
  size_t given = 0;
  while (given < static_cast<size_t>(length) && feed->part < std::size(feed->parts)) {
    const std::string_view part = feed->parts[feed->part];
    const size_t n = std::min(part.size() - feed->at, static_cast<size_t>(length) - given);
    std::memcpy(buffer + given, part.data() + feed->at, n);
    given += n;
    feed->at += n;
    if (feed->at == part.size()) {
      ++feed->part;
      feed->at = 0;
    }
  }
  return static_cast<int>(given);
}

bool XmlRecordParser::SetUp(UnicodeForm form) {
  const YazLibrary& x = LoadedYaz();
  // A reader set up again after a UTF-16 document no longer decodes the next one
  // (libxml2 2.9): there every record has a reader of its own.
  if (reader_ != nullptr && CodeUnitWidth(form) > 1) {
    x.xmlFreeTextReader(static_cast<xmlTextReaderPtr>(reader_));
    reader_ = nullptr;
  }
  if (reader_ == nullptr) {
    // A byte that the document's encoding does not convert is told to no parser, but written to
    // standard error unless this is set; the record is skipped all the same.
    x.xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
    reader_ = x.xmlReaderForIO(FeedRead, nullptr, &feed_, nullptr, nullptr, kParseOptions);
    if (reader_ == nullptr) throw RunError(kErrorOutOfMemory);
  } else if (x.xmlReaderNewIO(static_cast<xmlTextReaderPtr>(reader_), FeedRead, nullptr, &feed_,
                              nullptr, nullptr, kParseOptions) != 0) {
    return false;
  }
  x.xmlTextReaderSetStructuredErrorHandler(static_cast<xmlTextReaderPtr>(reader_), IgnoreError,
                                           nullptr);
  return true;
}

RecordFault XmlRecordParser::Parse(std::string_view prefix, std::string_view record,
                                   std::string_view suffix, UnicodeForm form, XmlFields& fields) {
  // libxml2 2.9 reads no UTF-32 document, with a mark or without.
  if (CodeUnitWidth(form) == 4) return RecordFault::kBrokenXml;
  const YazLibrary& x = LoadedYaz();
  feed_ = Feed{{prefix, record, suffix}};
  if (!SetUp(form)) return RecordFault::kBrokenXml;
  auto* reader = static_cast<xmlTextReaderPtr>(reader_);
  int read;
  while ((read = x.xmlTextReaderRead(reader)) == 1) {
    if (x.xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT &&
        x.xmlTextReaderDepth(reader) == 1) {
      break;
    }
  }
  if (read != 1) return RecordFault::kBrokenXml;
  const auto* local = reinterpret_cast<const char*>(x.xmlTextReaderConstLocalName(reader));
  const auto* uri = reinterpret_cast<const char*>(x.xmlTextReaderConstNamespaceUri(reader));
  if (local == nullptr || std::string_view(local) != "record" ||
      !IsRecordNamespace(uri == nullptr ? "" : uri)) {
    return RecordFault::kBrokenXml;
  }
  xmlNode* element = x.xmlTextReaderExpand(reader);
  if (element == nullptr || HoldsEntityReference(element)) return RecordFault::kBrokenXml;
  const RecordFault fault = ReadXmlFields(element, fields);
  while ((read = x.xmlTextReaderNext(reader)) == 1) {
  }
  return read == 0 ? fault : RecordFault::kBrokenXml;
}

}  // namespace udcsplit::marc
