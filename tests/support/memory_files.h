// In-memory stand-ins for the run's files: sinks that keep what they are given, sinks that fail
// on demand, sources over a string, and a file system made of them.
#ifndef UDCSPLIT_TESTS_SUPPORT_MEMORY_FILES_H_
#define UDCSPLIT_TESTS_SUPPORT_MEMORY_FILES_H_

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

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
class MemoryFileSystem : public FileSystem {
 public:
  struct Failure {
    std::optional<ErrorNumber> openError = std::nullopt;  // the open fails with this number
    size_t okBytes = 0;                                   // else writes fail after this many bytes
    ErrorNumber writeError = kErrorIo;
    bool onClose = false;  // only the close fails, with writeError
  };

  OpenedInput OpenForReading(const std::string& name) override;
  OpenedOutput OpenForAppend(const std::string& name) override;
  OpenedOutput OpenForWriting(const std::string& name) override;
  FileIdentity IdentityOf(const std::string& name) override;
  std::unique_ptr<ByteSink> OpenFresh(const std::string& name) override;
  std::unique_ptr<RepairFile> OpenForRepair(const std::string& name) override;
  void Remove(const std::string& name) override;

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
};

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_MEMORY_FILES_H_
