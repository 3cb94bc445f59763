// The journal: a small side file beside the log that says which files a run writes and where they
// stood at the end of an input line, so that recovery can take them back to a line that all of
// them hold whole after a crash, a power cut or a stop that showed no summary.
//
// A run starts it afresh, before it writes a line, with its header (each file by its role, the
// name it was given and its identity, and the command line that resumes the run) and a note for
// where the files stood when they were opened; it adds a note now and then at the end of a line,
// and removes the journal when the run ends cleanly. A note is written only once the bytes it
// names are on the disk, and the journal is synced after every note, so a note that survives a
// power cut names bytes that survived it too. The format is text, every line ending in CR LF:
//
//   udcsplit journal 2
//   file <role> <device> <inode> <name in hex>       one line a file: ok, problems, log, table
//   arg <argument in hex>                            the command line that resumes the run
//   begun <check>                                    the check of every byte before it
//   <line> <offset>... <check>                       one offset a file, in the order above
//   recovered <line> <check>                         recovery took the files back to <line>
//
// numbers in decimal, the check the FNV-1a hash (32 bits, 8 hex digits) of the text before it on
// its line (of the whole header, for `begun`). A note that is cut short or fails its check (the
// end of a file after a power cut) is ignored.
#ifndef UDCSPLIT_RECOVERY_JOURNAL_H_
#define UDCSPLIT_RECOVERY_JOURNAL_H_

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/held_back.h"
#include "platform/byte_streams.h"
#include "platform/files.h"
#include "recovery/line_end.h"

namespace udcsplit {

// The files a journal describes, in the order of the offsets of its notes: the three record files
// first (kRecordFiles), in the order of kRecordFileRoles.
struct JournalFile {
  std::string role;  // a word of kRecordFileRoles, or the output's own ("table")
  std::string name;  // as the run was given it
  FileIdentity identity;
};
inline constexpr std::array<std::string_view, kRecordFiles> kRecordFileRoles = {"ok", "problems",
                                                                                "log"};

class OutputStream;

// A file of the journal as the run writes it: the journal's words for it, and its stream.
struct JournalledFile {
  JournalFile file;
  OutputStream* stream = nullptr;
  const HeldBack* heldBack = nullptr;  // what may hold lines back from the stream
};

struct JournalHeader {
  std::vector<JournalFile> files;
  std::vector<std::string> resumeArguments;
};

// What a journal's bytes hold.
struct JournalContents {
  JournalHeader header;
  std::vector<LineEnd> notes;        // the sound ones, in order; the first is the run's start
  std::optional<int64_t> recovered;  // the line recovery took the files back to
};

class Journal {
 public:
  // The journal that belongs to the log `logName`: beside it, with ".journal" added.
  static std::string NameFor(std::string_view logName);
  // The temporary name a journal is made whole under before it takes its name.
  static std::string TemporaryFor(std::string_view journalName);
  // Creates the temporary `name` afresh. What a crash of the program left there (its journal's
  // first bytes, or nothing, or NUL bytes after a power cut) is removed first; anything else
  // that has the name is error 55, never opened for writing.
  static std::unique_ptr<ByteSink> OpenTemporary(FileSystem& fileSystem, const std::string& name);

  // Writes the header and the note `start` (where the files stand as the run begins) to `sink`,
  // which the journal owns, as one write, and syncs it: a journal is never there without its
  // first note.
  Journal(std::unique_ptr<ByteSink> sink, const JournalHeader& header, const LineEnd& start);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Line `end.line` ends at the offsets of `end`. REQUIRES: the files hold those bytes on the
  // disk already. Written to the file at once, as one write, and synced (but for the
  // benchmark's build without syncs, `sync` false).
  void Note(const LineEnd& end, bool sync = true);
  // Closes the file (it stays on disk).
  void Close();

  // The bytes of a journal that recovery leaves: the header, the note `end` and the mark that
  // the files were taken back to it.
  static std::string Recovered(const JournalHeader& header, const LineEnd& end);
  // One note as it stands in the file, with `files` offsets.
  static std::string FormatNote(const LineEnd& end, size_t files);
  // What a journal's bytes hold; none when its header is not whole and sound (an empty file, a
  // journal of another version, garbage).
  static std::optional<JournalContents> Read(std::string_view bytes);

 private:
  std::unique_ptr<ByteSink> sink_;
  size_t files_;
  bool closed_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RECOVERY_JOURNAL_H_
