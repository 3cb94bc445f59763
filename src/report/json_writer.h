// A small writer of JSON documents over an OutputStream: objects and arrays, their commas and
// indentation, strings in the form of text_forms.h. Containers opened on one line keep their
// members on it, so that a long list shows one item a line. Every line ends with CR LF, as
// every output file's lines do.
#ifndef UDCSPLIT_REPORT_JSON_WRITER_H_
#define UDCSPLIT_REPORT_JSON_WRITER_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "output/output_stream.h"

namespace udcsplit {

class JsonWriter {
 public:
  explicit JsonWriter(OutputStream& out) : out_(out) {}

  // A member's name; its value follows. Only inside an object.
  JsonWriter& Key(std::string_view name);

  // Containers; `oneLine` keeps the container's members on the line where it opens.
  void BeginObject(bool oneLine = false) { Open('{', oneLine); }
  void EndObject() { Close('}'); }
  void BeginArray(bool oneLine = false) { Open('[', oneLine); }
  void EndArray() { Close(']'); }

  void String(std::string_view text);
  void Number(int64_t value);
  // A number given as its decimal form, such as "12.345".
  void Decimal(std::string_view form);
  void Bool(bool value);
  void Null();

  // Ends the document's last line; REQUIRES: every container closed.
  void Finish() { out_.EndLine(); }

 private:
  struct Level {
    bool oneLine;
    bool empty = true;
  };
  // Puts what goes before a value: a comma, a line end and the indentation.
  void BeforeValue();
  void Open(char bracket, bool oneLine);
  void Close(char bracket);
  void NewLine();

  OutputStream& out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_JSON_WRITER_H_
