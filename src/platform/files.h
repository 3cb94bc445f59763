// The files of a run: the input opened for reading, the three outputs opened for appending.
//
// This is the only place that talks to the file system. Every failure is thrown as RunError with
// the program's error number (see os_error.h). A FileSystem is an interface so that tests can
// hand the run files in memory or files that fail on demand.
#ifndef UDCSPLIT_PLATFORM_FILES_H_
#define UDCSPLIT_PLATFORM_FILES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/byte_streams.h"

namespace udcsplit {

// Which file an open file is, so that two names for one file can be told apart from two files.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool known = false;

  bool SameFileAs(const FileIdentity& other) const {
    return known && other.known && device == other.device && inode == other.inode;
  }
};

struct OpenedInput {
  std::unique_ptr<ByteSource> source;
  FileIdentity identity;
  int64_t size = -1;  // the size of a regular file, else -1
};

struct OpenedOutput {
  std::unique_ptr<ByteSink> sink;
  FileIdentity identity;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing file for reading from its beginning.
  virtual OpenedInput OpenForReading(const std::string& name) = 0;
  // Opens a file for appending: its content is kept, and it is created empty when missing.
  virtual OpenedOutput OpenForAppend(const std::string& name) = 0;
  // Opens a file for writing from its beginning: created when missing, emptied when not. For the
  // outputs that a run makes whole (the table, the MARC records), never the three files.
  virtual OpenedOutput OpenForWriting(const std::string& name) = 0;
  // Which file `name` names now; not `known` when there is none (or it cannot be looked at).
  virtual FileIdentity IdentityOf(const std::string& name) = 0;
};

// The real file system. With `dashIsStandardStream` (batch mode), the name "-" is standard
// input to OpenForReading and standard output to OpenForAppend; it is known as the same file as
// another name only when it is a regular file there, and every output named "-" is one file.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(bool dashIsStandardStream = false)
      : dashIsStandardStream_(dashIsStandardStream) {}
  OpenedInput OpenForReading(const std::string& name) override;
  OpenedOutput OpenForAppend(const std::string& name) override;
  OpenedOutput OpenForWriting(const std::string& name) override;
  FileIdentity IdentityOf(const std::string& name) override;

 private:
  bool IsStandardStream(const std::string& name) const {
    return dashIsStandardStream_ && name == "-";
  }

  bool dashIsStandardStream_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_FILES_H_
