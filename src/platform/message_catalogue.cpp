// The .mo reader; see message_catalogue.h. The file is a header of seven 32-bit words (magic,
// revision, count, offset of the originals' table, offset of the translations' table, and a
// hash table this reader does without), then two tables of (length, offset) pairs, the
// originals sorted, each text followed by a NUL.
#include "platform/message_catalogue.h"

#include <cstring>

namespace udcsplit {
namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;
constexpr size_t kHeaderSize = 28;

uint32_t Swap(uint32_t word) {
  return (word >> 24) | ((word >> 8) & 0xFF00) | ((word << 8) & 0xFF0000) | (word << 24);
}

}  // namespace

uint32_t MessageCatalogue::Word(size_t offset) const {
  uint32_t word = 0;
  std::memcpy(&word, bytes_.data() + offset, sizeof word);
  return swapped_ ? Swap(word) : word;
}

std::string_view MessageCatalogue::Text(uint32_t table, size_t index) const {
  const size_t entry = table + 8 * index;
  return std::string_view(bytes_).substr(Word(entry + 4), Word(entry));
}

bool MessageCatalogue::Valid(uint32_t table) const {
  if (table > bytes_.size() || (bytes_.size() - table) / 8 < count_) return false;
  for (size_t i = 0; i < count_; ++i) {
    const size_t length = Word(table + 8 * i);
    const size_t offset = Word(table + 8 * i + 4);
    if (offset > bytes_.size() || bytes_.size() - offset <= length) return false;
    if (bytes_[offset + length] != '\0') return false;
  }
  return true;
}

bool MessageCatalogue::Load(std::string bytes) {
  bytes_ = std::move(bytes);
  count_ = 0;
  swapped_ = false;
  if (bytes_.size() >= kHeaderSize) {
    uint32_t magic = 0;
    std::memcpy(&magic, bytes_.data(), sizeof magic);
    if (magic == kMagic || magic == kMagicSwapped) {
      swapped_ = magic == kMagicSwapped;
      count_ = Word(8);
      originals_ = Word(12);
      translations_ = Word(16);
      if (Valid(originals_) && Valid(translations_)) return true;
    }
  }
  bytes_.clear();
  count_ = 0;
  return false;
}

const char* MessageCatalogue::Find(const char* original) const {
  size_t low = 0;
  size_t high = count_;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const int order = std::strcmp(original, Text(originals_, middle).data());
    if (order == 0) return Text(translations_, middle).data();
    if (order < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return nullptr;
}

std::string_view MessageCatalogue::Original(size_t index) const { return Text(originals_, index); }

std::string_view MessageCatalogue::Translation(size_t index) const {
  return Text(translations_, index);
}

}  // namespace udcsplit
