// A reader of the compiled message catalogues of GNU gettext (.mo files), for the systems that
// have no gettext (Windows). Plain code over the file's bytes: no system call.
//
// A lookup answers as gettext's does: the original texts are compared up to their first NUL,
// so that a text with plural forms is found by its singular, and the answer is the first
// translation.
#ifndef UDCSPLIT_PLATFORM_MESSAGE_CATALOGUE_H_
#define UDCSPLIT_PLATFORM_MESSAGE_CATALOGUE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace udcsplit {

class MessageCatalogue {
 public:
  // Takes `bytes`, the content of a .mo file, of either byte order. False, and an empty
  // catalogue, when they are not one whole (a bad magic number, a table or text past the end,
  // a text without its NUL).
  bool Load(std::string bytes);

  // The translation of `original`, or nullptr when the catalogue has none. Valid as long as
  // the catalogue is neither loaded again nor destroyed.
  const char* Find(const char* original) const;

  // The entries, in the catalogue's order (sorted by original), for tests and tools.
  size_t size() const { return count_; }
  std::string_view Original(size_t index) const;
  std::string_view Translation(size_t index) const;

 private:
  uint32_t Word(size_t offset) const;
  // The text described at `table` + 8 * `index`: its length and offset words.
  std::string_view Text(uint32_t table, size_t index) const;
  bool Valid(uint32_t table) const;

  std::string bytes_;
  bool swapped_ = false;
  size_t count_ = 0;
  uint32_t originals_ = 0;
  uint32_t translations_ = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_MESSAGE_CATALOGUE_H_
