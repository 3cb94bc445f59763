// udcsplit: wires the real terminal, clock and files to the program.
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "run/program.h"

int main() {
  udcsplit::PosixConsole console;
  udcsplit::SystemClock clock;
  udcsplit::PosixFileSystem fileSystem;
  return udcsplit::RunProgram(console, clock, fileSystem);
}
