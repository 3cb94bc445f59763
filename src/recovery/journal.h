// The journal: a small side file beside the log that says where the three output files stood at
// the end of an input line, so that recovery can take them back to a line that all three hold
// whole after a crash, a power cut or a stop that showed no summary.
//
// A run starts it afresh with a note for where the files stood when they were opened, adds a
// note at the end of a line once its writers have handed a few megabytes to the system since the
// last one, and removes it when the run ends cleanly. A note may name bytes that are still in a
// writer's buffer: recovery takes the latest note that the files on disk reach. The format is text,
// one note per line:
//
//   udcsplit journal 1
//   <line> <ok offset> <problems offset> <log offset> <check>
//
// numbers in decimal, the check the FNV-1a hash (32 bits, 8 hex digits) of the text before it,
// every line ending in CR LF. A line that is cut short or fails its check (the end of a file
// after a power cut) is ignored.
#ifndef UDCSPLIT_RECOVERY_JOURNAL_H_
#define UDCSPLIT_RECOVERY_JOURNAL_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_streams.h"
#include "recovery/line_end.h"

namespace udcsplit {

class Journal {
 public:
  // The journal that belongs to the log `logName`: beside it, with ".journal" added.
  static std::string NameFor(std::string_view logName);

  // Writes the first line and the note `start` (where the files stand as the run begins) to
  // `sink`, which the journal owns, as one write: a journal is never there without its first
  // note.
  Journal(std::unique_ptr<ByteSink> sink, const LineEnd& start);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Line `end.line` ends at the offsets of `end`. Written to the file at once, as one write.
  // A writer of the files calls this at a line boundary; the files need not hold the bytes yet.
  void Note(const LineEnd& end);
  // Closes the file (it stays on disk).
  void Close();

  // One note as it stands in the file.
  static std::string FormatNote(const LineEnd& end);
  // The sound notes of a journal's bytes, in order; empty when the first line is not the
  // journal's (or a power cut took the note written with it).
  static std::vector<LineEnd> ReadNotes(std::string_view bytes);

 private:
  std::unique_ptr<ByteSink> sink_;
  bool closed_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RECOVERY_JOURNAL_H_
