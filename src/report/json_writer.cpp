// Commas, line ends and indentation of the JSON documents.
#include "report/json_writer.h"

#include <charconv>

#include "report/text_forms.h"

namespace udcsplit {

// Every value passes through BeforeValue, which writes the comma and line break due before it from
// the top of levels_, the stack of open containers. Open pushes a level and Close pops it, so
// calls must nest as the document does. Key sets afterKey_, so that the value after it follows on
// the same line with no comma.
void JsonWriter::NewLine() {
  out_.EndLine();
  for (size_t k = 0; k < levels_.size(); ++k) out_.Append("  ");
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (!level.empty) out_.Append(level.oneLine ? ", " : ",");
  if (!level.oneLine) NewLine();
  level.empty = false;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendJsonString(out_, name);
  out_.Append(": ");
  afterKey_ = true;
  return *this;
}

void JsonWriter::Open(char bracket, bool oneLine) {
  BeforeValue();
  out_.Append(bracket);
  // A container inside a one-line container stays on its line.
  levels_.push_back({oneLine || (!levels_.empty() && levels_.back().oneLine)});
}

void JsonWriter::Close(char bracket) {
  const Level level = levels_.back();
  // Popped before NewLine, so that the bracket is indented like the line that opened the
  // container.
  levels_.pop_back();
  if (!level.empty && !level.oneLine) NewLine();
  out_.Append(bracket);
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendJsonString(out_, text);
}

void JsonWriter::Number(int64_t value) {
  BeforeValue();
  // Room enough: the longest value, -9223372036854775808, takes 20 characters.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_.Append(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void JsonWriter::Decimal(std::string_view form) {
  BeforeValue();
  out_.Append(form);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_.Append(value ? "true" : "false");
}

void JsonWriter::Null() {
  BeforeValue();
  out_.Append("null");
}

}  // namespace udcsplit
