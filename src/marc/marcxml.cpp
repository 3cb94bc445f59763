// Finding the record elements, and turning one of them into an ISO 2709 record through yaz.
#include "marc/marcxml.h"

#include <cstring>
#include <memory>

#include "marc/iso2709.h"
#include "marc/xml_record_iso.h"
#include "marc/yaz_library.h"

namespace udcsplit::marc {
namespace {

constexpr std::string_view kMarcNamespace = "http://www.loc.gov/MARC21/slim";

bool IsNameEnd(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/';
}

// The qualified name of the tag that starts at `at` (just after its "<").
std::string_view TagName(std::string_view doc, size_t at) {
  size_t end = at;
  while (end < doc.size() && !IsNameEnd(doc[end])) ++end;
  return doc.substr(at, end - at);
}

std::string_view LocalName(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The position after the construct that starts with the "<" at `at`: a comment, a processing
// instruction, a declaration or a tag.
size_t SkipMarkup(std::string_view doc, size_t at) {
  std::string_view close = ">";
  if (doc.substr(at, 4) == "<!--") {
    close = "-->";
  } else if (doc.substr(at, 9) == "<![CDATA[") {
    close = "]]>";
  } else if (doc.substr(at, 2) == "<?") {
    close = "?>";
  }
  const size_t end = doc.find(close, at + 1);
  return end == std::string_view::npos ? doc.size() : end + close.size();
}

// The name of the first element that starts after `from`, skipping text, comments and the like.
std::string_view NextElementName(std::string_view doc, size_t from) {
  for (size_t at = doc.find('<', from); at != std::string_view::npos; at = doc.find('<', at)) {
    const char next = at + 1 < doc.size() ? doc[at + 1] : '\0';
    if (next != '!' && next != '?' && next != '/') return TagName(doc, at + 1);
    if (next == '/') return {};
    at = SkipMarkup(doc, at);
  }
  return {};
}

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { LoadedYaz().xmlFreeDoc(doc); }
};
struct MarcFree {
  void operator()(yaz_marc_t_* mt) const { LoadedYaz().yaz_marc_destroy(mt); }
};

xmlNode* FirstElement(xmlNode* node) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) return node;
  }
  return nullptr;
}

void PadLeader(xmlNode* record) {
  for (xmlNode* child = FirstElement(record->children); child != nullptr;
       child = FirstElement(child->next)) {
    if (std::strcmp(reinterpret_cast<const char*>(child->name), "leader") != 0) continue;
    xmlChar* content = LoadedYaz().xmlNodeGetContent(child);
    std::string leader = content == nullptr ? "" : reinterpret_cast<const char*>(content);
    LoadedYaz().xmlFreeFunction(content);
    if (leader.size() < kLeaderLength) {
      leader.resize(kLeaderLength, ' ');
      LoadedYaz().xmlNodeSetContent(child, reinterpret_cast<const xmlChar*>(leader.c_str()));
    }
    return;
  }
}

}  // namespace

XmlRecordSplitter::XmlRecordSplitter(std::string document) : document_(std::move(document)) {
  // Each record is parsed on its own, without the document's declaration: its encoding is
  // carried over by name.
  const std::string_view doc = document_;
  const size_t start = doc.find("<?xml");
  if (start == std::string_view::npos || doc.find_first_not_of(" \t\r\n\xEF\xBB\xBF") != start) {
    return;
  }
  const std::string_view declaration = doc.substr(start, doc.find("?>", start) - start);
  const size_t name = declaration.find("encoding=");
  if (name == std::string_view::npos || name + 10 >= declaration.size()) return;
  const char quote = declaration[name + 9];
  const size_t close = declaration.find(quote, name + 10);
  if (close != std::string_view::npos) {
    encoding_ = declaration.substr(name + 10, close - name - 10);
  }
}

void XmlRecordSplitter::NoteDeclarations(std::string_view tag) {
  for (size_t at = tag.find("xmlns:"); at != std::string_view::npos;
       at = tag.find("xmlns:", at + 6)) {
    const size_t quote = tag.find_first_of("\"'", at);
    if (quote == std::string_view::npos) return;
    const size_t close = tag.find(tag[quote], quote + 1);
    if (close == std::string_view::npos) return;
    declarations_ += ' ';
    declarations_ += tag.substr(at, close + 1 - at);
  }
}

bool XmlRecordSplitter::FindRecord(size_t from, size_t& begin, size_t& end) {
  const std::string_view doc = document_;
  for (size_t at = doc.find('<', from); at != std::string_view::npos; at = doc.find('<', at)) {
    const size_t after = SkipMarkup(doc, at);
    const char next = at + 1 < doc.size() ? doc[at + 1] : '\0';
    if (next == '!' || next == '?' || next == '/') {
      at = after;
      continue;
    }
    const std::string_view name = TagName(doc, at + 1);
    const std::string_view tag = doc.substr(at, after - at);
    const std::string_view first = LocalName(NextElementName(doc, after));
    if (LocalName(name) != "record" || tag.ends_with("/>") ||
        (first != "leader" && first != "controlfield" && first != "datafield")) {
      NoteDeclarations(tag);
      at = after;
      continue;
    }
    // The record ends at its end tag, or where the next record begins when it has none.
    const std::string endTag = "</" + std::string(name);
    size_t close = doc.find(endTag, after);
    while (close != std::string_view::npos &&
           (close + endTag.size() == doc.size() || !IsNameEnd(doc[close + endTag.size()]))) {
      close = doc.find(endTag, close + 1);
    }
    size_t nextStart = doc.find("<" + std::string(name), after);
    while (nextStart != std::string_view::npos && nextStart + name.size() + 1 < doc.size() &&
           !IsNameEnd(doc[nextStart + name.size() + 1])) {
      nextStart = doc.find("<" + std::string(name), nextStart + 1);
    }
    begin = at;
    if (close != std::string_view::npos &&
        (nextStart == std::string_view::npos || close < nextStart)) {
      const size_t gt = doc.find('>', close);
      end = gt == std::string_view::npos ? doc.size() : gt + 1;
    } else {
      end = nextStart == std::string_view::npos ? doc.size() : nextStart;
    }
    return true;
  }
  return false;
}

bool XmlRecordSplitter::Next(Chunk& chunk) {
  if (at_ >= document_.size()) return false;
  if (!pending_) pending_ = FindRecord(at_, pendingBegin_, pendingEnd_);
  const std::string_view doc = document_;
  chunk.offset = at_;
  chunk.fault = RecordFault::kNone;
  if (!pending_ || pendingBegin_ > at_) {
    const size_t end = pending_ ? pendingBegin_ : doc.size();
    chunk.kind = Chunk::Kind::kGap;
    chunk.bytes = doc.substr(at_, end - at_);
    at_ = end;
    return true;
  }
  chunk.kind = Chunk::Kind::kRecord;
  chunk.bytes = doc.substr(pendingBegin_, pendingEnd_ - pendingBegin_);
  at_ = pendingEnd_;
  pending_ = false;
  return true;
}

RecordFault XmlRecordToIso(std::string_view element, std::string_view declarations,
                           const std::string& encoding, std::string& iso) {
  std::string wrapped = "<w xmlns=\"";
  wrapped += kMarcNamespace;
  wrapped += '"';
  wrapped += declarations;
  wrapped += '>';
  wrapped += element;
  wrapped += "</w>";
  std::unique_ptr<xmlDoc, XmlDocFree> doc(LoadedYaz().xmlReadMemory(
      wrapped.data(), static_cast<int>(wrapped.size()), nullptr, encoding.c_str(),
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (doc == nullptr) return RecordFault::kBrokenXml;
  xmlNode* record = FirstElement(LoadedYaz().xmlDocGetRootElement(doc.get())->children);
  if (record == nullptr) return RecordFault::kBrokenXml;
  std::unique_ptr<yaz_marc_t_, MarcFree> mt(LoadedYaz().yaz_marc_create());
  return RecordElementToIso(record, mt.get(), iso);
}

RecordFault RecordElementToIso(xmlNode* record, yaz_marc_t mt, std::string& iso) {
  PadLeader(record);
  if (LoadedYaz().yaz_marc_read_xml(mt, record) != 0) return RecordFault::kBrokenXml;
  WRBUF out = LoadedYaz().wrbuf_alloc();
  const int written = LoadedYaz().yaz_marc_write_iso2709(mt, out);
  iso.assign(wrbuf_buf(out), wrbuf_len(out));
  LoadedYaz().wrbuf_destroy(out);
  return written == 0 ? RecordFault::kNone : RecordFault::kBrokenXml;
}

}  // namespace udcsplit::marc
