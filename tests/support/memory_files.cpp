// Files in memory, and files that fail on demand.
#include "support/memory_files.h"

#include <algorithm>
#include <cstring>

#include "base/run_error.h"

namespace udcsplit::testing {

void FailingSink::Write(std::string_view bytes) {
  if (failOnClose_) {
    bytes_->append(bytes);
    return;
  }
  const size_t n = std::min(left_, bytes.size());
  bytes_->append(bytes.substr(0, n));
  left_ -= n;
  if (n < bytes.size()) throw RunError(error_);
}

void FailingSink::Close() {
  if (failOnClose_) throw RunError(error_);
}

size_t StringSource::Read(char* buffer, size_t capacity) {
  const size_t n = std::min({capacity, chunk_, bytes_.size() - at_});
  std::memcpy(buffer, bytes_.data() + at_, n);
  at_ += n;
  return n;
}

const std::string& MemoryFileSystem::Resolve(const std::string& name) const {
  auto alias = aliases.find(name);
  return alias == aliases.end() ? name : alias->second;
}

FileIdentity MemoryFileSystem::InodeOf(const std::string& name) {
  auto [it, inserted] = inodes_.try_emplace(name, inodes_.size() + 1);
  return {1, it->second, true};
}

FileIdentity MemoryFileSystem::IdentityOf(const std::string& given) {
  const std::string& name = Resolve(given);
  if (files.find(name) == files.end()) return {};
  return InodeOf(name);
}

OpenedInput MemoryFileSystem::OpenForReading(const std::string& given) {
  const std::string& name = Resolve(given);
  if (auto f = failures.find(name); f != failures.end() && f->second.openError) {
    throw RunError(*f->second.openError);
  }
  auto file = files.find(name);
  if (file == files.end()) throw RunError(kErrorFileNotFound);
  return {std::make_unique<StringSource>(file->second), InodeOf(name)};
}

OpenedOutput MemoryFileSystem::OpenForAppend(const std::string& given) {
  const std::string& name = Resolve(given);
  auto f = failures.find(name);
  if (f != failures.end() && f->second.openError) throw RunError(*f->second.openError);
  if (locked.count(name) != 0) throw RunError(kErrorFileInUse);
  const bool created = files.find(name) == files.end();
  std::string* bytes = &files[name];
  std::unique_ptr<ByteSink> sink;
  if (f != failures.end()) {
    sink = std::make_unique<FailingSink>(bytes, f->second.okBytes, f->second.writeError,
                                         f->second.onClose);
  } else {
    sink = std::make_unique<MemorySink>(bytes);
  }
  return {std::move(sink), InodeOf(name), bytes->size(), true, created};
}

OpenedOutput MemoryFileSystem::OpenForWriting(const std::string& given) {
  OpenedOutput opened = OpenForAppend(given);
  files[Resolve(given)].clear();
  return opened;
}

std::unique_ptr<ByteSink> MemoryFileSystem::OpenFresh(const std::string& given) {
  std::string* bytes = &files[Resolve(given)];
  bytes->clear();
  return std::make_unique<MemorySink>(bytes);
}

namespace {

class MemoryRepairFile : public RepairFile {
 public:
  MemoryRepairFile(std::string* bytes, FileIdentity identity)
      : bytes_(bytes), identity_(identity) {}
  uint64_t Size() override { return bytes_->size(); }
  size_t ReadAt(uint64_t offset, char* buffer, size_t capacity) override {
    if (offset >= bytes_->size()) return 0;
    return bytes_->copy(buffer, capacity, offset);
  }
  void CutTo(uint64_t size) override { bytes_->resize(size); }
  FileIdentity Identity() override { return identity_; }

 private:
  std::string* bytes_;
  FileIdentity identity_;
};

}  // namespace

std::unique_ptr<RepairFile> MemoryFileSystem::OpenForRepair(const std::string& given) {
  const std::string& name = Resolve(given);
  auto file = files.find(name);
  if (file == files.end()) throw RunError(kErrorFileNotFound);
  if (locked.count(name) != 0) throw RunError(kErrorFileInUse);
  return std::make_unique<MemoryRepairFile>(&file->second, InodeOf(name));
}

void MemoryFileSystem::Remove(const std::string& given) { files.erase(Resolve(given)); }

}  // namespace udcsplit::testing
