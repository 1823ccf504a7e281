/*
 * Reads a mask file's header, then seeks to the offset it gives and copies the mask bytes from
 * there.
 */
#include "Framework/Resources/Mask/ulTextureMask.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

namespace Ulmara {

namespace vfs = Zarn::VirtualFileSystem;

void CTextureMask::Load(const char* path)
{
  vfs::CScopedFile file(vfs::OpenOrFail(path));

  file->ReadInt32();
  file->ReadInt16();
  file->ReadInt16();
  m_width = file->ReadInt32();
  m_height = file->ReadInt32();
  const int32_t offset = file->ReadInt32();
  const uint32_t count = static_cast<uint32_t>(file->ReadInt32());
  const int32_t flags = file->ReadInt32();
  const int32_t flagBWord = file->ReadInt32();
  // Bit 0 is stored inverted: flags of 3 give 0, flags of 2 give 1.
  m_flagA = (flags & 1) ? 0 : 1;
  m_flagB = static_cast<uint8_t>(flagBWord & 0xFF);

  if (offset < 0 || offset > file->GetSize())
    ZARN_FATAL("End of file on \"%s://%s\"", file->GetVolumeName(), file->GetPath());
  file->SeekSet(offset);
  // Checked before the buffer is sized, so a corrupt count does not cause a huge allocation.
  file->RequireLeft(count);
  m_bytes.assign(count, 0);
  if (count)
    file->Read(m_bytes.data(), static_cast<int>(count), true);
  m_byteCount = static_cast<int32_t>(count);
}

} // namespace Ulmara
