/*
 * Exercises ClipLibrary.LoadFolder against real files in a temporary folder. The fixture empties
 * the folder before each test and collects the "warn" lines logged meanwhile, so a test can check
 * both which clips a load leaves behind and what it complained about. WAV files are written with
 * the WavBuilder helpers, then looked up by their file name without the extension.
 */
#include <unistd.h>
#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WavBuilder.h"
#include "engine/base/Log.h"

namespace {

using namespace audio_test;
using platform::audio::ClipLibrary;

class ClipLibraryFolder : public testing::Test {
protected:
  void SetUp() override {
    // One folder per process: ctest runs the tests of this program side by side.
    folder_ = std::filesystem::path(testing::TempDir()) / ("clip_library_test-" + std::to_string(getpid()));
    // Clears whatever an earlier run with the same process id left behind, since a stray file
    // would change the load count.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    listener_ = platform::log::AddListener([this](std::string_view level, std::string_view line) {
      if (level == "warn") warnings_.emplace_back(line);
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it must be gone before the fixture is destroyed.
    platform::log::RemoveListener(listener_);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  std::vector<std::string> warnings_;
  int listener_ = 0;
};

TEST_F(ClipLibraryFolder, WavFilesJoinAndReplaceGeneratedSoundsAndBadOnesAreSkippedWithAWarning) {
  WriteFile(folder_ / "coin.wav", Riff({Chunk("fmt ", FmtBody({})), Chunk("data", Pcm16({1000, 2000, 3000}))}));
  WriteFile(folder_ / "siren.wav", Riff({Chunk("fmt ", FmtBody({})), Chunk("data", Pcm16({5}))}));
  WriteFile(folder_ / "broken.wav", Bytes{'R', 'I', 'F', 'F'});
  WriteFile(folder_ / "notes.txt", Bytes{'h', 'i'});

  ClipLibrary library;
  library.AddGameSounds();
  // Only coin and siren count: broken.wav is cut after its first four bytes, and notes.txt is
  // passed over without adding a warning.
  EXPECT_EQ(library.LoadFolder(folder_), 2);

  ASSERT_NE(library.Find("coin"), nullptr);
  EXPECT_EQ(library.Find("coin")->Frames(), 3) << "the recorded coin replaces the generated one";
  EXPECT_NE(library.Find("siren"), nullptr);
  EXPECT_EQ(library.Find("broken"), nullptr);
  EXPECT_EQ(library.Find("notes"), nullptr);
  EXPECT_NE(library.Find("music"), nullptr);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("broken.wav"), std::string::npos) << warnings_[0];
}

TEST_F(ClipLibraryFolder, MissingFolderLoadsNothingQuietly) {
  ClipLibrary library;
  EXPECT_EQ(library.LoadFolder(folder_ / "absent"), 0);
  EXPECT_TRUE(library.Names().empty());
  EXPECT_TRUE(warnings_.empty());
}

}  // namespace
