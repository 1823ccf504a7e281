/*
 * Serialises a particle file tree into bytes and can save it to disk. The header and atlas list
 * come first, then the root folder, written recursively: each folder puts its emitters and their
 * types before its subfolders. Every list and string is preceded by its count, so a reader needs
 * no end markers. The saving function validates first and turns an oversized count into an error
 * message.
 */
#include "Tools/ParticleWriter.h"

#include "Tools/ByteOut.h"

#include <stdexcept>

namespace Tools {

namespace pp = Platform::Particles;

namespace {

// Counts and string lengths are 16-bit in this format; larger ones are refused.
class Out : public ByteOut {
public:
  // Hides the base class's U16, so counts written through Out are checked before narrowing.
  // Without the check, 65536 items would be stored as a count of 0.
  void U16(size_t value)
  {
    if (value > 0xFFFF)
      throw std::length_error("more than 65535 items or characters");
    ByteOut::U16(static_cast<uint16_t>(value));
  }
  void String(const std::string& text)
  {
    U16(text.size());
    Raw(text.data(), text.size());
  }
};

// The fields have no tags, so their order and widths are the format itself.
void WriteType(Out& out, const pp::ParticleTypeDef& type)
{
  out.U16(type.atlas);
  for (float f : type.frame)
    out.F32(f);
  out.U8(static_cast<uint8_t>(type.blend));
  out.F32(type.rate);
  out.F32(type.life);
  out.U32(type.maxParticles);
  out.F32(type.speed);
  out.F32(type.speedSpread);
  out.F32(type.angle);
  out.F32(type.angleSpread);
  for (uint8_t c : type.colourStart)
    out.U8(c);
  for (uint8_t c : type.colourEnd)
    out.U8(c);
  out.F32(type.sizeStart);
  out.F32(type.sizeEnd);
  out.F32(type.spinStart);
  out.F32(type.spinEnd);
}

void WriteFolder(Out& out, const pp::FolderDef& folder)
{
  out.String(folder.name);
  out.U16(folder.emitters.size());
  for (const pp::EmitterDef& emitter : folder.emitters) {
    out.String(emitter.name);
    out.U32(emitter.seed);
    out.F32(emitter.interval1);
    out.F32(emitter.interval2);
    out.U8(static_cast<uint8_t>(emitter.loop));
    out.F32(emitter.updateTime);
    out.U16(emitter.types.size());
    for (const pp::ParticleTypeDef& type : emitter.types)
      WriteType(out, type);
  }
  out.U16(folder.folders.size());
  for (const pp::FolderDef& sub : folder.folders)
    WriteFolder(out, sub);
}

} // namespace

std::vector<uint8_t> MakeParticleFile(const pp::FileData& file)
{
  Out out;
  // Byte by byte: g++ 12 takes a four-byte insert into the empty buffer for an overflow.
  for (char c : pp::kFileMagic)
    out.U8(static_cast<uint8_t>(c));
  out.U32(pp::kFileVersion);
  out.U16(file.atlases.size());
  for (const pp::StaticAtlasDef& atlas : file.atlases) {
    out.String(atlas.file);
    out.String(atlas.folder);
  }
  WriteFolder(out, file.root);
  return std::move(out.Get());
}

bool WriteParticleFile(const std::string& path, const pp::FileData& file, std::string& error)
{
  error = pp::ValidateParticleFile(file);
  if (!error.empty())
    return false;
  std::vector<uint8_t> bytes;
  // Validation and encoding both finish before the path is touched, so refused contents leave an
  // existing file as it was.
  try {
    bytes = MakeParticleFile(file);
  } catch (const std::length_error& e) {
    error = e.what();
    return false;
  }
  return WriteFileBytes(path, bytes, error);
}

} // namespace Tools
