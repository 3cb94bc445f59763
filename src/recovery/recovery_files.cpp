// Reading the journal's files from their ends, for recovery.
#include "recovery/recovery_files.h"

#include "base/run_error.h"

namespace udcsplit {
namespace {

uint64_t WholeEnd(RepairFile& file, uint64_t size) {
  std::unique_ptr<char[]> chunk(new char[kRecoveryChunk]);
  bool inNulBytes = true;
  for (uint64_t end = size; end > 0;) {
    const uint64_t from = end > kRecoveryChunk ? end - kRecoveryChunk : 0;
    ReadExactly(file, from, chunk.get(), static_cast<size_t>(end - from));
    for (size_t i = static_cast<size_t>(end - from); i-- > 0;) {
      if (inNulBytes && chunk[i] == '\0') continue;
      inNulBytes = false;
      if (chunk[i] == '\n') return from + i + 1;
    }
    end = from;
  }
  return 0;
}

bool Holds(Opened& opened, uint64_t offset, uint64_t start) {
  if (opened.file == nullptr) return false;
  if (offset == start) return offset <= opened.size;
  if (offset > opened.wholeEnd) return false;
  char before = 0;
  ReadExactly(*opened.file, offset - 1, &before, 1);
  return before == '\n';
}

}  // namespace

void ReadExactly(RepairFile& file, uint64_t from, char* buffer, size_t count) {
  if (file.ReadAt(from, buffer, count) != count) throw RunError(kErrorIo);
}

RecoveryFiles::RecoveryFiles(FileSystem& fileSystem, const std::vector<std::string>& names)
    : fileSystem_(fileSystem) {
  for (const std::string& name : names) roles_.push_back(Open(name));
}

bool RecoveryFiles::Fits(const LineEnd& note, const LineEnd& start) {
  for (size_t k = 0; k < roles_.size(); ++k) {
    if (!Holds(file(k), note.offsets[k], start.offsets[k])) return false;
  }
  return true;
}

size_t RecoveryFiles::Open(const std::string& name) {
  const FileIdentity identity = fileSystem_.IdentityOf(name);
  for (size_t i = 0; i < opened_.size(); ++i) {
    if (opened_[i].identity.SameFileAs(identity)) return i;
  }
  Opened opened;
  opened.identity = identity;
  if (identity.known) {
    opened.file = fileSystem_.OpenForRepair(name);
    opened.size = opened.file->Size();
    opened.wholeEnd = WholeEnd(*opened.file, opened.size);
  }
  opened_.push_back(std::move(opened));
  return opened_.size() - 1;
}

std::string ReadWhole(FileSystem& fileSystem, const std::string& name) {
  OpenedInput input = fileSystem.OpenForReading(name);
  std::string bytes;
  std::unique_ptr<char[]> chunk(new char[kRecoveryChunk]);
  while (const size_t n = input.source->Read(chunk.get(), kRecoveryChunk)) {
    bytes.append(chunk.get(), n);
  }
  return bytes;
}

}  // namespace udcsplit
