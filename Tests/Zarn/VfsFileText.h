#pragma once
#include "ZarN/ZVFS/ZVFS.h"

#include <string>

// The whole content of an open file of the virtual file system.
inline std::string ReadAll(Zarn::VirtualFileSystem::CFile* file)
{
  std::string text(static_cast<size_t>(file->GetSize()), '\0');
  file->SeekSet(0);
  file->Read(text.data(), file->GetSize(), true);
  return text;
}
