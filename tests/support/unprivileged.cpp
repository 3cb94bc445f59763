// Test code run as "nobody"; see unprivileged.h.
#include "support/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace udcsplit::testing {
namespace {

// The exit status of a child that could not become "nobody".
constexpr int kCannotDrop = 125;

}  // namespace

bool BecomeNobody() {
  constexpr uid_t kNobody = 65534;
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

void RunUnprivileged(const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  std::cout.flush();
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0) << "fork failed";
  if (pid == 0) {
    if (!BecomeNobody()) _exit(kCannotDrop);
    // The temporary folder that TMPDIR names may be root's own; /tmp is open to every user.
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error || access(temp.c_str(), W_OK | X_OK) != 0) setenv("TMPDIR", "/tmp", 1);
    body();
    std::cout.flush();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) {
    GTEST_SKIP() << "running as root, and the user nobody cannot be taken on";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the run as nobody failed (its failures are printed above); wait status " << status;
}

}  // namespace udcsplit::testing
