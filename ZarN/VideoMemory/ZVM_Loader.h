#pragma once
#include "ZarN/VideoMemory/ZVM_Data.h"
#include "ZarN/ZVFS/ZVFS.h"

namespace Zarn::VideoMemory {

// An image loader, registered under its file extension for as long as it
// lives. The newest registration is asked first.
class CDataLoader {
public:
  // The extension is kept, not copied. A duplicate (in any letter case) is
  // fatal.
  explicit CDataLoader(const char* extension);
  virtual ~CDataLoader();
  CDataLoader(const CDataLoader&) = delete;
  CDataLoader& operator=(const CDataLoader&) = delete;

  // New pixel data, or null when the file cannot be opened or is not of the
  // loader's kind.
  virtual CData* Load(const char* path, bool mipmapFlag) = 0;

  const char* GetExtension() const { return m_extension; }
  CDataLoader* GetNext() const { return m_next; }

private:
  const char* m_extension;
  CDataLoader* m_next = nullptr;
};

// The head of the registry (the last registered loader).
CDataLoader* GetFirstLoader();

// Without probe the loader is chosen by the path's extension (fatal when none
// has it). With probe each registered extension is appended in registry order
// and the first existing file is loaded; null when none exists.
CData* LoadData(const char* path, bool mipmapFlag, bool probe);

} // namespace Zarn::VideoMemory
