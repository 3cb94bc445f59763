// Keeping the records read until their lines have been asked for.
#include "marc/record_editions.h"

namespace udcsplit::marc {

void RecordEditions::Watch(const InputPiece& piece) {
  if (!piece.readable || piece.lineCount == 0) return;
  Record record{piece.firstLine, piece.firstLine + piece.lineCount - 1, piece.edition, {}};
  for (const auto& [name, value] : record.edition) {
    if (!record.text.empty()) record.text += ' ';
    record.text += name == "ind1" ? name : "$" + name;
    record.text += '=';
    record.text += value;
  }
  records_.push_back(std::move(record));
}

const RecordEditions::Record* RecordEditions::RecordOf(int64_t line) {
  while (!records_.empty() && records_.front().last < line) records_.pop_front();
  if (records_.empty() || records_.front().first > line) return nullptr;
  return &records_.front();
}

}  // namespace udcsplit::marc
