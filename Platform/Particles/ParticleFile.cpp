/*
 * Reads a particle file from memory into FileData and checks the result. ParseParticleFile
 * verifies the header, lets the Read functions walk the bytes through one Reader, and then runs
 * ValidateParticleFile. Reading only cares about lengths and nesting; the Check functions judge
 * the values, so they work equally on data that never came from bytes. Reader failures are sticky
 * and read as zeros, which lets the Read functions go on without testing each field. Check
 * functions return an empty string for success.
 */
#include "Platform/Particles/ParticleFile.h"

#include <cmath>
#include <cstring>
#include <set>

namespace Platform::Particles {

namespace {

// Bounds-checked little-endian reads; the first failure sticks.
class Reader {
public:
  Reader(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

  bool Ok() const { return m_error.empty(); }
  bool AtEnd() const { return m_pos == m_size; }
  const std::string& Error() const { return m_error; }
  void Fail(const std::string& message)
  {
    // Later failures are mostly consequences of the first, so the first message is the one kept.
    if (m_error.empty())
      m_error = message;
  }

  const uint8_t* Take(size_t n)
  {
    // m_pos never exceeds m_size, so the subtraction cannot wrap, whereas adding n to m_pos could.
    if (!Ok() || m_size - m_pos < n) {
      Fail("the file ends early");
      return nullptr;
    }
    const uint8_t* at = m_data + m_pos;
    m_pos += n;
    return at;
  }
  uint32_t Uint(size_t bytes)
  {
    const uint8_t* at = Take(bytes);
    uint32_t value = 0;
    // Assembling by shifts gives the same value on any host: bytes 0x34 0x12 become 0x1234. After
    // a failure the loop does not run and the value is 0.
    for (size_t i = 0; at && i < bytes; ++i)
      value |= uint32_t(at[i]) << (8 * i);
    return value;
  }
  uint8_t U8() { return static_cast<uint8_t>(Uint(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Uint(2)); }
  uint32_t U32() { return Uint(4); }
  float F32()
  {
    const uint32_t bits = U32();
    float value;
    // Copying the bits reinterprets them as a float without breaking aliasing rules.
    std::memcpy(&value, &bits, 4);
    return value;
  }
  std::string String()
  {
    // A string is a 16-bit byte count followed by that many bytes, with no terminator; a count of
    // 0 is valid and gives an empty string.
    const uint16_t length = U16();
    const uint8_t* at = Take(length);
    return at ? std::string(reinterpret_cast<const char*>(at), length) : std::string();
  }

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  std::string m_error;
};

// The order of these reads is the file layout, so moving a line changes the format.
void ReadType(Reader& in, ParticleTypeDef& type)
{
  type.atlas = in.U16();
  for (float& f : type.frame)
    f = in.F32();
  // The cast accepts any byte; CheckType later refuses values that are not a known mode.
  type.blend = static_cast<BlendMode>(in.U8());
  type.rate = in.F32();
  type.life = in.F32();
  type.maxParticles = in.U32();
  type.speed = in.F32();
  type.speedSpread = in.F32();
  type.angle = in.F32();
  type.angleSpread = in.F32();
  for (uint8_t& c : type.colourStart)
    c = in.U8();
  for (uint8_t& c : type.colourEnd)
    c = in.U8();
  type.sizeStart = in.F32();
  type.sizeEnd = in.F32();
  type.spinStart = in.F32();
  type.spinEnd = in.F32();
}

void ReadEmitter(Reader& in, EmitterDef& emitter)
{
  emitter.name = in.String();
  emitter.seed = in.U32();
  emitter.interval1 = in.F32();
  emitter.interval2 = in.F32();
  emitter.loop = static_cast<LoopMode>(in.U8());
  emitter.updateTime = in.F32();
  const uint16_t count = in.U16();
  // Testing Ok each time stops a large count in a cut-off file from adding thousands of empty
  // entries; at most the one being read is left incomplete.
  for (uint16_t i = 0; i < count && in.Ok(); ++i)
    ReadType(in, emitter.types.emplace_back());
}

void ReadFolder(Reader& in, FolderDef& folder, int depth)
{
  // The check precedes any read and bounds the recursion. The root has depth 0, so 32 levels below
  // it are accepted and the 33rd fails.
  if (depth > kMaxFolderDepth) {
    in.Fail("folders nest too deep");
    return;
  }
  folder.name = in.String();
  const uint16_t emitters = in.U16();
  for (uint16_t i = 0; i < emitters && in.Ok(); ++i)
    ReadEmitter(in, folder.emitters.emplace_back());
  const uint16_t folders = in.U16();
  // The nested call only grows vectors inside the new folder, so the reference from emplace_back
  // stays valid meanwhile.
  for (uint16_t i = 0; i < folders && in.Ok(); ++i)
    ReadFolder(in, folder.folders.emplace_back(), depth + 1);
}

bool Finite(std::initializer_list<float> values)
{
  for (float v : values)
    if (!std::isfinite(v))
      return false;
  return true;
}

std::string CheckName(const std::string& name, const char* what)
{
  // Slashes and the two dot names have a meaning in folder paths, so an entry using them could not
  // be reached. Names are also handed out as C strings, which an embedded zero would cut short.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return std::string("bad ") + what + " name \"" + name + "\"";
  return {};
}

std::string CheckType(const ParticleTypeDef& t, size_t atlasCount)
{
  // Atlas indices start at 0: with two atlases only 0 and 1 pass, and with none no particle type
  // can.
  if (t.atlas >= atlasCount)
    return "a particle type uses atlas " + std::to_string(t.atlas) + " of " + std::to_string(atlasCount);
  // This comes before the range checks because comparisons with NaN are false and would let it
  // through them.
  if (!Finite({t.frame[0], t.frame[1], t.frame[2], t.frame[3], t.rate, t.life, t.speed, t.speedSpread, t.angle,
               t.angleSpread, t.sizeStart, t.sizeEnd, t.spinStart, t.spinEnd}))
    return "a particle type has a value that is not a finite number";
  if (t.blend != BlendMode::Normal && t.blend != BlendMode::Additive)
    return "unknown blend mode " + std::to_string(int(t.blend));
  // A life of 0 is refused because the emitter divides by it, while a rate of 0 is allowed and
  // simply gives no births.
  if (t.rate < 0.0f || t.life <= 0.0f || t.speedSpread < 0.0f || t.angleSpread < 0.0f || t.sizeStart < 0.0f ||
      t.sizeEnd < 0.0f)
    return "a particle type has a negative rate, spread or size, or no life";
  if (t.maxParticles < 1 || t.maxParticles > kMaxParticlesPerType)
    return "a particle type's particle limit is outside 1 to " + std::to_string(kMaxParticlesPerType);
  return {};
}

std::string CheckEmitter(const EmitterDef& e, size_t atlasCount)
{
  std::string error = CheckName(e.name, "emitter");
  if (!error.empty())
    return error;
  // Interval 2 must be strictly greater, since a looping emitter takes a remainder by the
  // difference.
  if (!Finite({e.interval1, e.interval2, e.updateTime}) || e.interval1 < 0.0f || e.interval2 <= e.interval1)
    return "emitter \"" + e.name + "\" needs 0 <= interval 1 < interval 2";
  // The emitter divides by the update time when it cuts time into steps.
  if (e.updateTime <= 0.0f)
    return "emitter \"" + e.name + "\" needs a positive update time";
  if (e.loop != LoopMode::Once && e.loop != LoopMode::Loop)
    return "emitter \"" + e.name + "\" has unknown loop mode " + std::to_string(int(e.loop));
  for (const ParticleTypeDef& t : e.types) {
    error = CheckType(t, atlasCount);
    if (!error.empty())
      return "emitter \"" + e.name + "\": " + error;
  }
  return {};
}

std::string CheckFolder(const FolderDef& folder, size_t atlasCount, int depth)
{
  // Repeated here because a caller of ValidateParticleFile may pass a tree that ReadFolder never
  // measured.
  if (depth > kMaxFolderDepth)
    return "folders nest too deep";
  std::set<std::string> names;
  for (const EmitterDef& e : folder.emitters) {
    std::string error = CheckEmitter(e, atlasCount);
    if (!error.empty())
      return error;
    if (!names.insert(e.name).second)
      return "two emitters named \"" + e.name + "\" in one folder";
  }
  // Emitters and folders are compared separately, so one of each may share a name in the same
  // folder.
  names.clear();
  for (const FolderDef& sub : folder.folders) {
    std::string error = CheckName(sub.name, "folder");
    if (error.empty())
      error = CheckFolder(sub, atlasCount, depth + 1);
    if (!error.empty())
      return error;
    if (!names.insert(sub.name).second)
      return "two folders named \"" + sub.name + "\" in one folder";
  }
  return {};
}

} // namespace

std::string ValidateParticleFile(const FileData& file)
{
  if (!file.root.name.empty())
    return "the root folder has a name";
  for (const StaticAtlasDef& atlas : file.atlases)
    if (atlas.file.empty() || atlas.file.find('\0') != std::string::npos ||
        atlas.folder.find('\0') != std::string::npos)
      return "a static atlas has no image file name";
  return CheckFolder(file.root, file.atlases.size(), 0);
}

bool ParseParticleFile(const void* data, size_t size, FileData& out, std::string& error)
{
  out = FileData();
  // Eight bytes cover the magic and the version, so the comparison and the version read stay
  // within the data.
  if (!data || size < 8 || std::memcmp(data, kFileMagic, 4) != 0) {
    error = "not a particle file";
    return false;
  }
  Reader in(data, size);
  in.Take(4);
  const uint32_t version = in.U32();
  if (version != kFileVersion) {
    error = "particle file version " + std::to_string(version) + " is not supported";
    return false;
  }
  const uint16_t atlases = in.U16();
  for (uint16_t i = 0; i < atlases && in.Ok(); ++i) {
    StaticAtlasDef& atlas = out.atlases.emplace_back();
    atlas.file = in.String();
    atlas.folder = in.String();
  }
  ReadFolder(in, out.root, 0);
  // A file must be used up exactly; bytes left over count as an error.
  if (in.Ok() && !in.AtEnd())
    in.Fail("data follows the root folder");
  error = in.Ok() ? ValidateParticleFile(out) : in.Error();
  if (!error.empty()) {
    // On failure the caller gets an empty FileData, not the part that was read.
    out = FileData();
    return false;
  }
  return true;
}

} // namespace Platform::Particles
