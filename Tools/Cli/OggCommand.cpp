/*
 * Parses a tone description, renders it to samples and encodes them as Ogg Vorbis at the writer's
 * default quality.
 */
#include "Tools/Audio/OggVorbisWriter.h"
#include "Tools/Audio/ToneDescription.h"
#include "Tools/Cli/Commands.h"

#include <cstdio>

// srtool ogg <description.txt> <out.ogg>
int RunOgg(int argc, char** argv)
{
  if (argc != 3)
    return 2;
  std::string text;
  if (!ReadInput("ogg", argv[1], text))
    return 1;
  Tools::SToneSound sound;
  std::string error;
  if (!Tools::ParseToneDescription(text, sound, error)) {
    std::fprintf(stderr, "srtool ogg: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Channels and rate come from the same sound, so they match the rendered samples.
  if (!Tools::WriteOggVorbis(argv[2], Tools::RenderTones(sound), sound.channels, sound.sampleRate)) {
    std::fprintf(stderr, "srtool ogg: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
