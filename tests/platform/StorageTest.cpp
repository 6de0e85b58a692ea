/*
 * Checks that Storage replaces a file as a whole: when any one of four steps fails, the old text
 * stays readable and no .tmp file is left.
 */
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

}  // namespace
}  // namespace kagura
