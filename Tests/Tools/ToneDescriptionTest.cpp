/*
 * Checks the path from a tone description to sound. The text is parsed into notes, the notes are
 * rendered to 16-bit samples, and srtool does the same from a file and writes an Ogg that the
 * engine's decoder must read back. Malformed descriptions have to be refused with a message that
 * points at the mistake.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Tools/SrtoolRunner.h"
#include "Tools/Audio/ToneDescription.h"

#include "ZarN/oggdec/ZOggDecode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

TEST(ToneDescription, ReadsNotesChordsAndRestsInOrder)
{
  Tools::SToneSound sound;
  std::string error;
  ASSERT_TRUE(Tools::ParseToneDescription("# jingle\n"
                                          "rate 16000\n"
                                          "channels 2\n"
                                          "tone 440 0.25   # the first note\n"
                                          "rest 0.1\n"
                                          "chord 0.5 0.8 523.25 659.25 783.99\n",
                                          sound, error))
      << error;
  EXPECT_EQ(sound.sampleRate, 16000);
  EXPECT_EQ(sound.channels, 2);
  ASSERT_EQ(sound.notes.size(), 3u);
  EXPECT_EQ(sound.notes[0].frequencies, std::vector<float>{440.0f});
  // The tone line gives no volume, so this is the default.
  EXPECT_FLOAT_EQ(sound.notes[0].volume, 0.5f);
  EXPECT_TRUE(sound.notes[1].frequencies.empty());
  EXPECT_EQ(sound.notes[2].frequencies.size(), 3u);
  EXPECT_FLOAT_EQ(sound.notes[2].volume, 0.8f);

  // Interleaved stereo: 0.85 s at 16 kHz, the rest silent, the notes not.
  const std::vector<int16_t> samples = Tools::RenderTones(sound);
  // Frames per note at 16000 Hz: 0.25 s is 4000, 0.1 s is 1600 and 0.5 s is 8000. Two channels
  // double the total to 27200 samples, which is why the offsets below are doubled as well.
  ASSERT_EQ(samples.size(), size_t(4000 + 1600 + 8000) * 2);
  int16_t loudest = 0;
  for (size_t i = 0; i < 4000 * 2; ++i)
    loudest = std::max<int16_t>(loudest, int16_t(std::abs(samples[i])));
  // Half volume peaks near 16383 of 32767, so the limit sits a little below that.
  EXPECT_GT(loudest, 15000);
  for (size_t i = 4000 * 2; i < 5600 * 2; ++i)
    ASSERT_EQ(samples[i], 0);
  // Each note fades in, so none starts with a click.
  EXPECT_EQ(samples[0], 0);
  // The chord's first sample, right after the 5600 frames of tone and rest.
  EXPECT_EQ(samples[5600 * 2], 0);
}

TEST(ToneDescription, RefusesMalformedLinesNamingThem)
{
  struct Case {
    const char* text;
    const char* message;
  };
  // Each message is only a part of the expected error, searched for within it. "channels 3" has no
  // notes either, yet the faulty line must be what is reported.
  const Case cases[] = {
      {"", "no notes"},
      {"rate 22050\n", "no notes"},
      {"tone 440\n", "line 1: tone needs"},
      {"tone 440 0.5\nbeep 3\n", "line 2: unknown statement \"beep\""},
      {"rate 4000\ntone 440 1\n", "line 1: rate"},
      {"rate 22050.5\ntone 440 1\n", "line 1: rate"},
      {"channels 3\n", "line 1: channels"},
      {"tone 440 0\n", "length"},
      {"tone 440 61\n", "length"},
      {"tone 440 1 1.5\n", "volume"},
      {"tone 12000 1\n", "frequency"},
      {"tone -5 1\n", "frequency"},
      {"chord 1 0.5\n", "at least one frequency"},
      {"tone 440 1 0.5 extra\n", "unexpected \"extra\""},
      {"rest 1x\n", "rest needs"},
      {"tone nan 1\n", "tone needs"},
  };
  for (const Case& c : cases) {
    Tools::SToneSound sound;
    std::string error;
    EXPECT_FALSE(Tools::ParseToneDescription(c.text, sound, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(ToneDescription, SrtoolWritesAnOggTheEngineDecodes)
{
  const std::string dir = MakeTestDir("SrtoolOgg");
  std::ofstream(dir + "/beep.txt") << "rate 22050\ntone 880 0.5 0.6\n";
  ASSERT_EQ(RunSrtool("ogg " + dir + "/beep.txt " + dir + "/beep.ogg"), 0);

  std::ifstream in(dir + "/beep.ogg", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int byteCount = 0, sampleRate = 0;
  int16_t* samples = Zarn::DecodeOggWhole(bytes.data(), int(bytes.size()), byteCount, sampleRate, false, "beep.ogg");
  ASSERT_NE(samples, nullptr);
  EXPECT_EQ(sampleRate, 22050);
  // Two bytes a sample and one channel by default: 0.5 s at 22050 Hz is 11025 samples, with some
  // slack for the codec.
  EXPECT_NEAR(byteCount / 2, 11025, 64);
  int16_t loudest = 0;
  for (int i = 0; i < byteCount / 2; ++i)
    loudest = std::max<int16_t>(loudest, int16_t(std::abs(samples[i])));
  // Volume 0.6 peaks near 19660; the lower limit leaves room for lossy coding.
  EXPECT_GT(loudest, 12000);
  // The decoded buffer belongs to the caller and is released with free, not delete.
  std::free(samples);

  std::ofstream(dir + "/bad.txt") << "tone 880\n";
  EXPECT_EQ(RunSrtool("ogg " + dir + "/bad.txt " + dir + "/bad.ogg"), 1);
}

} // namespace
