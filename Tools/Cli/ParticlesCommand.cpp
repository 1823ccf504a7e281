#include "Tools/Cli/Commands.h"
#include "Tools/ParticleDescription.h"
#include "Tools/ParticleWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// srtool particles <description.txt> <out.ptc>
int RunParticles(int argc, char** argv)
{
  if (argc != 3)
    return 2;
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "srtool particles: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Platform::Particles::FileData file;
  std::string error;
  if (!Tools::ParseParticleDescription(text.str(), file, error) || !Tools::WriteParticleFile(argv[2], file, error)) {
    std::fprintf(stderr, "srtool particles: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
