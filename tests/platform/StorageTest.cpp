#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Storage.h"
#include "support/TempDir.h"

namespace kagura {
namespace {

TEST(Storage, AtomicWriteReplacesAndLeavesNoTemporary) {
  TempDir dir;
  Storage s(dir.path());
  std::string file = dir.path() + "/save.json";
  ASSERT_TRUE(s.WriteTextAtomic(file, "first"));
  ASSERT_TRUE(s.WriteTextAtomic(file, "second"));
  EXPECT_EQ(s.ReadText(file).value_or(""), "second");
  EXPECT_FALSE(s.Exists(file + ".tmp"));
  EXPECT_FALSE(s.ReadText(dir.path() + "/missing").has_value());
}

TEST(Storage, FailedWriteKeepsTheOldFile) {
  for (auto step : {Storage::Step::Open, Storage::Step::Write, Storage::Step::Sync, Storage::Step::Rename}) {
    TempDir dir;
    Storage s(dir.path());
    std::string file = dir.path() + "/save.json";
    ASSERT_TRUE(s.WriteTextAtomic(file, "good"));
    // Set only after the first write, so "good" is in place before the chosen step starts to fail.
    s.failAt = [step](Storage::Step at) { return at == step; };
    EXPECT_FALSE(s.WriteTextAtomic(file, "bad")) << int(step);
    EXPECT_EQ(s.ReadText(file).value_or(""), "good") << int(step);
    EXPECT_FALSE(s.Exists(file + ".tmp")) << int(step);
  }
}

TEST(Storage, DataDirCreatedAndDefaultPerUser) {
  TempDir dir;
  // Two levels below the temporary directory, so the parent has to be created too.
  Storage s(dir.path() + "/a/b");
  EXPECT_TRUE(s.EnsureDataDir());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/a/b"));
  EXPECT_NE(Storage::DefaultDataDir().find("kagura"), std::string::npos);
}

// The web page's say in a claim: another tab holding the save, or a browser without storage,
// answers the claim before the folder's own lock is even made, so nothing is written.
TEST(Storage, HostClaimAnswersBeforeTheFolderIsLocked) {
  for (auto answer : {Storage::Claim::Busy, Storage::Claim::Unusable}) {
    TempDir dir;
    Storage s(dir.path());
    s.hostClaim = [answer] { return answer; };
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.ClaimDataDir(), answer);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << "the run says it is not saved";
    EXPECT_FALSE(s.claimed());
    EXPECT_FALSE(s.Exists(dir.path() + "/" + Storage::kLockName)) << int(answer);
  }
  TempDir dir;
  Storage s(dir.path());
  s.hostClaim = [] { return Storage::Claim::Ready; };
  EXPECT_EQ(s.ClaimDataDir(), Storage::Claim::Ready);
  EXPECT_TRUE(s.claimed());
}

// Each change that reached the folder is told (the page then flushes it); a failed one is not.
TEST(Storage, ChangesThatLandAreTold) {
  TempDir dir;
  Storage s(dir.path());
  int told = 0;
  s.onChanged = [&told] { ++told; };
  const std::string file = dir.path() + "/save.json";
  ASSERT_TRUE(s.WriteTextAtomic(file, "first"));
  EXPECT_EQ(told, 1);
  ASSERT_TRUE(s.Rename(file, file + ".moved"));
  EXPECT_EQ(told, 2);
  s.failAt = [](Storage::Step at) { return at == Storage::Step::Rename || at == Storage::Step::Move; };
  EXPECT_FALSE(s.WriteTextAtomic(file, "second"));
  EXPECT_FALSE(s.Rename(file + ".moved", file));
  EXPECT_EQ(told, 2) << "nothing changed";
}

}  // namespace
}  // namespace kagura
