/*
 * Keeps vertex and pixel programs in two name-keyed tables behind one mutex, and converts between
 * a program's name and the small file that stands for it. The two halves meet only through the
 * name: decoding yields a stage and a name without checking that such a program is registered, so
 * a lookup can still return null. The matrix product used by vertex programs is here too and
 * touches no shared state.
 */
#include "Platform/Gfx/Program.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace Platform::Gfx {
namespace {

// Programs are kept for the process; shaders point at them.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<VertexProgram>> vertex;
  std::map<std::string, std::unique_ptr<PixelProgram>> pixel;
};

// Built on the first call, so registration works however early it runs.
Registry& GetRegistry()
{
  static Registry registry;
  return registry;
}

template <class Program>
void Register(std::map<std::string, std::unique_ptr<Program>>& table, const Program& program)
{
  auto& slot = table[program.name];
  if (slot)
    *slot = program; // keep the address that existing shaders hold
  else
    slot = std::make_unique<Program>(program);
}

// The returned pointer outlives the lock: entries are never erased, and each program sits in its
// own allocation that registering again overwrites in place.
template <class Program>
const Program* Find(std::map<std::string, std::unique_ptr<Program>>& table, const std::string& name)
{
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second.get();
}

constexpr char kMagic[4] = {'S', 'R', 'P', 'G'};
constexpr uint8_t kVersion = 1;
constexpr size_t kHeaderSize = 8;

} // namespace

void MultiplyRowByMatrix(const float v[4], const ConstantBufferSet& constants, int slot, uint32_t offset, float out[4])
{
  float m[16];
  // One check for the whole matrix when it lies in the buffer (it always does
  // in practice); element by element otherwise, missing ones reading 0.
  const bool inside = slot >= 0 && slot < kMaxConstantBuffers && constants.data[slot] &&
                      uint64_t{offset} + sizeof(m) <= constants.size[slot];
  if (inside)
    std::memcpy(m, constants.data[slot] + offset, sizeof(m));
  else
    for (int i = 0; i < 16; ++i)
      m[i] = constants.Read<float>(slot, offset + static_cast<uint32_t>(4 * i));
  // Translation sits in the fourth row: with identity rows above and a last row of (10, 0, 0, 1),
  // (1, 2, 3, 1) gives x = 1 + 10 = 11. out must not overlap v, which is read again for each
  // column.
  for (int c = 0; c < 4; ++c)
    out[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
}

void RegisterVertexProgram(const VertexProgram& program)
{
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  Register(r.vertex, program);
}

void RegisterPixelProgram(const PixelProgram& program)
{
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  Register(r.pixel, program);
}

const VertexProgram* FindVertexProgram(const std::string& name)
{
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  return Find(r.vertex, name);
}

const PixelProgram* FindPixelProgram(const std::string& name)
{
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  return Find(r.pixel, name);
}

std::vector<uint8_t> EncodeProgramFile(ProgramStage stage, const std::string& name)
{
  std::vector<uint8_t> bytes(kMagic, kMagic + 4);
  bytes.push_back(kVersion);
  bytes.push_back(static_cast<uint8_t>(stage));
  // The length field has 16 bits, so a longer name is cut to its first 65535 bytes.
  const size_t length = name.size() > 0xFFFF ? 0xFFFF : name.size();
  bytes.push_back(static_cast<uint8_t>(length & 0xFF));
  bytes.push_back(static_cast<uint8_t>(length >> 8));
  bytes.insert(bytes.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
  return bytes;
}

bool DecodeProgramFile(const void* data, size_t size, ProgramStage& stage, std::string& name)
{
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size < kHeaderSize || std::memcmp(bytes, kMagic, 4) != 0 || bytes[4] != kVersion)
    return false;
  if (bytes[5] != static_cast<uint8_t>(ProgramStage::Vertex) && bytes[5] != static_cast<uint8_t>(ProgramStage::Pixel))
    return false;
  // Low byte first: 0x2C, 0x01 gives 44 + 256 = 300, which needs at least 308 bytes in all. Bytes
  // past the name are ignored; an empty name is refused.
  const size_t length = bytes[6] | (bytes[7] << 8);
  if (length == 0 || kHeaderSize + length > size)
    return false;
  // Written only once every check has passed, so a refused file leaves the caller's stage and name
  // unchanged.
  stage = static_cast<ProgramStage>(bytes[5]);
  name.assign(reinterpret_cast<const char*>(bytes + kHeaderSize), length);
  return true;
}

} // namespace Platform::Gfx
