// Closed standard descriptors opened on /dev/null; see standard_descriptors.h.
#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace udcsplit {

ClosedStandardDescriptors OpenClosedStandardDescriptors() {
  ClosedStandardDescriptors closed;
  bool* const flags[] = {&closed.input, &closed.output, &closed.error};
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    *flags[fd] = true;
    // open() gives the lowest free number, which is `fd` itself: the ones below it are open.
    const int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) close(opened);
  }
  return closed;
}

}  // namespace udcsplit
