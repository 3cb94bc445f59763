// A listener that hears a chunk of events as it hears them one by one.
#include "output/record_listener.h"

#include "output/event_chunk.h"

namespace udcsplit {

void RecordListener::ChunkWritten(EventChunk& chunk) { chunk.HandOn(*this, 0, chunk.size()); }

}  // namespace udcsplit
