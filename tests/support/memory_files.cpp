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

namespace {

// A file of the memory file system: what it is given stands in the file until the power is cut;
// a sync puts it on the disk.
class DiskSink : public ByteSink {
 public:
  // `bytes` is the file's, whatever name it comes to have.
  DiskSink(MemoryFileSystem& fs, std::string* bytes) : fs_(fs), bytes_(bytes) {}
  void Write(std::string_view bytes) override {
    if (fs_.Event()) bytes_->append(bytes);
  }
  void Sync() override {
    if (fs_.Event()) fs_.Synced(bytes_);
  }
  void Close() override {}

 private:
  MemoryFileSystem& fs_;
  std::string* bytes_;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem(const MemoryFileSystem& other) { *this = other; }

MemoryFileSystem& MemoryFileSystem::operator=(const MemoryFileSystem& other) {
  if (this == &other) return *this;
  std::scoped_lock lock(mutex_, other.mutex_);
  files = other.files;
  locked = other.locked;
  failures = other.failures;
  aliases = other.aliases;
  powerCutAfter = other.powerCutAfter;
  inodes_ = other.inodes_;
  events_ = other.events_;
  disk_ = other.disk_;
  undone_ = other.undone_;
  return *this;
}

bool MemoryFileSystem::Event() {
  std::lock_guard lock(mutex_);
  ++events_;
  return powerCutAfter < 0 || events_ <= powerCutAfter;
}

void MemoryFileSystem::Synced(const std::string* bytes) {
  std::lock_guard lock(mutex_);
  for (const auto& [name, held] : files) {
    if (&held == bytes) disk_[name].synced = held.size();
  }
}

void MemoryFileSystem::AllOnDisk() {
  std::lock_guard lock(mutex_);
  for (const auto& [name, bytes] : files) disk_[name] = {bytes.size(), true};
  undone_.clear();
}

void MemoryFileSystem::SyncFolderOf(const std::string& /*name*/) {
  if (!Event()) return;
  // One folder holds every file here.
  std::lock_guard lock(mutex_);
  for (const auto& [name, bytes] : files) disk_[name].named = true;
  undone_.clear();
}

void MemoryFileSystem::Rename(const std::string& givenFrom, const std::string& givenTo) {
  const std::string from = Resolve(givenFrom);
  const std::string to = Resolve(givenTo);
  auto moved = files.find(from);
  if (moved == files.end()) throw RunError(kErrorFileNotFound);
  if (!Event()) return;
  std::lock_guard lock(mutex_);
  Undone undone{to, std::nullopt, disk_[to], from};
  if (auto old = files.find(to); old != files.end()) undone.bytes = old->second;
  undone_.push_back(std::move(undone));
  // The bytes keep their place, as a file keeps its data: what is open goes on writing them.
  auto node = files.extract(moved);
  node.key() = to;
  files.erase(to);
  files.insert(std::move(node));
  disk_[to] = {disk_[from].synced, false};
  disk_.erase(from);
  inodes_[to] = InodeOf(from).inode;
}

std::map<std::string, std::string> MemoryFileSystem::PowerCut(std::mt19937& random) const {
  std::lock_guard lock(mutex_);
  const auto coin = [&](int outOf) {
    return std::uniform_int_distribution<int>(1, outOf)(random) == 1;
  };
  // Of `bytes`, whose first `synced` are on the disk: a longer prefix at times, and NUL bytes
  // after it at times, never past what the file had reached.
  const auto left = [&](const std::string& bytes, size_t synced) {
    synced = std::min(synced, bytes.size());
    const size_t keep = std::uniform_int_distribution<size_t>(synced, bytes.size())(random);
    std::string out = bytes.substr(0, keep);
    if (coin(3)) {
      out.resize(std::uniform_int_distribution<size_t>(keep, bytes.size())(random), '\0');
    }
    return out;
  };
  std::map<std::string, std::string> cut;
  for (const auto& [name, bytes] : files) {
    const auto disk = disk_.find(name);
    const OnDisk onDisk = disk == disk_.end() ? OnDisk{} : disk->second;
    if (!onDisk.named && coin(2)) continue;
    cut[name] = left(bytes, onDisk.synced);
  }
  for (auto undone = undone_.rbegin(); undone != undone_.rend(); ++undone) {
    if (!coin(2)) continue;
    if (undone->movedFrom) {
      if (auto moved = cut.find(undone->name); moved != cut.end()) {
        cut[*undone->movedFrom] = moved->second;
      }
    }
    if (undone->bytes) {
      cut[undone->name] = left(*undone->bytes, undone->disk.synced);
    } else {
      cut.erase(undone->name);
    }
  }
  return cut;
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
  if (created) {
    std::lock_guard lock(mutex_);
    disk_[name] = {};
  }
  std::unique_ptr<ByteSink> sink;
  if (f != failures.end()) {
    sink = std::make_unique<FailingSink>(bytes, f->second.okBytes, f->second.writeError,
                                         f->second.onClose);
  } else {
    sink = std::make_unique<DiskSink>(*this, bytes);
  }
  return {std::move(sink), InodeOf(name), bytes->size(), true, created};
}

OpenedOutput MemoryFileSystem::OpenForWriting(const std::string& given) {
  OpenedOutput opened = OpenForAppend(given);
  files[Resolve(given)].clear();
  opened.size = 0;
  return opened;
}

std::unique_ptr<ByteSink> MemoryFileSystem::OpenFresh(const std::string& given) {
  const std::string& name = Resolve(given);
  if (auto f = failures.find(name); f != failures.end() && f->second.openError) {
    throw RunError(*f->second.openError);
  }
  if (files.find(name) != files.end()) throw RunError(kErrorSameFile);
  const bool created = true;
  std::string* bytes = &files[name];
  if (Event()) {
    bytes->clear();
    std::lock_guard lock(mutex_);
    if (created) disk_[name] = {};
    disk_[name].synced = 0;
  }
  return std::make_unique<DiskSink>(*this, bytes);
}

namespace {

class MemoryRepairFile : public RepairFile {
 public:
  MemoryRepairFile(std::string* bytes, FileIdentity identity, MemoryFileSystem* fs,
                   std::string name)
      : bytes_(bytes), identity_(identity), fs_(fs), name_(std::move(name)) {}
  uint64_t Size() override { return bytes_->size(); }
  size_t ReadAt(uint64_t offset, char* buffer, size_t capacity) override {
    if (offset >= bytes_->size()) return 0;
    return bytes_->copy(buffer, capacity, offset);
  }
  void CutTo(uint64_t size) override {
    bytes_->resize(size);
    if (fs_ != nullptr) fs_->Synced(bytes_);
  }
  FileIdentity Identity() override { return identity_; }

 private:
  std::string* bytes_;
  FileIdentity identity_;
  MemoryFileSystem* fs_;
  std::string name_;
};

}  // namespace

std::unique_ptr<RepairFile> MemoryFileSystem::OpenForRepair(const std::string& given) {
  const std::string& name = Resolve(given);
  auto file = files.find(name);
  if (file == files.end()) throw RunError(kErrorFileNotFound);
  if (locked.count(name) != 0) throw RunError(kErrorFileInUse);
  return std::make_unique<MemoryRepairFile>(&file->second, InodeOf(name), this, name);
}

void MemoryFileSystem::Remove(const std::string& given) {
  const std::string& name = Resolve(given);
  auto file = files.find(name);
  if (file == files.end() || !Event()) return;
  std::lock_guard lock(mutex_);
  undone_.push_back({name, file->second, disk_[name], std::nullopt});
  disk_.erase(name);
  files.erase(file);
}

}  // namespace udcsplit::testing
