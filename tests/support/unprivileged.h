// Running test code as the unprivileged user "nobody", so that file permissions apply to it
// even when the tests run as root.
#ifndef UDCSPLIT_TESTS_SUPPORT_UNPRIVILEGED_H_
#define UDCSPLIT_TESTS_SUPPORT_UNPRIVILEGED_H_

#include <functional>

namespace udcsplit::testing {

// Drops root's groups and becomes "nobody"; false when that fails. For a child process only.
bool BecomeNobody();

// Runs `body` here when the tests do not run as root. As root it runs in a child process that
// became "nobody": its failures are reported there and fail the test here. The body makes its
// own temporary folders, so that they belong to the user that uses them.
void RunUnprivileged(const std::function<void()>& body);

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_UNPRIVILEGED_H_
