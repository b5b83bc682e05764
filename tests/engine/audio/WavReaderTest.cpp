/*
 * Feeds WAV files built by WavBuilder to the reader and checks the decoded clip or the error text.
 * Most tests hand ParseWav bytes in memory together with a name, which becomes the clip's name on
 * success and the start of the message on failure. The last test goes through LoadWav and a
 * temporary folder instead. Sample values are mostly chosen to be exact in binary, so they can be
 * compared without a tolerance.
 */
#include <unistd.h>
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <limits>

#include "WavBuilder.h"

namespace {

using namespace audio_test;
using platform::audio::LoadWav;
using platform::audio::ParseWav;

// Samples are divided by 32768: 16384 gives 0.5 and -32768 gives -1. The largest value, 32767,
// falls just short of 1, hence the tolerance on it.
TEST(WavReader, DecodesSixteenBitMono) {
  const auto load = ParseWav(Riff({Chunk("fmt ", FmtBody({})), Chunk("data", Pcm16({0, 16384, -32768, 32767}))}), "tone");
  ASSERT_TRUE(load) << load.error;
  EXPECT_EQ(load.clip->Name(), "tone");
  EXPECT_EQ(load.clip->Channels(), 1);
  ASSERT_EQ(load.clip->Frames(), 4);
  EXPECT_EQ(load.clip->Sample(1, 0), 0.5f);
  EXPECT_EQ(load.clip->Sample(2, 1), -1.0f) << "mono gives the same sample to the right channel";
  EXPECT_NEAR(load.clip->Sample(3, 0), 1.0f, 1e-4f);
}

// Eight-bit samples are unsigned with silence at 128, so 192 gives (192 - 128) / 128 = 0.5 and 0
// gives -1. Three bytes make an odd chunk, and the frame count shows that its padding byte is not
// taken for a sample.
TEST(WavReader, DecodesEightBitUnsigned) {
  const auto load = ParseWav(Riff({Chunk("fmt ", FmtBody({.bits = 8})), Chunk("data", Bytes{128, 192, 0})}), "b");
  ASSERT_TRUE(load) << load.error;
  ASSERT_EQ(load.clip->Frames(), 3);
  EXPECT_EQ(load.clip->Sample(0, 0), 0.0f);
  EXPECT_EQ(load.clip->Sample(1, 0), 0.5f);
  EXPECT_EQ(load.clip->Sample(2, 0), -1.0f);
}

TEST(WavReader, DecodesFloatStereoAndSanitisesBadSamples) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Two frames of left and right: the first is ordinary, the second has one bad sample on each
  // side.
  const auto data = Float32({0.25f, -0.5f, nan, 4.0f});
  const auto load =
      ParseWav(Riff({Chunk("fmt ", FmtBody({.tag = 3, .channels = 2, .bits = 32})), Chunk("data", data)}), "f");
  ASSERT_TRUE(load) << load.error;
  ASSERT_EQ(load.clip->Frames(), 2);
  EXPECT_EQ(load.clip->Sample(0, 0), 0.25f);
  EXPECT_EQ(load.clip->Sample(0, 1), -0.5f);
  EXPECT_EQ(load.clip->Sample(1, 0), 0.0f) << "NaN becomes silence";
  EXPECT_EQ(load.clip->Sample(1, 1), 1.0f) << "out-of-range floats are clamped";
}

TEST(WavReader, ReadsExtensibleFormatAndSkipsOddSizedChunksBeforeData) {
  // The plain 16 bytes are followed by 24 more, 40 in all. The tag only says that the real format
  // is in the sub-format field, so the reader has to look there to find PCM.
  Bytes extensible = FmtBody({.tag = 0xFFFE});
  PutU16(extensible, 22);      // extension size
  PutU16(extensible, 16);      // valid bits
  PutU32(extensible, 0x4);     // channel mask
  PutU16(extensible, 1);       // sub-format: PCM, then the rest of the GUID
  extensible.resize(extensible.size() + 14, 0);
  // The three-byte LIST chunk takes four bytes with its padding. A reader that skipped just the
  // declared three would look for the data chunk one byte too early.
  const auto load = ParseWav(Riff({Chunk("fmt ", extensible), Chunk("LIST", Bytes{1, 2, 3}),
                                   Chunk("data", Pcm16({16384}))}),
                             "x");
  ASSERT_TRUE(load) << load.error;
  EXPECT_EQ(load.clip->Sample(0, 0), 0.5f);
}

// Going from 22050 to 44100 Hz doubles the four frames to eight, so the sound lasts as long as
// before. Output frame 1 lies at input position 0.5, between 0 and 0.25, and gives 0.125; frame 4
// lies on input sample 2.
TEST(WavReader, ResamplesToTheMixRateKeepingTheLength) {
  const auto load = ParseWav(
      Riff({Chunk("fmt ", FmtBody({.rate = 22050})), Chunk("data", Pcm16({0, 8192, 16384, 24576}))}), "slow");
  ASSERT_TRUE(load) << load.error;
  ASSERT_EQ(load.clip->Frames(), 8);
  EXPECT_EQ(load.clip->Sample(1, 0), 0.125f) << "halfway between the first two input samples";
  EXPECT_EQ(load.clip->Sample(4, 0), 0.5f);
}

TEST(WavReader, MalformedFilesGiveAnErrorNamingTheProblem) {
  const Bytes fmt = Chunk("fmt ", FmtBody({}));
  const Bytes data = Chunk("data", Pcm16({1, 2}));
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // Each row pairs a damaged file with a part of the message expected for it. Fields not named
  // keep their valid defaults, so "16-bit float" is just tag 3 with the usual 16 bits. In "half
  // frame" three bytes can't be split into two-byte frames. In "huge chunk" the declared size is
  // the largest a 32-bit field holds, so adding it to an offset in 32 bits would wrap around.
  const Case cases[] = {
      {"empty file", {}, "not a RIFF/WAVE file"},
      {"header only", Bytes{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE file"},
      {"wrong form", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"},
      {"no fmt", Riff({data}), "no 'fmt ' chunk"},
      {"short fmt", Riff({Chunk("fmt ", Bytes(10, 0)), data}), "needs at least 16"},
      {"24-bit", Riff({Chunk("fmt ", FmtBody({.bits = 24})), data}), "unsupported sample format"},
      {"ADPCM", Riff({Chunk("fmt ", FmtBody({.tag = 2, .bits = 4})), data}), "unsupported sample format"},
      {"16-bit float", Riff({Chunk("fmt ", FmtBody({.tag = 3})), data}), "unsupported sample format"},
      {"no channels", Riff({Chunk("fmt ", FmtBody({.channels = 0})), data}), "0 channels"},
      {"surround", Riff({Chunk("fmt ", FmtBody({.channels = 6})), data}), "6 channels"},
      {"rate 0", Riff({Chunk("fmt ", FmtBody({.rate = 0})), data}), "sample rate 0 Hz"},
      {"bad align", Riff({Chunk("fmt ", FmtBody({.blockAlign = 3})), data}), "block align 3"},
      {"extensible cut", Riff({Chunk("fmt ", FmtBody({.tag = 0xFFFE})), data}), "too short for its sub-format"},
      {"no data", Riff({fmt}), "no 'data' chunk"},
      {"empty data", Riff({fmt, Chunk("data", {})}), "no samples"},
      {"half frame", Riff({fmt, Chunk("data", Bytes{1, 2, 3})}), "not a whole number"},
      {"truncated data", Riff({fmt, Chunk("data", Pcm16({1, 2}), 4000)}), "file truncated"},
      {"huge chunk", Riff({Chunk("junk", {}, 0xFFFFFFFF), fmt, data}), "file truncated"},
  };
  for (const Case& c : cases) {
    const auto load = ParseWav(c.bytes, "bad");
    EXPECT_FALSE(load) << c.what;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the given name.
    EXPECT_EQ(load.error.rfind("bad: ", 0), 0u) << c.what << ": " << load.error;
    EXPECT_NE(load.error.find(c.message), std::string::npos) << c.what << ": " << load.error;
  }
}

// The file is 56 bytes: 12 of RIFF header, 24 of format chunk and 20 of data chunk. Every shorter
// length from 0 to 55 is tried, so cuts fall inside headers, sizes and samples as well as between
// chunks. The whole file is parsed first, so that a rejection can be put down to the cut.
TEST(WavReader, EveryTruncationOfAValidFileIsRejected) {
  const Bytes whole = Riff({Chunk("fmt ", FmtBody({.channels = 2})), Chunk("data", Pcm16({1, 2, 3, 4, 5, 6}))});
  ASSERT_TRUE(ParseWav(whole, "whole"));
  for (size_t size = 0; size < whole.size(); ++size) {
    // The span covers just the first size bytes, so the reader is told nothing of the rest.
    const auto load = ParseWav(std::span(whole.data(), size), "cut");
    EXPECT_FALSE(load) << "cut at " << size;
    EXPECT_FALSE(load.error.empty()) << "cut at " << size;
  }
}

TEST(WavReader, LoadsFromDiskNamedAfterTheFileAndReportsMissingFiles) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto folder = std::filesystem::path(testing::TempDir()) / ("wav_reader_test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  WriteFile(folder / "horn.wav", Riff({Chunk("fmt ", FmtBody({})), Chunk("data", Pcm16({100, 200}))}));

  const auto load = LoadWav(folder / "horn.wav");
  ASSERT_TRUE(load) << load.error;
  EXPECT_EQ(load.clip->Name(), "horn");
  EXPECT_EQ(load.clip->Frames(), 2);

  // A file that can't be opened is reported through the same error field as a malformed one, with
  // the file name in the message.
  const auto missing = LoadWav(folder / "none.wav");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("none.wav: cannot read"), std::string::npos) << missing.error;
  std::filesystem::remove_all(folder);
}

}  // namespace
