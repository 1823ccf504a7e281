#pragma once
#include <cstdint>
#include <vector>

#include "Framework/Resources/ulDataResource.h"

namespace Ulmara {

class CResourceBufferParams : public CResourceParams {
public:
  bool zipped = false;
};

// Kind "Buffer": the bytes of any file, with a zero byte after them so a text
// file reads as a zero-terminated string. Zipped, the file is read from the
// path with ".z" appended.
class CResourceBuffer : public CDataResource<std::vector<uint8_t>, CResourceBufferParams> {
public:
  class CLoader : public CResourceLoader {
  public:
    CLoader();
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    // Reads "Zipped".
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;
  };

  using CDataResource::CDataResource;

  void Load() override;
  uint64_t GetMemorySize() const override { return m_current ? m_size : 0; }

  // The current block (size + 1 bytes, the last one 0), or null.
  const uint8_t* GetBytes() const { return m_current ? m_current->data() : nullptr; }
  // Bytes of the last block read, without the added zero.
  uint32_t GetSize() const { return m_size; }

private:
  uint32_t m_size = 0;
};

} // namespace Ulmara
