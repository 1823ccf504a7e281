#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tools {

// A short sound made of notes, as the content sources describe it (one
// statement a line, '#' starts a comment):
//
//   rate <samples per second>            8000..48000, default 22050
//   channels <1|2>                       default 1
//   tone <hz> <seconds> [<volume>]       a sine note; volume 0..1, default 0.5
//   chord <seconds> <volume> <hz> ...    notes sounding together
//   rest <seconds>                       silence
//
// Notes follow one another; each fades in and out over a few milliseconds so
// that it starts and ends without a click.
struct SToneSound {
  int sampleRate = 22050;
  int channels = 1;
  struct SNote {
    std::vector<float> frequencies; // none: a rest
    float seconds = 0.0f;
    float volume = 0.0f;
  };
  std::vector<SNote> notes;
};

// False with a message naming the line for anything malformed.
bool ParseToneDescription(const std::string& text, SToneSound& out, std::string& error);

// 16-bit samples, interleaved when there are two channels.
std::vector<int16_t> RenderTones(const SToneSound& sound);

} // namespace Tools
