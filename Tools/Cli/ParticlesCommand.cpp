/*
 * Turns a text description into a particle file; it answers 2 for a wrong argument count and 1 for
 * a failure.
 */
#include "Tools/Cli/Commands.h"
#include "Tools/ParticleDescription.h"
#include "Tools/ParticleWriter.h"

#include <cstdio>
#include <string>

// srtool particles <description.txt> <out.ptc>
int RunParticles(int argc, char** argv)
{
  if (argc != 3)
    return 2;
  std::string text;
  if (!ReadInput("particles", argv[1], text))
    return 1;
  Platform::Particles::FileData file;
  std::string error;
  // The writer runs only after a successful parse.
  if (!Tools::ParseParticleDescription(text, file, error) || !Tools::WriteParticleFile(argv[2], file, error)) {
    std::fprintf(stderr, "srtool particles: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
