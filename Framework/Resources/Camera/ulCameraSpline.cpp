/*
 * Reads a binary camera animation into a list of cameras, each with a field of view, an up vector
 * and two key tracks. Fields are read strictly in file order, and the version and the camera's
 * kind decide which are present, so one read too many or too few shifts everything after it.
 */
#include "Framework/Resources/Camera/ulCameraSpline.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <cmath>

namespace Ulmara {

namespace {

namespace vfs = Zarn::VirtualFileSystem;

uint32_t ReadU32(vfs::CFile* file) { return static_cast<uint32_t>(file->ReadInt32()); }

void ReadKeys(vfs::CFile* file, uint32_t& count, std::vector<std::array<float, 9>>& keys)
{
  count = ReadU32(file);
  // Checked before allocating, so a damaged count cannot ask for a huge block. A key takes 32
  // bytes in the file, so 100 keys need 3200; the 64-bit product cannot wrap.
  file->RequireLeft(static_cast<uint64_t>(count) * 8 * sizeof(float));
  keys.assign(count, {});
  for (auto& key : keys)
    for (int i = 0; i < 9; ++i)
      if (i != 4)
        key[i] = file->ReadFloat();
}

// The up vector of a rotation quaternion (x, y, z, w).
Zarn::V4 UpVectorFromRotation(float x, float y, float z, float w)
{
  // Expects a unit quaternion, as nothing normalises it. The identity (0, 0, 0, 1) gives (0, 1,
  // 0), and (0, 0, 0.707, 0.707) gives about (1, 0, 0).
  return {2.0f * (x * y + w * z), w * w - x * x + y * y - z * z, 2.0f * (y * z - w * x), 0.0f};
}

// A version-101 field of view in the convention of version 102 (a 3:4
// narrowing of its half-angle tangent).
float ConvertOldFieldOfView(float fov)
{
  // For example 1.571 (90 degrees) has a half-angle tangent of 1, which becomes 0.75 and gives
  // about 1.287.
  return 2.0f * std::atan(std::tan(fov * 0.5f) * 3.0f * 0.25f);
}

} // namespace

void CCameraSpline::Load(const char* path)
{
  vfs::CScopedFile file(vfs::OpenOrFail(path));

  char header[255];
  file->ReadString(header, sizeof header);
  const int32_t version = file->ReadInt32();
  if (version != kVersion && version != kVersionOldFov)
    ZARN_FATAL("Incorrect camera animation version, theirs %d - ours %d", version, kVersion);

  const uint32_t count = ReadU32(file.Get());
  m_cameras.clear();
  m_cameraCount = 0;
  // Grown camera by camera: a damaged count ends at the file's end.
  for (uint32_t i = 0; i < count; ++i) {
    auto camera = std::make_unique<SSplineCamera>();
    m_length = static_cast<float>(file->ReadInt32());
    file->ReadString(camera->name, sizeof camera->name);
    camera->kind = file->ReadInt32();
    camera->a = ReadU32(file.Get());
    camera->b = ReadU32(file.Get());
    if (version == kVersionOldFov) {
      camera->fieldOfView = ConvertOldFieldOfView(file->ReadFloat());
    } else {
      // Version 102 has an extra integer here, read only to move past it.
      file->ReadInt32();
      camera->fieldOfView = file->ReadFloat();
    }
    camera->c = ReadU32(file.Get());
    camera->d = ReadU32(file.Get());
    camera->e = file->ReadFloat();
    camera->f = file->ReadFloat();
    if (camera->kind == 0) {
      camera->target.x = file->ReadFloat();
      camera->target.y = file->ReadFloat();
      camera->target.z = file->ReadFloat();
    }
    // Separate statements fix the read order; as function arguments the four reads could run in
    // any order.
    const float x = file->ReadFloat();
    const float y = file->ReadFloat();
    const float z = file->ReadFloat();
    const float w = file->ReadFloat();
    camera->up = UpVectorFromRotation(x, y, z, w);
    // The track with more keys sets the time step: length 100 with 20 and 50 keys gives 2.
    ReadKeys(file.Get(), camera->keyCount1, camera->keys1);
    ReadKeys(file.Get(), camera->keyCount2, camera->keys2);
    // Both counts 0 give length / 0, as the format has always had it.
    camera->timeStep = m_length / static_cast<float>(std::max(camera->keyCount1, camera->keyCount2));
    m_cameras.push_back(std::move(camera));
    ++m_cameraCount;
  }
}

} // namespace Ulmara
