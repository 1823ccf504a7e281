#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "Framework/Layout/ulPropertyLoader.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Ulmara {
class CAppContext;
}

namespace Ulmara::Layout {

class IObject;
class PropertyCollection;

// Makes the layout objects of one kind and fills them from an object record
// of a layout file: the properties, the kind's own data, then the overrides.
// Every operation does nothing for a null object.
class IObjectLoader {
public:
  explicit IObjectLoader(int type) : m_iType(type) {}
  virtual ~IObjectLoader() = default;
  IObjectLoader(const IObjectLoader&) = delete;
  IObjectLoader& operator=(const IObjectLoader&) = delete;

  // Unnamed and without parent.
  virtual IObject* CreateObject(CAppContext* context) = 0;
  virtual void LoadFromXml(IObject* object, const tinyxml2::XMLElement* element, const SLoadContext& context);
  virtual void LoadFromBinary(IObject* object, Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context);
  // The kind's own steps between properties and overrides.
  virtual void LoadExtraXml(IObject*, const tinyxml2::XMLElement*, const SLoadContext&) {}
  virtual void LoadExtraBinary(IObject*, Zarn::VirtualFileSystem::CFile*, const SLoadContext&) {}

  int GetType() const { return m_iType; }
  void SetPropertyLoaders(CPropertyLoaderCollection* loaders) { m_pPropertyLoaders = loaders; }

  // A negative scale component becomes positive with its flip toggled.
  static void NormalizeFlip(IObject* object);

protected:
  // The loader a property element names, with the "Asset" fallback of older files.
  IPropertyLoader* FindXmlLoader(const tinyxml2::XMLElement* element, const SLoadContext& context) const;
  // Finds the named property or appends a new one, then reads its value.
  void LoadPropertyBinary(IObject* object, int type, const char* name, Zarn::VirtualFileSystem::CFile* file,
                          const SLoadContext& context);
  void LoadPropertyBinary(PropertyCollection& properties, int type, const char* name,
                          Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context);

  // The property and override records of a collection: an object's own, or
  // those of a part it owns (a sprite's image source). A property element of
  // the list is named as its property and carries its type name; the
  // overrides are the element's "PropertyReplacement" children.
  void LoadPropertiesXml(PropertyCollection& properties, const tinyxml2::XMLElement* list,
                         const SLoadContext& context);
  void LoadReplacementsXml(PropertyCollection& properties, CAppContext* owner, const tinyxml2::XMLElement* element,
                           const SLoadContext& context);
  void LoadPropertiesBinary(PropertyCollection& properties, Zarn::VirtualFileSystem::CFile* file,
                            const SLoadContext& context);
  void LoadReplacementsBinary(PropertyCollection& properties, CAppContext* owner,
                              Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context);

private:
  // A type code of the body; files before version 4 lack "byte".
  IPropertyLoader* FindBinaryLoader(int code, const SLoadContext& context) const;
  void LoadBasePropertiesBinary(IObject* object, Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context);

  int m_iType;

protected:
  CPropertyLoaderCollection* m_pPropertyLoaders = nullptr; // not owned
};

template <class T>
class CGenericObjectLoader : public IObjectLoader {
public:
  explicit CGenericObjectLoader(int type) : IObjectLoader(type) {}
  IObject* CreateObject(CAppContext* context) override { return new T(context); }
};

// A property value of a kind's own binary record.
struct SRecordProperty {
  int type;
  const char* name;
};

// For kinds whose own binary record is a fixed list of property values, each
// read into the property of its name (appended when the object lacks it).
template <class T>
class CRecordObjectLoader : public CGenericObjectLoader<T> {
public:
  CRecordObjectLoader(int type, std::initializer_list<SRecordProperty> record)
    : CGenericObjectLoader<T>(type), m_record(record)
  {
  }
  void LoadExtraBinary(IObject* object, Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context) override
  {
    for (const SRecordProperty& p : m_record)
      this->LoadPropertyBinary(object, p.type, p.name, file, context);
  }

private:
  std::vector<SRecordProperty> m_record;
};

// One loader per object kind, with its type name.
class CObjectLoaderCollection : public CLoaderTable<IObjectLoader> {
public:
  explicit CObjectLoaderCollection(CPropertyLoaderCollection* propertyLoaders);

  // Each kind's loader joins here; the collection owns it.
  void Add(const char* typeName, IObjectLoader* loader);

private:
  CPropertyLoaderCollection* m_pPropertyLoaders; // not owned
};

} // namespace Ulmara::Layout
