// Marking line ends, and putting a note on the disk.
#include "recovery/line_ends.h"

#include <algorithm>

namespace udcsplit {
namespace {

// The benchmark's build without syncs (UDCSPLIT_WITHOUT_SYNCS) tells what the disk costs from
// what the program does; every other build syncs.
#ifdef UDCSPLIT_WITHOUT_SYNCS
constexpr bool kSyncs = false;
#else
constexpr bool kSyncs = true;
#endif

}  // namespace

LineEnds::LineEnds(std::vector<OutputStream*> files, Journal* journal, int64_t lineBeforeStart,
                   Clock& clock, std::vector<const HeldBack*> heldBack)
    : files_(std::move(files)),
      heldBack_(std::move(heldBack)),
      journal_(journal),
      lineBeforeStart_(lineBeforeStart),
      clock_(clock),
      lastNote_(clock.Milliseconds()) {
  last_.line = lineBeforeStart;
  for (size_t k = 0; k < files_.size(); ++k) last_.offsets[k] = files_[k]->Position();
  noted_ = last_;
  logHandedOverAtLook_ = files_[2]->HandedOver();
}

bool LineEnds::HoldsBack() const {
  return std::any_of(heldBack_.begin(), heldBack_.end(),
                     [](const HeldBack* output) { return output->HoldsBack(); });
}

void LineEnds::MarkAt(int64_t line, const RecordFileOffsets& recordFiles) {
  if (HoldsBack()) return;
  last_.line = std::max(line, lineBeforeStart_);
  for (size_t k = 0; k < files_.size(); ++k) {
    last_.offsets[k] = k < recordFiles.size() ? recordFiles[k] : files_[k]->Position();
  }
  LookAtTheClock();
}

void LineEnds::LookAtTheClock() {
  logHandedOverAtLook_ = files_[2]->HandedOver();
  if (journal_ == nullptr) return;
  const int64_t now = clock_.Milliseconds();
  if (now - lastNote_ < kNoteInterval) return;
  lastNote_ = now;
  NoteDurably(last_);
}

void LineEnds::NoteLast() {
  if (journal_ == nullptr || last_ == noted_) return;
  NoteDurably(last_);
}

void LineEnds::NoteDurably(const LineEnd& end) {
  // The data first, then the note that names it: a note on the disk names bytes on the disk.
  for (OutputStream* file : files_) file->Flush();
  for (size_t k = 0; kSyncs && k < files_.size(); ++k) {
    if (std::find(files_.begin(), files_.begin() + static_cast<std::ptrdiff_t>(k), files_[k]) ==
        files_.begin() + static_cast<std::ptrdiff_t>(k)) {
      files_[k]->Sync();
    }
  }
  journal_->Note(end, kSyncs);
  noted_ = end;
}

}  // namespace udcsplit
