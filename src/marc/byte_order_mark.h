// Which Unicode form a file's first bytes show: a byte-order mark, or the "<?" of an XML
// declaration written in UTF-16 or UTF-32 without one. The detection of the input's format and
// the MARCXML reader both start here, so that a text file, an ISO 2709 file and a MARCXML
// document are told apart whatever form they are in. Pure functions of bytes.
#ifndef UDCSPLIT_MARC_BYTE_ORDER_MARK_H_
#define UDCSPLIT_MARC_BYTE_ORDER_MARK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace udcsplit::marc {

enum class UnicodeForm : uint8_t {
  kUnknown,  // no mark: bytes in an ASCII-compatible set (UTF-8 without a mark among them)
  kUtf8,
  kUtf16Le,
  kUtf16Be,
  kUtf32Le,
  kUtf32Be,
};

struct ByteOrderMark {
  UnicodeForm form = UnicodeForm::kUnknown;
  size_t length = 0;  // of the mark itself; 0 when there is none
};

// The mark that `head` begins with. A UTF-32 LE mark begins with the UTF-16 LE one; it is told
// apart by the two zero bytes after it, so a head of fewer than four bytes that begins FF FE is
// taken as UTF-16 LE.
ByteOrderMark FindByteOrderMark(std::string_view head);

// The form of an XML document by its first bytes: its mark, else the "<?" or "<" that it begins
// with in UTF-16 or UTF-32 (as XML's own autodetection reads a document without a mark), else
// kUnknown. The mark's length stays in `mark`.
UnicodeForm XmlUnicodeForm(std::string_view head, ByteOrderMark* mark = nullptr);

// The bytes of one code unit: 1 for kUnknown and kUtf8, 2 or 4 for the others.
size_t CodeUnitWidth(UnicodeForm form);

// The form's name as iconv and libxml2 know it ("UTF-16LE"), for messages; "" for kUnknown.
std::string_view UnicodeFormName(UnicodeForm form);

// The ASCII picture of `head`, text in `form` (after its mark): every code unit below 0x80 as its
// byte, every other one as 0x80, and a last unit cut short left out. For a UTF-8 or kUnknown head
// the bytes themselves.
std::string NarrowedHead(std::string_view head, UnicodeForm form);

// True when `narrowHead` (ASCII, after any mark) begins, after blanks, with markup that may hold
// MARC records: an XML declaration, or a "<" with "record" somewhere in the head. The rule by
// which detection takes a head for MARCXML.
bool BeginsWithMarcXmlMarkup(std::string_view narrowHead);

// True when `head`, the first bytes of a file, is MARCXML in UTF-16 or UTF-32 (with or without a
// mark); such a file is no text and no ISO 2709.
bool IsWideMarcXml(std::string_view head);

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_BYTE_ORDER_MARK_H_
