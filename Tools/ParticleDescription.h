#pragma once
#include <string>

#include "Platform/Particles/ParticleFile.h"

namespace Tools {

// Reads the small text form of a particle file that the content sources use
// (one statement a line, '#' starts a comment):
//
//   image <file> [<folder>]        a static atlas, numbered from 0
//   folder <name> ... end          a folder inside the current one
//   emitter <name>                 an emitter in the current folder, then:
//     seed <n>
//     intervals <ms1> <ms2>
//     loop once|loop
//     update <ms>
//     type                         a particle type of that emitter, then:
//       atlas <n>
//       frame <u0> <v0> <u1> <v1>  v from the image's top
//       blend normal|additive
//       rate <per second>
//       life <ms>
//       max <n>
//       speed <units per second> [<spread>]
//       angle <degrees> [<spread>]
//       colour <r> <g> <b> <a> [<r> <g> <b> <a>]   at birth [and death]
//       size <start> [<end>]
//       spin <degrees per second at start> [<at end>]
//
// Anything not given keeps the defaults of Platform::Particles' definitions.
// False with a message naming the line for anything malformed.
bool ParseParticleDescription(const std::string& text, Platform::Particles::FileData& out, std::string& error);

} // namespace Tools
