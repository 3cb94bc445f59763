// An output that a run makes beside the three record files: the table, the records written back,
// the report, and whatever comes after them. Each is one class behind this interface, and the
// run holds a list of them (run/side_outputs): it opens them in the list's order, hands their
// listeners every record, and finishes, closes or discards them in loops, so that no list of
// outputs is kept by hand anywhere else.
//
// An output never writes the three files; it only hears of their records. Its streams are the
// run's (SideFiles), which closes them with the record files.
#ifndef UDCSPLIT_OUTPUT_SIDE_OUTPUT_H_
#define UDCSPLIT_OUTPUT_SIDE_OUTPUT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "output/held_back.h"
#include "output/output_stream.h"
#include "output/record_listener.h"

namespace udcsplit {

// How a run ends, for what an output still writes.
enum class SideEnding : uint8_t {
  kWhole,       // the input's end, a stop between or in a line, a signal: all it waits for
  kAfterError,  // a run-time error: only what is held already (the error may be its own file)
};

// A stream that the journal keeps beside the three files, under its role's name.
struct Journalled {
  std::string_view role;
  OutputStream* stream = nullptr;
  const HeldBack* heldBack = nullptr;  // when it may hold lines back from the stream
};

class SideOutput {
 public:
  virtual ~SideOutput() = default;

  // The listener it brings; none for an output that hears no record.
  virtual RecordListener* listener() { return nullptr; }
  // The stream that the journal keeps beside the three files (where it is a plain file), so that
  // recovery takes it back with them and a resumed run goes on with it; none when it is not kept.
  virtual Journalled journalled() { return {}; }
  // Writes what it holds back for the run's end. An output may feed the ones before it in the
  // list (the records written back mark the table's lines), so the run finishes them in the
  // reverse of the list's order. Throws RunError.
  virtual void Finish(SideEnding ending) { static_cast<void>(ending); }
  // Closes what it owns beyond the run's streams (a workbook put together from its temporary
  // files), after the streams. Throws RunError.
  virtual void Close() {}
  // Gives up what it would write, for a run refused before its first line.
  virtual void Discard() noexcept {}
};

// What the run lends an output to open its files: every file is checked against the input, the
// record files and the outputs before it (error 55), and one that the run created is removed
// again when the run is refused at its start.
class SideFiles {
 public:
  virtual ~SideFiles() = default;
  // A stream of the run's, appending or written from its beginning; the run closes it.
  virtual OutputStream& OpenStream(const std::string& name, bool append) = 0;
  // For a file that the output opens itself: refuses `name` (error 55) before it is touched.
  virtual void RefuseSameFile(const std::string& name) = 0;
  // The file `name` that the output has opened itself, `created` when it was not there before.
  virtual void Track(const std::string& name, bool created) = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_SIDE_OUTPUT_H_
