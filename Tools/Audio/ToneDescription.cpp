/*
 * Turns a text description into a list of notes and that list into samples. The parser goes line
 * by line, fills one note for each tone, chord or rest, and checks lengths, volumes and
 * frequencies in one place after the keyword branches. Rendering relies on those limits and lays
 * the notes end to end with no overlap.
 */
#include "Tools/Audio/ToneDescription.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace Tools {
namespace {

constexpr float kMaxSeconds = 60.0f;
constexpr float kFadeSeconds = 0.005f;

// Takes one whole word, so "12x" fails where "1e3" passes; infinities and NaN are refused too. At
// the end of the line value is left as it was.
bool ReadNumber(std::istringstream& in, float& value)
{
  std::string word;
  if (!(in >> word))
    return false;
  char* end = nullptr;
  value = std::strtof(word.c_str(), &end);
  return *end == '\0' && std::isfinite(value);
}

} // namespace

bool ParseToneDescription(const std::string& text, SToneSound& out, std::string& error)
{
  out = SToneSound{};
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines count too, so the number in a message matches the line in the text.
  for (int number = 1; std::getline(lines, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream in(line);
    std::string keyword;
    if (!(in >> keyword))
      continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    float a = 0.0f, b = 0.0f;
    SToneSound::SNote note;
    if (keyword == "rate") {
      if (!ReadNumber(in, a) || a < 8000.0f || a > 48000.0f || a != std::floor(a))
        return fail("rate needs a whole number from 8000 to 48000");
      out.sampleRate = int(a);
    } else if (keyword == "channels") {
      if (!ReadNumber(in, a) || (a != 1.0f && a != 2.0f))
        return fail("channels is 1 or 2");
      out.channels = int(a);
    } else if (keyword == "tone") {
      if (!ReadNumber(in, a) || !ReadNumber(in, b))
        return fail("tone needs a frequency and a length");
      note.frequencies.push_back(a);
      note.seconds = b;
      note.volume = 0.5f;
      if (float v = 0.0f; ReadNumber(in, v))
        note.volume = v;
    } else if (keyword == "chord") {
      if (!ReadNumber(in, note.seconds) || !ReadNumber(in, note.volume))
        return fail("chord needs a length, a volume and frequencies");
      while (ReadNumber(in, a))
        note.frequencies.push_back(a);
      if (note.frequencies.empty())
        return fail("chord needs at least one frequency");
    } else if (keyword == "rest") {
      if (!ReadNumber(in, note.seconds))
        return fail("rest needs a length");
    } else {
      return fail("unknown statement \"" + keyword + "\"");
    }
    // These set no note, and the length check below would refuse the default length of 0.
    if (keyword == "rate" || keyword == "channels") {
      if (std::string extra; in >> extra)
        return fail("unexpected \"" + extra + "\"");
      continue;
    }
    if (std::string extra; in >> extra)
      return fail("unexpected \"" + extra + "\"");
    if (note.seconds <= 0.0f || note.seconds > kMaxSeconds)
      return fail("a length is above 0 and at most 60 seconds");
    if (note.volume < 0.0f || note.volume > 1.0f)
      return fail("a volume is from 0 to 1");
    // Tested against the rate known at this line: the default 22050 gives a limit of 11025, itself
    // refused.
    for (float f : note.frequencies)
      if (f <= 0.0f || f >= out.sampleRate / 2.0f)
        return fail("a frequency is above 0 and below half the rate");
    out.notes.push_back(note);
  }
  if (out.notes.empty()) {
    error = "no notes";
    return false;
  }
  return true;
}

std::vector<int16_t> RenderTones(const SToneSound& sound)
{
  std::vector<int16_t> samples;
  const float rate = float(sound.sampleRate);
  for (const SToneSound::SNote& note : sound.notes) {
    const int count = int(note.seconds * rate);
    // At 22050 the fade is 110 samples; half the count keeps the ramps of a short note apart, and
    // at least 1 avoids dividing by zero.
    const int fade = std::max(1, std::min(int(kFadeSeconds * rate), count / 2));
    for (int i = 0; i < count; ++i) {
      float value = 0.0f;
      for (float f : note.frequencies)
        value += std::sin(2.0f * std::numbers::pi_v<float> * f * float(i) / rate);
      // Averaging keeps a chord within -1 to 1; a rest has nothing to divide by.
      if (!note.frequencies.empty())
        value /= float(note.frequencies.size());
      // Both ends are 0: with a fade of 110, sample 0 gives 0, sample 55 gives 0.5 and the last
      // gives 0 again.
      const float envelope = std::min({1.0f, float(i) / float(fade), float(count - 1 - i) / float(fade)});
      const auto sample = int16_t(std::lround(std::clamp(value * note.volume * envelope, -1.0f, 1.0f) * 32767.0f));
      for (int c = 0; c < sound.channels; ++c)
        samples.push_back(sample);
    }
  }
  return samples;
}

} // namespace Tools
