// A listener that hears a chunk of events as it hears them one by one.
#include "base/record_event.h"

#include "base/event_chunk.h"

namespace udcsplit {

void RecordListener::ChunkWritten(EventChunk& chunk) { chunk.HandOn(*this, 0, chunk.size()); }

}  // namespace udcsplit
