// A MARCXML data field written back split, in the bytes of the document it stands in: the new
// subfields take the prefix, the namespace, the quoting and the indentation of the $a subfield
// they replace, and their text the document's own encoding, so that every byte outside the
// rewritten element stays as it was.
#ifndef UDCSPLIT_MARC_XML_FIELD_WRITER_H_
#define UDCSPLIT_MARC_XML_FIELD_WRITER_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "marc/byte_order_mark.h"
#include "marc/charset.h"
#include "marc/iso2709.h"
#include "marc/xml_data_fields.h"

namespace udcsplit::marc {

// Text for a document in the encoding `encoding` (as the MARCXML reader names it) and the form
// `form` of its code units.
class XmlTextEncoder {
 public:
  XmlTextEncoder(std::string_view encoding, UnicodeForm form);
  // False when no converter writes the encoding: nothing can be written into the document.
  bool usable() const { return charset_ != nullptr; }
  // Appends the UTF-8 text `utf8` as character data: "&", "<" and ">" as entities, and a
  // character that the encoding cannot hold as a character reference. REQUIRES: usable().
  void AppendText(std::string_view utf8, std::string& out);
  // Appends ASCII markup.
  void AppendAscii(std::string_view ascii, std::string& out) const;

 private:
  UnicodeForm form_;
  std::unique_ptr<Charset> charset_;
  std::string escaped_, converted_, readBack_;
};

// A comment or processing instruction of the old $a or $x text, at its place in the new parts:
// after `offset` bytes of part `part`; its bytes are [begin, end) of the record element.
struct PlacedMarkup {
  size_t part = 0;
  size_t offset = 0;
  size_t begin = 0, end = 0;
};

// Places the markup `inner` (the comments and instructions of the field, whose data is `data`,
// as the record's parse saw them) in `parts` (UTF-8, joined the field's notation, each inside one
// of its subfields): each in the part that holds its place in the text of the subfield it stood
// in, in document order. False when the element's bytes (in `form`) do not hold that markup.
bool PlaceInnerMarkup(std::string_view record, const XmlDataField& field, std::string_view data,
                      const std::vector<InnerMarkup>& inner, const std::vector<std::string>& parts,
                      UnicodeForm form, std::vector<PlacedMarkup>& placed);

// Writes into `element` the data field `field` of the record element `record` with its first $a
// subfield replaced by one subfield per part of `parts` (UTF-8), an $a and then $x, and its $x
// subfields left out with the blanks before them, the markup of their text `placed` in the new
// ones; every other byte of the element stays. False when the field has no $a element with text
// to take the form from.
bool RewriteXmlField(std::string_view record, const XmlDataField& field,
                     const std::vector<std::string>& parts, const std::vector<PlacedMarkup>& placed,
                     XmlTextEncoder& encoder, std::string& element);

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_XML_FIELD_WRITER_H_
