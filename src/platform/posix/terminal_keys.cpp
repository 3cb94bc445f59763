// Whole keys from the terminal; see terminal_keys.h.
#include "platform/terminal_keys.h"

#include <unistd.h>

#include <cerrno>

#include "platform/input_wait.h"

namespace udcsplit {
namespace {

// How long a lone ESC waits for the rest of an escape sequence.
constexpr int kEscapeWaitMs = 50;

}  // namespace

KeyRead TerminalKeys::Read(KeyKind& kind, std::string& bytes) {
  for (;;) {
    if (!pending_.empty()) {
      const DecodedKey key = DecodeKey(pending_, true);
      if (key.kind != KeyKind::kIncomplete) return TakePending(key, kind, bytes);
    }
    output_.Flush();
    const Wait wait = WaitForInput(fd_, pending_.empty() ? -1 : kEscapeWaitMs);
    if (wait == Wait::kSignal) return KeyRead::kSignal;
    if (wait == Wait::kTimeout) return TakePending(DecodeKey(pending_, false), kind, bytes);
    char byte = 0;
    const ssize_t count = read(fd_, &byte, 1);
    if (count == 1) {
      pending_ += byte;
      continue;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // End of the terminal (0, or EIO after a hang-up).
    if (pending_.empty()) return KeyRead::kEnd;
    return TakePending(DecodeKey(pending_, false), kind, bytes);
  }
}

KeyRead TerminalKeys::TakePending(DecodedKey key, KeyKind& kind, std::string& bytes) {
  kind = key.kind;
  bytes.assign(pending_, 0, key.length);
  pending_.erase(0, key.length);
  return KeyRead::kKey;
}

}  // namespace udcsplit
