#pragma once
#include "ZarN/ZAudioFile.h"

namespace Zarn {

// Debian's libvorbis divides by the dimension of a residue's codebook while
// decoding without checking it, so a setup header with a codebook of
// dimension 0 crashes the program. True when some Vorbis stream of the file
// has one; the file is read from its start.
bool HasZeroDimensionCodebook(CAudioFile& file);

} // namespace Zarn
