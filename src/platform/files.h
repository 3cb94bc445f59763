// The files of a run: the input opened for reading, the three outputs opened for appending and
// locked, the journal beside the log, and the files that recovery takes back to a line end.
//
// This is the only place that talks to the file system; the implementations live in
// platform/posix and platform/windows. Every failure is thrown as RunError with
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
  uint64_t size = 0;     // the bytes it held when it was opened
  bool regular = false;  // a plain file (not a device, a pipe or a terminal)
  bool created = false;  // this open made it
};

// An output file that recovery takes back to the end of a whole line: read anywhere, cut short.
// It is locked as the outputs of a run are.
class RepairFile {
 public:
  virtual ~RepairFile() = default;
  virtual uint64_t Size() = 0;
  // Reads up to `capacity` bytes from `offset` on; fewer only at the end of the file.
  virtual size_t ReadAt(uint64_t offset, char* buffer, size_t capacity) = 0;
  // Cuts the file to its first `size` bytes and waits until that is on the disk.
  virtual void CutTo(uint64_t size) = 0;
  virtual FileIdentity Identity() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing file for reading from its beginning.
  virtual OpenedInput OpenForReading(const std::string& name) = 0;
  // Opens a file for appending: its content is kept, and it is created empty when missing. A
  // plain file is locked (an exclusive advisory lock, not waited for) until it is closed: one
  // that another program holds locked is error 70 (kErrorFileInUse), and the file is left as
  // it was.
  virtual OpenedOutput OpenForAppend(const std::string& name) = 0;
  // Opens a file for writing from its beginning: created when missing, emptied when not. For the
  // outputs that a run makes whole (the table, the MARC records), never the three files.
  virtual OpenedOutput OpenForWriting(const std::string& name) = 0;
  // Which file `name` names now; not `known` when there is none (or it cannot be looked at).
  virtual FileIdentity IdentityOf(const std::string& name) = 0;
  // Creates `name`, which must not be there yet, for appending; not locked. A name that stands
  // for anything already, a file, a folder or a link (dangling or not), is error 55, and
  // nothing is opened through it: the run's own temporary names never write over another's file.
  virtual std::unique_ptr<ByteSink> OpenFresh(const std::string& name) = 0;
  // Waits until the entries of the folder that holds `name` are on the disk: that `name` was
  // created, renamed or removed survives a power cut once this returns.
  virtual void SyncFolderOf(const std::string& name) = 0;
  // Gives the file `from` the name `to`, replacing a file of that name, in one step.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Opens an existing file for recovery, locked as OpenForAppend locks.
  virtual std::unique_ptr<RepairFile> OpenForRepair(const std::string& name) = 0;
  // Removes `name`; a name that is already gone is no failure.
  virtual void Remove(const std::string& name) = 0;
};

// The real file system of the platform the program is built for (platform/posix or
// platform/windows). Names are UTF-8 and opened as the operator gave them. With
// `dashIsStandardStream` (batch mode), the name "-" is standard input to OpenForReading and
// standard output to OpenForAppend; it is known as the same file as another name only when it
// is a regular file there, and every output named "-" is one file. When standard output was
// closed as the program started (`standardOutputClosed`), an output named "-" is error 61:
// nothing could hold what is written there; likewise an input named "-" read from a standard
// input closed at the start (`standardInputClosed`) is error 57, not an empty input.
class SystemFileSystem : public FileSystem {
 public:
  explicit SystemFileSystem(bool dashIsStandardStream = false, bool standardOutputClosed = false,
                            bool standardInputClosed = false)
      : dashIsStandardStream_(dashIsStandardStream),
        standardOutputClosed_(standardOutputClosed),
        standardInputClosed_(standardInputClosed) {}
  OpenedInput OpenForReading(const std::string& name) override;
  OpenedOutput OpenForAppend(const std::string& name) override;
  OpenedOutput OpenForWriting(const std::string& name) override;
  FileIdentity IdentityOf(const std::string& name) override;
  std::unique_ptr<ByteSink> OpenFresh(const std::string& name) override;
  void SyncFolderOf(const std::string& name) override;
  void Rename(const std::string& from, const std::string& to) override;
  std::unique_ptr<RepairFile> OpenForRepair(const std::string& name) override;
  void Remove(const std::string& name) override;

 private:
  bool IsStandardStream(const std::string& name) const {
    return dashIsStandardStream_ && name == "-";
  }

  OpenedOutput StandardOutput(const std::string& name) const;

  bool dashIsStandardStream_;
  bool standardOutputClosed_;
  bool standardInputClosed_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_FILES_H_
