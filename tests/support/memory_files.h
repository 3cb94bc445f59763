// In-memory stand-ins for the run's files: sinks that keep what they are given, sinks that fail
// on demand, sources over a string, and a file system made of them.
#ifndef UDCSPLIT_TESTS_SUPPORT_MEMORY_FILES_H_
#define UDCSPLIT_TESTS_SUPPORT_MEMORY_FILES_H_

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "output/output_stream.h"
#include "platform/byte_streams.h"
#include "platform/files.h"

namespace udcsplit::testing {

// Appends everything to a string that outlives the sink.
class MemorySink : public ByteSink {
 public:
  explicit MemorySink(std::string* bytes) : bytes_(bytes) {}
  void Write(std::string_view bytes) override { bytes_->append(bytes); }
  void Close() override {}

 private:
  std::string* bytes_;
};

// Takes `okBytes` bytes, then fails every write with `errorNumber`; or fails only at Close.
class FailingSink : public ByteSink {
 public:
  FailingSink(std::string* bytes, size_t okBytes, ErrorNumber errorNumber, bool failOnClose = false)
      : bytes_(bytes), left_(okBytes), error_(errorNumber), failOnClose_(failOnClose) {}
  void Write(std::string_view bytes) override;
  void Close() override;

 private:
  std::string* bytes_;
  size_t left_;
  ErrorNumber error_;
  bool failOnClose_;
};

class StringSource : public ByteSource {
 public:
  // `chunk` bounds every read, to exercise lines that span reads.
  explicit StringSource(std::string bytes, size_t chunk = 1 << 20)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  size_t Read(char* buffer, size_t capacity) override;
  bool Shrunk() override { return cut_; }

  // The bytes of a file that was cut while it was read: its end is not the end of the data.
  static std::unique_ptr<StringSource> Cut(std::string bytes) {
    auto source = std::make_unique<StringSource>(std::move(bytes));
    source->cut_ = true;
    return source;
  }

 private:
  std::string bytes_;
  size_t chunk_;
  size_t at_ = 0;
  bool cut_ = false;
};

// Files by name. Reading a missing name is error 53; appending creates it. Names listed in
// `failures` fail as given.
//
// It also keeps what a power cut would leave, as the most careful storage engines test it: for
// every file the bytes that a sync has put on the disk, and which names a sync of their folder
// has made sure of. Every write, sync, folder sync, rename and removal is an event; after
// `powerCutAfter` of them the power is cut: what the run does from then on never reaches the
// disk, though the run goes on as if it did. PowerCut() then gives one state the disk may be
// left in.
class MemoryFileSystem : public FileSystem {
 public:
  struct Failure {
    std::optional<ErrorNumber> openError = std::nullopt;  // the open fails with this number
    size_t okBytes = 0;                                   // else writes fail after this many bytes
    ErrorNumber writeError = kErrorIo;
    bool onClose = false;  // only the close fails, with writeError
  };

  MemoryFileSystem() = default;
  // A copy holds the same files, on the disk as far as they are here.
  MemoryFileSystem(const MemoryFileSystem& other);
  MemoryFileSystem& operator=(const MemoryFileSystem& other);

  OpenedInput OpenForReading(const std::string& name) override;
  OpenedOutput OpenForAppend(const std::string& name) override;
  OpenedOutput OpenForWriting(const std::string& name) override;
  FileIdentity IdentityOf(const std::string& name) override;
  std::unique_ptr<ByteSink> OpenFresh(const std::string& name) override;
  void SyncFolderOf(const std::string& name) override;
  void Rename(const std::string& from, const std::string& to) override;
  std::unique_ptr<RepairFile> OpenForRepair(const std::string& name) override;
  void Remove(const std::string& name) override;

  // Counts the event, and says whether it still reaches the disk.
  bool Event();
  // The file whose bytes are `bytes` holds all it has on the disk.
  void Synced(const std::string* bytes);
  // Every file and name as it stands is on the disk (the state before a run).
  void AllOnDisk();
  // How many events there were; after how many the power is cut (-1: never).
  int64_t events() const { return events_; }
  int64_t powerCutAfter = -1;
  // One state the disk may be left in by the power cut, chosen by `random`: of each file a
  // prefix no shorter than what a sync put on the disk, at times with NUL bytes after it as far
  // as the file had reached; a name that no folder sync made sure of, there or not, and a
  // rename or removal that none made sure of, done or not.
  std::map<std::string, std::string> PowerCut(std::mt19937& random) const;

  std::map<std::string, std::string> files;
  // Names that another program holds locked: opening them for output is error 70.
  std::set<std::string> locked;
  std::map<std::string, Failure> failures;
  // Names that stand for one file, as a link would: alias -> name.
  std::map<std::string, std::string> aliases;

 private:
  const std::string& Resolve(const std::string& name) const;
  FileIdentity InodeOf(const std::string& name);
  std::map<std::string, uint64_t> inodes_;

  // What the disk holds for sure, as the power cut finds it.
  struct OnDisk {
    size_t synced = 0;   // the bytes a sync put there
    bool named = false;  // a folder sync made sure of the name
  };
  // What a rename or removal that no folder sync made sure of left behind: the file that had the
  // name before, which a power cut may bring back.
  struct Undone {
    std::string name;
    std::optional<std::string> bytes;  // none when the name had no file
    OnDisk disk;
    std::optional<std::string> movedFrom;  // a rename: the name that had the bytes before
  };
  mutable std::mutex mutex_;
  int64_t events_ = 0;
  std::map<std::string, OnDisk> disk_;
  std::vector<Undone> undone_;
};

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_MEMORY_FILES_H_
