#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Framework/Layout/ulLoaderTable.h"
#include "Framework/Layout/ulProperty.h"

namespace Zarn::VirtualFileSystem {
class CFile;
}

namespace Ulmara {
class CResourceManager;
}

namespace Ulmara::Layout {

// What the readers of one layout body share.
struct SLoadContext {
  CResourceManager* resources = nullptr;
  // 0 to 8; -1 when not recognised.
  int version = -1;
  // The binary body's string table; none for XML.
  const char* const* strings = nullptr;
  int stringCount = 0;
  // For messages.
  const char* fileName = "";

  // An index outside the table reads as an empty text, with a log line.
  const char* GetString(int index) const;
  // A name the manager has not registered gives null, with a log line.
  CResourceBase* FindAsset(const char* name) const;
};

// Makes properties of one type code and reads their values from the text of
// an XML element or from the binary body; values are stored through the
// property's link chain.
class IPropertyLoader {
public:
  explicit IPropertyLoader(int type) : m_iType(type) {}
  virtual ~IPropertyLoader() = default;

  virtual IProperty* CreateProperty(const char* name) = 0;
  // The text is null for an element without text.
  virtual void LoadFromXml(IProperty* property, const char* text, const SLoadContext& context) = 0;
  virtual void LoadFromBinary(IProperty* property, Zarn::VirtualFileSystem::CFile* file,
                              const SLoadContext& context) = 0;

  int GetType() const { return m_iType; }

private:
  int m_iType;
};

// int, uint, float, bool, byte, the vectors, Quat and RGBA.
template <class T>
class CGenericPropertyLoader : public IPropertyLoader {
public:
  explicit CGenericPropertyLoader(int type) : IPropertyLoader(type) {}

  IProperty* CreateProperty(const char* name) override;
  void LoadFromXml(IProperty* property, const char* text, const SLoadContext& context) override;
  void LoadFromBinary(IProperty* property, Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context) override;
};

// Enumerations: the text is one value name, matched exactly; an unknown name
// leaves the value as it was.
class CEnumPropertyLoader : public CGenericPropertyLoader<unsigned char> {
public:
  CEnumPropertyLoader(int type, std::vector<std::pair<std::string, int>> values)
    : CGenericPropertyLoader(type), m_values(std::move(values))
  {
  }
  void LoadFromXml(IProperty* property, const char* text, const SLoadContext& context) override;

protected:
  std::vector<std::pair<std::string, int>> m_values;
};

// Flags: every value name found anywhere in the text is ORed in.
class CFlagPropertyLoader : public CEnumPropertyLoader {
public:
  using CEnumPropertyLoader::CEnumPropertyLoader;
  void LoadFromXml(IProperty* property, const char* text, const SLoadContext& context) override;
};

class CStringPropertyLoader : public IPropertyLoader {
public:
  using IPropertyLoader::IPropertyLoader;
  IProperty* CreateProperty(const char* name) override;
  void LoadFromXml(IProperty* property, const char* text, const SLoadContext& context) override;
  void LoadFromBinary(IProperty* property, Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context) override;
};

// The path only; the layout resolves the object later.
class CObjectLinkPropertyLoader : public IPropertyLoader {
public:
  using IPropertyLoader::IPropertyLoader;
  IProperty* CreateProperty(const char* name) override;
  void LoadFromXml(IProperty* property, const char* text, const SLoadContext& context) override;
  void LoadFromBinary(IProperty* property, Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context) override;
};

// A resource by its full name.
class CAssetPropertyLoader : public IPropertyLoader {
public:
  using IPropertyLoader::IPropertyLoader;
  IProperty* CreateProperty(const char* name) override;
  void LoadFromXml(IProperty* property, const char* text, const SLoadContext& context) override;
  void LoadFromBinary(IProperty* property, Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context) override;
};

// One loader per type code with its type name; one collection per layout
// resource loader, shared by all layouts.
class CPropertyLoaderCollection : public CLoaderTable<IPropertyLoader> {
public:
  CPropertyLoaderCollection();
};

} // namespace Ulmara::Layout
