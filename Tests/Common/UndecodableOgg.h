#pragma once
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Tools/Audio/OggVorbisWriter.h"

// An Ogg file whose pages index as audio but whose Vorbis identification
// header is damaged, so no decoder accepts it. False when it could not be
// written.
inline bool WriteUndecodableOgg(const std::string& path)
{
  if (!Tools::WriteOggVorbis(path, std::vector<int16_t>(4000, 1000), 1, 44100))
    return false;
  std::vector<char> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const char identification[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
  const auto at = std::search(bytes.begin(), bytes.end(), std::begin(identification), std::end(identification));
  if (at == bytes.end())
    return false;
  std::fill(at + 1, at + 7, 'X');
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  return true;
}
