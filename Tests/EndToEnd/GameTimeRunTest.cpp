// Runs of a set number of frames follow game time, whatever the machine and
// its save folder: they end after their frames, and their recording lasts
// exactly their game time.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/WavReader.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

size_t CountOf(const std::string& text, const std::string& part)
{
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// A save folder that cannot be written (its place is taken by a file, which
// no one may write into, whoever runs the test) costs no frame: the run shows
// the frames a writable one shows, and says so once.
TEST(GameTimeRun, ASaveFolderThatCannotBeWrittenIsReportedOnceAndCostsNoFrame)
{
  const std::string writable = MakeTestDir("SavesWritable");
  const std::string blocked = MakeTestDir("SavesBlocked");
  std::ofstream(blocked + "/data") << "not a folder\n";
  // Entering the restaurant saves again.
  const std::string input = EnterRestaurant() + "420 screenshot shot.png\n";
  const SRun good = RunHeadless(writable, {"--frames", "430", "--input", WriteInput(writable, input)});
  ASSERT_TRUE(good.exited && good.status == 0) << good.err;
  const SRun run = RunHeadless(blocked, {"--frames", "430", "--input", WriteInput(blocked, input)});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  EXPECT_EQ(CountOf(run.err, "Your progress could not be saved"), 1u) << run.err;
  // Tried again now and then, not at every frame.
  EXPECT_LE(CountOf(run.err, "Failed to create file"), 8u) << run.err;
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  const std::vector<unsigned char> expected = ReadPng(writable + "/shot.png", w1, h1);
  const std::vector<unsigned char> shown = ReadPng(blocked + "/shot.png", w2, h2);
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(shown == expected) << "the settled level selection differs from a run that could save";
}

TEST(GameTimeRun, ALevelsRecordingLastsItsGameTimeAndItsMusicSounds)
{
  const std::string dir = MakeTestDir("LevelRecording");
  constexpr long kFrames = 700;
  const SRun run = RunHeadless(dir, {"--frames", std::to_string(kFrames), "--audio-out", dir + "/out.wav", "--input",
                                     WriteInput(dir, EnterLevelOne())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  const WavContents wav = ReadWavFile(dir + "/out.wav");
  ASSERT_GT(wav.sampleRate, 0);
  EXPECT_EQ(wav.Frames(), size_t(kFrames) * size_t(wav.sampleRate) / 50);

  // Level one has started by frame 440 (8.8 s); from 10 s on its music
  // sounds in every half second, where nobody plays.
  const std::vector<int> peaks = PeaksByHalfSecond(wav, size_t(wav.sampleRate) * 10);
  ASSERT_FALSE(peaks.empty());
  for (size_t i = 0; i < peaks.size(); ++i)
    EXPECT_GT(peaks[i], 1000) << "silence at " << 10.0 + 0.5 * double(i) << " s";
}

} // namespace
