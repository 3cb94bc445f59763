// The files of a journal as recovery reads and cuts them: each opened once however many names
// it has, with its size and the end of its last whole line.
#ifndef UDCSPLIT_RECOVERY_RECOVERY_FILES_H_
#define UDCSPLIT_RECOVERY_RECOVERY_FILES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "recovery/line_end.h"

namespace udcsplit {

// Recovery reads its files in pieces of this size.
inline constexpr size_t kRecoveryChunk = size_t{64} * 1024;

// One of the journal's files, as recovery sees it; two names of one file share one.
struct Opened {
  FileIdentity identity;
  std::unique_ptr<RepairFile> file;  // none when the file does not exist
  uint64_t size = 0;
  uint64_t wholeEnd = 0;  // the end of its last whole line, NUL bytes at its end not counted
};

// Reads [from, from + count) of `file`; a file that is shorter now than a moment ago is changed
// by another program (error 57).
void ReadExactly(RepairFile& file, uint64_t from, char* buffer, size_t count);

// The files of a journal, as recovery sees them: two names of one file share one.
class RecoveryFiles {
 public:
  RecoveryFiles(FileSystem& fileSystem, const std::vector<std::string>& names);

  Opened& file(size_t role) { return opened_[roles_[role]]; }
  size_t size() const { return roles_.size(); }

  // True when every file holds `note` whole: it reaches the note's offset, and the offset is the
  // end of a line or where the file stood when the run began (`start`).
  bool Fits(const LineEnd& note, const LineEnd& start);

 private:
  size_t Open(const std::string& name);

  FileSystem& fileSystem_;
  std::vector<Opened> opened_;
  std::vector<size_t> roles_;
};

// The whole of the file `name`.
std::string ReadWhole(FileSystem& fileSystem, const std::string& name);

}  // namespace udcsplit

#endif  // UDCSPLIT_RECOVERY_RECOVERY_FILES_H_
