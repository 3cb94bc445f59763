// The record tap's calls of the listener.
#include "output/record_tap.h"

#include "output/streamed_array.h"

namespace udcsplit {

void RecordTap::HandOverInPlace() const {
  FenceStreamedStores();
  listener_->ChunkWritten(*inPlace_);
}

}  // namespace udcsplit
