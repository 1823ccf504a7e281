#include "Framework/Layout/ulIObjectLoader.h"

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulUserObject.h"
#include "Framework/Text/ulLanguageTags.h"
#include "Platform/System/Log.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <type_traits>
#include <strings.h>
#include <tinyxml2.h>

namespace Ulmara::Layout {
namespace {

using Zarn::VirtualFileSystem::CFile;

bool IsOldForm(int version) { return version >= 0 && version <= 2; }

// Binary property records: type code, name index, a skipped word, the value.
struct SRecordHead {
  int type;
  const char* name;
};

SRecordHead ReadRecordHead(CFile* file, const SLoadContext& context)
{
  SRecordHead head;
  head.type = uint8_t(file->ReadInt8());
  head.name = context.GetString(file->ReadInt32());
  file->ReadInt32();
  return head;
}

} // namespace

IPropertyLoader* IObjectLoader::FindXmlLoader(const tinyxml2::XMLElement* element, const SLoadContext& context) const
{
  const char* typeName = element->Attribute("Type");
  if (!typeName)
    return nullptr;
  IPropertyLoader* loader = m_pPropertyLoaders->Find(typeName);
  if (!loader && context.version >= 0 && context.version <= 3 && strcasecmp(element->Name(), "Asset") == 0)
    loader = m_pPropertyLoaders->Find(PROP_ASSET);
  if (!loader)
    Platform::System::Log("Layout \"%s\": property \"%s\" of unknown type \"%s\" skipped", context.fileName,
                          element->Name(), typeName);
  return loader;
}

IPropertyLoader* IObjectLoader::FindBinaryLoader(int code, const SLoadContext& context) const
{
  if (context.version < 4 && code > 3)
    ++code;
  IPropertyLoader* loader = m_pPropertyLoaders->Find(code);
  // The record's value cannot be skipped without knowing its size.
  if (!loader)
    ZARN_FATAL("Layout \"%s\": unknown property type %d", context.fileName, code);
  return loader;
}

void IObjectLoader::LoadFromXml(IObject* object, const tinyxml2::XMLElement* element, const SLoadContext& context)
{
  if (!object)
    return;
  const tinyxml2::XMLElement* list = element;
  if (IsOldForm(context.version)) {
    if (object->GetTypeID() == OBJECT_TEXT)
      ZARN_FATAL("File format is too old! Reexport.");
  } else {
    list = element->FirstChildElement("Properties");
  }
  LoadPropertiesXml(*object->GetProperties(), list, context);
  NormalizeFlip(object);
  LoadExtraXml(object, element, context);
  LoadReplacementsXml(*object->GetProperties(), object->GetContext(), element, context);
}

void IObjectLoader::LoadPropertiesXml(PropertyCollection& properties, const tinyxml2::XMLElement* list,
                                      const SLoadContext& context)
{
  for (const tinyxml2::XMLElement* p = list ? list->FirstChildElement() : nullptr; p; p = p->NextSiblingElement()) {
    IPropertyLoader* loader = FindXmlLoader(p, context);
    if (!loader)
      continue;
    IProperty* property = properties.FindProperty(p->Name());
    if (!property) {
      property = loader->CreateProperty(p->Name());
      properties.AddProperty(property);
    }
    loader->LoadFromXml(property, p->GetText(), context);
  }
}

void IObjectLoader::LoadReplacementsXml(PropertyCollection& properties, CAppContext* owner,
                                        const tinyxml2::XMLElement* element, const SLoadContext& context)
{
  for (const tinyxml2::XMLElement* r = element->FirstChildElement("PropertyReplacement"); r;
       r = r->NextSiblingElement("PropertyReplacement")) {
    const tinyxml2::XMLElement* condition = r->FirstChildElement("Condition");
    const tinyxml2::XMLElement* list = r->FirstChildElement("Properties");
    if (!condition || !list)
      continue;
    auto* replacement = new PropertyReplacement(owner);
    properties.AddReplacement(replacement);
    if (const char* code = condition->Attribute("Language"))
      replacement->SetLanguageCondition(GetLanguageTag(Zarn::GetLanguageByCode(code)));
    if (const char* orientation = condition->Attribute("Orientation"))
      replacement->SetOrientationCondition(strcasecmp(orientation, "Portrait") == 0 ? 1 : 0);
    for (const tinyxml2::XMLElement* p = list->FirstChildElement(); p; p = p->NextSiblingElement()) {
      IPropertyLoader* loader = FindXmlLoader(p, context);
      IProperty* target = properties.FindProperty(p->Name());
      if (!loader || !target)
        continue;
      IProperty* value = loader->CreateProperty(p->Name());
      loader->LoadFromXml(value, p->GetText(), context);
      replacement->AddEntry(target, value);
    }
  }
}

void IObjectLoader::LoadFromBinary(IObject* object, CFile* file, const SLoadContext& context)
{
  if (!object)
    return;
  LoadBasePropertiesBinary(object, file, context);
  LoadExtraBinary(object, file, context);
  LoadPropertiesBinary(*object->GetProperties(), file, context);
  if (context.version > 3)
    LoadReplacementsBinary(*object->GetProperties(), object->GetContext(), file, context);
}

void IObjectLoader::LoadPropertyBinary(IObject* object, int type, const char* name, CFile* file,
                                       const SLoadContext& context)
{
  LoadPropertyBinary(*object->GetProperties(), type, name, file, context);
}

void IObjectLoader::LoadPropertyBinary(PropertyCollection& properties, int type, const char* name, CFile* file,
                                       const SLoadContext& context)
{
  IPropertyLoader* loader = m_pPropertyLoaders->Find(type);
  IProperty* property = properties.FindProperty(name);
  if (!property) {
    property = loader->CreateProperty(name);
    properties.AddProperty(property);
  }
  loader->LoadFromBinary(property, file, context);
}

void IObjectLoader::LoadBasePropertiesBinary(IObject* object, CFile* file, const SLoadContext& context)
{
  static const SRecordHead kBase[] = {
      {PROP_ANCHOR_TYPE, "AnchorType"}, {PROP_ANCHOR, "Anchor"},     {PROP_VECTOR2, "Offset"},
      {PROP_VECTOR2, "PivotOffset"},    {PROP_VECTOR2, "Size"},      {PROP_VECTOR2, "PixelSize"},
      {PROP_VECTOR2, "Scale"},          {PROP_RGBA, "Color"},        {PROP_FLOAT, "Angle"},
      {PROP_BOOL, "SameSizeOnRot"},     {PROP_BOOL, "UsePixelSize"}, {PROP_OBJECT_LINK, "UpLink"},
      {PROP_OBJECT_LINK, "DownLink"},
  };
  for (const SRecordHead& base : kBase)
    LoadPropertyBinary(object, base.type, base.name, file, context);
  NormalizeFlip(object);
}

void IObjectLoader::LoadPropertiesBinary(PropertyCollection& properties, CFile* file, const SLoadContext& context)
{
  const int count = file->ReadInt32();
  for (int i = 0; i < count; ++i) {
    const SRecordHead head = ReadRecordHead(file, context);
    IPropertyLoader* loader = FindBinaryLoader(head.type, context);
    LoadPropertyBinary(properties, loader->GetType(), head.name, file, context);
  }
}

void IObjectLoader::LoadReplacementsBinary(PropertyCollection& properties, CAppContext* owner, CFile* file,
                                           const SLoadContext& context)
{
  const int count = file->ReadInt32();
  for (int i = 0; i < count; ++i) {
    const int kind = file->ReadInt32();
    const int value = file->ReadInt32();
    const int entries = file->ReadInt32();
    auto* replacement = new PropertyReplacement(owner);
    properties.AddReplacement(replacement);
    if (kind == PropertyReplacement::KIND_LANGUAGE) {
      const char* tag = GetLanguageTag(value);
      replacement->SetLanguageCondition(tag ? tag : "");
    } else if (kind == PropertyReplacement::KIND_ORIENTATION) {
      replacement->SetOrientationCondition(value);
    }
    for (int e = 0; e < entries; ++e) {
      const SRecordHead head = ReadRecordHead(file, context);
      IPropertyLoader* loader = FindBinaryLoader(head.type, context);
      IProperty* property = loader->CreateProperty(head.name);
      loader->LoadFromBinary(property, file, context);
      // An entry without target could never apply.
      if (IProperty* target = properties.FindProperty(head.name))
        replacement->AddEntry(target, property);
      else
        delete property;
    }
  }
}

void IObjectLoader::NormalizeFlip(IObject* object)
{
  Vector2 scale = object->m_pScale->GetValue();
  bool flipX = object->m_pFlipX->GetValue(), flipY = object->m_pFlipY->GetValue();
  if (scale.x < 0.0f) {
    scale.x = -scale.x;
    flipX = !flipX;
  }
  if (scale.y < 0.0f) {
    scale.y = -scale.y;
    flipY = !flipY;
  }
  object->m_pScale->SetValue(scale);
  object->m_pFlipX->SetValue(flipX);
  object->m_pFlipY->SetValue(flipY);
}

CSpriteObjectLoader::CSpriteObjectLoader() : IObjectLoader(OBJECT_SPRITE2D) {}

IObject* CSpriteObjectLoader::CreateObject(CAppContext* context) { return new CSpriteObject(context); }

void CSpriteObjectLoader::LoadExtraXml(IObject* object, const tinyxml2::XMLElement* element,
                                       const SLoadContext& context)
{
  auto* sprite = dynamic_cast<CSpriteObject*>(object);
  if (!sprite)
    return;
  std::unique_ptr<ImageSource> source;
  if (context.version >= 0 && context.version <= 5) {
    source = std::make_unique<ImageFromTexture>();
    if (auto* asset = dynamic_cast<CResourceProperty*>(object->FindProperty("Asset")))
      source->SetAsset(asset->GetValue());
  }
  if (const tinyxml2::XMLElement* record = element->FirstChildElement("ImageSource")) {
    const char* type = record->Attribute("Type");
    if (!type || !*type)
      return;
    if (strcasecmp(type, "FromTexture") == 0)
      source = std::make_unique<ImageFromTexture>();
    else if (strcasecmp(type, "FromAtlas") == 0)
      source = std::make_unique<ImageFromAtlas>();
    if (source) {
      LoadPropertiesXml(*source->GetProperties(), record->FirstChildElement("Properties"), context);
      LoadReplacementsXml(*source->GetProperties(), object->GetContext(), record, context);
    }
  }
  sprite->SetImageSource(source.release());
}

void CSpriteObjectLoader::LoadExtraBinary(IObject* object, CFile* file, const SLoadContext& context)
{
  std::unique_ptr<ImageSource> source;
  if (context.version < 6) {
    IPropertyLoader* assetLoader = m_pPropertyLoaders->Find(PROP_ASSET);
    std::unique_ptr<IProperty> asset(assetLoader->CreateProperty("Asset"));
    assetLoader->LoadFromBinary(asset.get(), file, context);
    source = std::make_unique<ImageFromTexture>(static_cast<CResourceProperty*>(asset.get())->GetValue());
  }
  static const SRecordHead kTextureMapping[] = {
      {PROP_VECTOR2, "UVSize"},         {PROP_VECTOR2, "UVShift"},        {PROP_VECTOR2, "UVDir"},
      {PROP_UV_CALC_MODE, "UVCalcMode"}, {PROP_TEXTURE_WRAP, "UVWrapModeU"}, {PROP_TEXTURE_WRAP, "UVWrapModeV"},
  };
  for (const SRecordHead& mapping : kTextureMapping)
    LoadPropertyBinary(object, mapping.type, mapping.name, file, context);

  if (context.version == 6) {
    // The kind, a skipped byte and the names.
    const int kind = uint8_t(file->ReadInt8());
    if (kind == 1 || kind == 2) {
      file->ReadInt8();
      CResourceBase* asset = context.FindAsset(context.GetString(file->ReadInt32()));
      if (kind == 1)
        source = std::make_unique<ImageFromTexture>(asset);
      else
        source = std::make_unique<ImageFromAtlas>(asset, context.GetString(file->ReadInt32()));
    }
  } else if (context.version >= 7) {
    // The kind, its values, then the source's own property and override records.
    const int kind = uint8_t(file->ReadInt8());
    if (kind == 1)
      source = std::make_unique<ImageFromTexture>();
    else if (kind == 2)
      source = std::make_unique<ImageFromAtlas>();
    if (source) {
      PropertyCollection& properties = *source->GetProperties();
      LoadPropertyBinary(properties, PROP_ASSET, "Asset", file, context);
      if (kind == 2)
        LoadPropertyBinary(properties, PROP_STRING, "SpriteName", file, context);
      LoadPropertiesBinary(properties, file, context);
      LoadReplacementsBinary(properties, object->GetContext(), file, context);
    }
  }
  if (auto* sprite = dynamic_cast<CSpriteObject*>(object))
    sprite->SetImageSource(source.release());
}

DummyObjectLoader::DummyObjectLoader() : IObjectLoader(OBJECT_DUMMY) {}

IObject* DummyObjectLoader::CreateObject(CAppContext* context) { return new CDummyObject(context); }

namespace {

// A mesh list: its "Length" values from the text, separated by ";". False
// when the element is missing, the length is not given or negative, or the
// text holds fewer values.
template <class T>
bool ReadMeshList(const tinyxml2::XMLElement* element, std::vector<T>& values)
{
  int length = -1;
  if (!element || element->QueryIntAttribute("Length", &length) != tinyxml2::XML_SUCCESS || length < 0)
    return false;
  const char* text = element->GetText();
  for (int i = 0; i < length; ++i) {
    if (!text || !*text)
      return false;
    char* end = nullptr;
    values.push_back(std::is_same_v<T, float> ? T(std::strtof(text, &end)) : T(std::strtol(text, &end, 10)));
    if (end == text)
      return false;
    text = *end == ';' ? end + 1 : end;
  }
  return true;
}

// The triangles of the indices, or nothing when an index names no position.
std::optional<std::vector<SVertex>> BuildMesh(const std::vector<float>& positions, const std::vector<float>& uv,
                                              const std::vector<int>& indices, uint32_t color)
{
  std::vector<SVertex> vertices;
  for (int j : indices) {
    if (j < 0 || size_t(j) * 2 + 1 >= positions.size() || size_t(j) * 2 + 1 >= uv.size())
      return std::nullopt;
    vertices.push_back(MakeVertex({positions[2 * j], positions[2 * j + 1]}, color, {uv[2 * j], uv[2 * j + 1]}));
  }
  return vertices;
}

} // namespace

void DummyObjectLoader::LoadExtraXml(IObject* object, const tinyxml2::XMLElement* element,
                                     const SLoadContext& context)
{
  auto* dummy = dynamic_cast<CDummyObject*>(object);
  if (!dummy)
    return;
  const tinyxml2::XMLElement* mesh = context.version >= 0 && context.version <= 7
                                         ? nullptr
                                         : element->FirstChildElement("Mesh");
  std::vector<float> positions, uv;
  std::vector<int> indices;
  std::optional<std::vector<SVertex>> vertices;
  if (mesh && ReadMeshList(mesh->FirstChildElement("Vertices"), positions) && positions.size() % 2 == 0 &&
      ReadMeshList(mesh->FirstChildElement("UV"), uv) && uv.size() == positions.size() &&
      ReadMeshList(mesh->FirstChildElement("Indices"), indices) && indices.size() % 3 == 0)
    vertices = BuildMesh(positions, uv, indices, 0xFFFFFFFFu);
  if (vertices)
    dummy->SetMesh(std::move(*vertices));
  else
    dummy->SetSizeRectangle();
}

void DummyObjectLoader::LoadExtraBinary(IObject* object, CFile* file, const SLoadContext& context)
{
  auto* dummy = dynamic_cast<CDummyObject*>(object);
  if (context.version < 8) {
    if (dummy)
      dummy->SetSizeRectangle();
    return;
  }
  const int positionCount = file->ReadInt32(), uvCount = file->ReadInt32(), indexCount = file->ReadInt32();
  std::optional<std::vector<SVertex>> vertices;
  if (positionCount > 0 && uvCount == positionCount && indexCount > 0 && indexCount % 3 == 0) {
    // Read value by value: a count beyond the file ends at its end, not in
    // a huge allocation.
    std::vector<float> positions, uv;
    std::vector<int> indices;
    for (int64_t i = 0; i < int64_t(positionCount) * 2; ++i)
      positions.push_back(file->ReadFloat());
    for (int64_t i = 0; i < int64_t(uvCount) * 2; ++i)
      uv.push_back(file->ReadFloat());
    for (int i = 0; i < indexCount; ++i)
      indices.push_back(file->ReadInt32());
    const RGBA c = object->GetColor();
    vertices = BuildMesh(positions, uv, indices,
                         uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24);
  }
  if (!dummy)
    return;
  if (vertices)
    dummy->SetMesh(std::move(*vertices));
  else
    dummy->SetSizeRectangle();
}

CObjectLoaderCollection::CObjectLoaderCollection(CPropertyLoaderCollection* propertyLoaders)
  : m_pPropertyLoaders(propertyLoaders)
{
  Add("Container", new CGenericObjectLoader<CContainerObject>(OBJECT_CONTAINER));
  Add("UserObject", new CGenericObjectLoader<CUserObject>(OBJECT_USEROBJECT));
  Add("Sprite2D", new CSpriteObjectLoader());
  Add("Dummy", new DummyObjectLoader());
}

void CObjectLoaderCollection::Add(const char* typeName, IObjectLoader* loader)
{
  loader->SetPropertyLoaders(m_pPropertyLoaders);
  AddLoader(typeName, loader);
}

} // namespace Ulmara::Layout
