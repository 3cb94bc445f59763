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
  std::string* bytes = &files[name];
  std::unique_ptr<ByteSink> sink;
  if (f != failures.end()) {
    sink = std::make_unique<FailingSink>(bytes, f->second.okBytes, f->second.writeError,
                                         f->second.onClose);
  } else {
    sink = std::make_unique<MemorySink>(bytes);
  }
  return {std::move(sink), InodeOf(name)};
}

OpenedOutput MemoryFileSystem::OpenForWriting(const std::string& given) {
  OpenedOutput opened = OpenForAppend(given);
  files[Resolve(given)].clear();
  return opened;
}

}  // namespace udcsplit::testing
