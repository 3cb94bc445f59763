// Whole keys read from a terminal in raw mode, one byte at a time, so that what follows a key
// stays unread in the terminal.
#ifndef UDCSPLIT_PLATFORM_TERMINAL_KEYS_H_
#define UDCSPLIT_PLATFORM_TERMINAL_KEYS_H_

#include <string>

#include "platform/console_output.h"
#include "platform/key_decoder.h"

namespace udcsplit {

enum class KeyRead { kKey, kEnd, kSignal };

class TerminalKeys {
 public:
  // Reads from `fd`; `output` is written out before every wait for input.
  TerminalKeys(int fd, ConsoleOutput& output) : fd_(fd), output_(output) {}

  // Reads one whole key: its kind and bytes (kKey). A lone ESC waits briefly for the rest of an
  // escape sequence. kEnd at the end of the terminal with nothing read; kSignal when a signal
  // cut the wait short (the bytes read so far stay for the next call).
  KeyRead Read(KeyKind& kind, std::string& bytes);
  // True when bytes of a key were read and not yet taken.
  bool HasPending() const { return !pending_.empty(); }

 private:
  KeyRead TakePending(DecodedKey key, KeyKind& kind, std::string& bytes);

  int fd_;
  ConsoleOutput& output_;
  // Bytes read but not yet decoded into a key.
  std::string pending_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_TERMINAL_KEYS_H_
