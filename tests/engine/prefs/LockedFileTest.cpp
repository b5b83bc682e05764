// Another program holds the store file locked when the game starts (the store goes on with what it could
// read and saves once the file is free) or in the middle of a session (each commit gives up at once and a
// later one lands). What the session changed is saved, and what the other program changed meanwhile is not
// overwritten from an older value.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PrefsTestSupport.h"
#include "engine/prefs/PreferenceStore.h"

namespace platform {
namespace {

using prefs_test::LogLineCapture;
using prefs_test::StoreLock;
using prefs_test::TempDir;
using Mode = StoreLock::Mode;

class LockedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto store = PreferenceStore::Open(file);
    store->SetInt("Money", 100);
    store->SetInt("Viper", 0);
    ASSERT_TRUE(store->Commit());
  }

  // Commits each frame (every 16 ms) until a commit saves everything, for at most 20 retry periods.
  static bool CommitUntilSaved(PreferenceStore& store) {
    const auto deadline = std::chrono::steady_clock::now() + 20 * PreferenceStore::kLockRetry;
    while (std::chrono::steady_clock::now() < deadline) {
      if (store.Commit() && !store.locked()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return false;
  }

  int LinesWith(std::string_view part) const {
    int count = 0;
    for (const auto& line : log.lines) count += line.text.find(part) != std::string::npos;
    return count;
  }

  LogLineCapture log;
  TempDir dir;
  std::filesystem::path file = dir / "prefs.sqlite";
};

TEST_F(LockedFileTest, AStoreLockedAtOpenIsReadPastTheLockAndSavedOnceFree) {
  StoreLock other(file);
  ASSERT_TRUE(other.held());
  auto store = PreferenceStore::Open(file);
  EXPECT_TRUE(store->locked());
  EXPECT_EQ(store->GetInt("Money"), 100) << "the balance is read past the lock";
  store->SetInt("Money", 150);
  store->SetInt("Viper", 1);
  EXPECT_FALSE(store->Commit()) << "nothing is saved yet";
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_EQ(store->GetInt("Money"), 150);

  other.Release();
  ASSERT_TRUE(CommitUntilSaved(*store));
  store.reset();
  auto reread = PreferenceStore::Open(file);
  EXPECT_EQ(reread->GetInt("Money"), 150);
  EXPECT_EQ(reread->GetInt("Viper"), 1);
  EXPECT_EQ(LinesWith("is locked by another program"), 1);
  EXPECT_EQ(LinesWith("is free again"), 1);
  EXPECT_EQ(LinesWith("damaged"), 0);
}

TEST_F(LockedFileTest, KeysAnotherProgramChangedUnderItsLockKeepItsValues) {
  StoreLock other(file, Mode::Exclusive, "UPDATE prefs SET value = 500 WHERE key = 'Money'");
  ASSERT_TRUE(other.held());
  auto store = PreferenceStore::Open(file);
  ASSERT_TRUE(store->locked());
  ASSERT_EQ(store->GetInt("Money"), 100) << "past the lock only the older balance can be read";
  store->SetInt("Money", store->GetInt("Money") + 30);
  store->SetInt("Viper", 1);

  other.Release();
  ASSERT_TRUE(CommitUntilSaved(*store));
  EXPECT_EQ(store->GetInt("Money"), 500) << "a balance built on the older one does not overwrite the newer";
  store.reset();
  auto reread = PreferenceStore::Open(file);
  EXPECT_EQ(reread->GetInt("Money"), 500);
  EXPECT_EQ(reread->GetInt("Viper"), 1) << "what only this session changed is saved";
  EXPECT_EQ(LinesWith("another program changed 1 keys"), 1);
}

TEST_F(LockedFileTest, ALockTakenMidSessionMakesCommitsGiveUpUntilItGoes) {
  auto store = PreferenceStore::Open(file);
  store->SetInt("Money", 120);
  ASSERT_TRUE(store->Commit());
  // While the store is open another program can only start a write, which holds up every other writer.
  StoreLock other(file, Mode::Writing);
  ASSERT_TRUE(other.held());
  store->SetInt("Money", 140);
  EXPECT_FALSE(store->Commit());
  store->SetInt("Viper", 1);
  EXPECT_FALSE(store->Commit());
  EXPECT_FALSE(store->locked()) << "the store stays open; only its commits wait";
  EXPECT_EQ(store->GetInt("Money"), 140);

  other.Release();
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(LinesWith("cannot save"), 1) << "said once per streak";
  EXPECT_EQ(LinesWith("works again"), 1);
  store.reset();
  auto reread = PreferenceStore::Open(file);
  EXPECT_EQ(reread->GetInt("Money"), 140);
  EXPECT_EQ(reread->GetInt("Viper"), 1);
}

}  // namespace
}  // namespace platform
