/*
 * Drives CheckSingleInstance against real lock files in a fresh temporary folder. It takes the
 * lock paths in order of preference and fills an InstanceLock, whose descriptors the tests close
 * by hand to play the part of a copy that exits. A second check made while those are open must
 * come back as kAlreadyRunning.
 */
#include "shell/single_instance.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace cv::shell {
namespace {

class SingleInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
    char tmpl[] = "/tmp/single_instance_test.XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// flock locks belong to the open file, so a second open in this process stands for a
// second copy of the program.
TEST_F(SingleInstanceTest, ASecondCopyFindsTheLockAndAsksTheFirstToComeForward) {
  const std::vector<std::string> paths{(dir_ / "app.lock").string()};
  InstanceLock first;
  ASSERT_EQ(CheckSingleInstance(paths, &first), InstanceCheck::kFirst);
  EXPECT_EQ(first.socketPath, (dir_ / "app.sock").string());
  int raised = 0;
  ListenForRaise(first, [&] { ++raised; });

  InstanceLock second;
  EXPECT_EQ(CheckSingleInstance(paths, &second), InstanceCheck::kAlreadyRunning);
  EXPECT_EQ(second.lockFd, -1);
  // The iteration does not block, so the loop keeps polling until the callback has run or ten
  // seconds pass; a lost request then fails the expectation below instead of hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (raised == 0 && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(raised, 1);

  // The lock goes with its holder; a leftover socket file does not stop the next copy.
  close(first.lockFd);
  close(first.listenFd);
  InstanceLock next;
  EXPECT_EQ(CheckSingleInstance(paths, &next), InstanceCheck::kFirst);
  EXPECT_GE(next.listenFd, 0);
  close(next.lockFd);
  close(next.listenFd);
}

TEST_F(SingleInstanceTest, AnUnusableLockFallsBackToTheNextAndNoneRunsUnguarded) {
  // The parent folder is never made, so no lock file can be created here and the check has to move
  // on.
  const std::string unusable = (dir_ / "missing-folder" / "app.lock").string();
  const std::string fallback = (dir_ / "app.lock").string();
  InstanceLock held;
  EXPECT_EQ(CheckSingleInstance({unusable, fallback}, &held), InstanceCheck::kFirst);
  EXPECT_TRUE(fs::exists(fallback));
  InstanceLock again;
  EXPECT_EQ(CheckSingleInstance({unusable, fallback}, &again), InstanceCheck::kAlreadyRunning);
  close(held.lockFd);
  close(held.listenFd);

  InstanceLock none;
  EXPECT_EQ(CheckSingleInstance({unusable}, &none), InstanceCheck::kUnguarded);
  // A symlink planted in a shared folder is not followed.
  fs::create_symlink(dir_ / "target", dir_ / "planted.lock");
  EXPECT_EQ(CheckSingleInstance({(dir_ / "planted.lock").string()}, &none), InstanceCheck::kUnguarded);
  // The link's target does not exist, so an open that followed the link and created the file would
  // have left one here.
  EXPECT_FALSE(fs::exists(dir_ / "target"));
}

TEST(DefaultLockPathsTest, GlobalFirstThenTheUsersRuntimeFolder) {
  setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  EXPECT_EQ(DefaultLockPaths(), (std::vector<std::string>{"/tmp/cvcontract-single-instance.lock",
                                                          "/run/user/1000/cvcontract-single-instance.lock"}));
  // Without the variable no second folder is known, and the list shrinks to the one under /tmp.
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(DefaultLockPaths(), std::vector<std::string>{"/tmp/cvcontract-single-instance.lock"});
}

}  // namespace
}  // namespace cv::shell
