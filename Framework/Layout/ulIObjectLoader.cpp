/*
 * Fills layout objects with property values from an XML element or a binary stream, and sets up a
 * loader for each object kind. Both routes turn a type (a name in XML, a code in binary) into a
 * property loader, then write into the object's property of that name or create it first. Scale
 * signs are folded into the flip flags on the way. Property replacements come last because their
 * entries are matched by name against properties that must already exist. The binary route has no
 * markers to resynchronise on, so its reads must keep their exact order and sizes.
 */
#include "Framework/Layout/ulIObjectLoader.h"

#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulGraphObject.h"
#include "Framework/Layout/ulMaskObject.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulUserObject.h"
#include "Framework/Text/ulLanguageTags.h"
#include "Platform/System/Log.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <memory>
#include <strings.h>
#include <tinyxml2.h>

namespace Ulmara::Layout {
namespace {

using Zarn::VirtualFileSystem::CFile;

// A negative version does not count as old, so it takes the newer form with a "Properties"
// element.
bool IsOldForm(int version) { return version >= 0 && version <= 2; }

// Binary property records: type code, name index, a skipped word, the value.
SRecordProperty ReadRecordHead(CFile* file, const SLoadContext& context)
{
  SRecordProperty head;
  // The cast keeps the code within 0 to 255, so a byte of 200 does not turn into -56.
  head.type = uint8_t(file->ReadInt8());
  head.name = context.GetString(file->ReadInt32());
  // The word is unused but must be read, or the value after it would start four bytes early.
  file->ReadInt32();
  return head;
}

} // namespace

// Returns null when the element has no "Type" (silently) or an unknown one (logged). Callers then
// skip just that element, which XML allows because its siblings can still be found.
IPropertyLoader* IObjectLoader::FindXmlLoader(const tinyxml2::XMLElement* element, const SLoadContext& context) const
{
  const char* typeName = element->Attribute("Type");
  if (!typeName)
    return nullptr;
  IPropertyLoader* loader = m_pPropertyLoaders->Find(typeName);
  // In versions 0 to 3 an "Asset" element, in any letter case, is accepted with a type name that
  // has no loader.
  if (!loader && context.version >= 0 && context.version <= 3 && strcasecmp(element->Name(), "Asset") == 0)
    loader = m_pPropertyLoaders->Find(PROP_ASSET);
  if (!loader)
    Platform::System::Log("Layout \"%s\": property \"%s\" of unknown type \"%s\" skipped", context.fileName,
                          element->Name(), typeName);
  return loader;
}

IPropertyLoader* IObjectLoader::FindBinaryLoader(int code, const SLoadContext& context) const
{
  // Codes above 3 are one lower in files before version 4: 3 stays 3, while 4 becomes 5.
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
  // The old form keeps the properties directly under the object's element. The newer one wraps
  // them in "Properties"; if that is absent the list is null and no property is read.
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
    // The loader is looked up first, so an element of unknown type leaves no empty property
    // behind.
    IPropertyLoader* loader = FindXmlLoader(p, context);
    if (!loader)
      continue;
    // An existing property is filled in place, which keeps pointers such as m_pScale valid. A name
    // that occurs twice ends with the later value.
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
    // A replacement lacking either part is dropped whole, before anything is allocated.
    if (!condition || !list)
      continue;
    auto* replacement = new PropertyReplacement(owner);
    properties.AddReplacement(replacement);
    if (const char* code = condition->Attribute("Language"))
      replacement->SetLanguageCondition(GetLanguageTag(Zarn::GetLanguageByCode(code)));
    // "Portrait" in any letter case gives 1; every other text gives 0.
    if (const char* orientation = condition->Attribute("Orientation"))
      replacement->SetOrientationCondition(strcasecmp(orientation, "Portrait") == 0 ? 1 : 0);
    for (const tinyxml2::XMLElement* p = list->FirstChildElement(); p; p = p->NextSiblingElement()) {
      IPropertyLoader* loader = FindXmlLoader(p, context);
      IProperty* target = properties.FindProperty(p->Name());
      // Unlike the main list, an entry never creates its target: a name the object does not have
      // is skipped.
      if (!loader || !target)
        continue;
      // The value goes into a separate property of the same name, so loading a replacement leaves
      // the target's own value untouched.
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
  // Files before version 4 end the object after its counted properties, so reading a replacement
  // count there would consume whatever follows.
  if (context.version > 3)
    LoadReplacementsBinary(*object->GetProperties(), object->GetContext(), file, context);
}

void IObjectLoader::LoadPropertyBinary(IObject* object, int type, const char* name, CFile* file,
                                       const SLoadContext& context)
{
  LoadPropertyBinary(*object->GetProperties(), type, name, file, context);
}

// The type must have a registered loader, and it is used as given: any shift for old versions has
// to be done beforehand.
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
  // These values are stored without type or name, so this table is the stream layout. Reordering,
  // adding or removing a row would misread every value after it.
  static const SRecordProperty kBase[] = {
      {PROP_ANCHOR_TYPE, "AnchorType"}, {PROP_ANCHOR, "Anchor"},     {PROP_VECTOR2, "Offset"},
      {PROP_VECTOR2, "PivotOffset"},    {PROP_VECTOR2, "Size"},      {PROP_VECTOR2, "PixelSize"},
      {PROP_VECTOR2, "Scale"},          {PROP_RGBA, "Color"},        {PROP_FLOAT, "Angle"},
      {PROP_BOOL, "SameSizeOnRot"},     {PROP_BOOL, "UsePixelSize"}, {PROP_OBJECT_LINK, "UpLink"},
      {PROP_OBJECT_LINK, "DownLink"},
  };
  for (const SRecordProperty& base : kBase)
    LoadPropertyBinary(object, base.type, base.name, file, context);
  NormalizeFlip(object);
}

void IObjectLoader::LoadPropertiesBinary(PropertyCollection& properties, CFile* file, const SLoadContext& context)
{
  const int count = file->ReadInt32();
  for (int i = 0; i < count; ++i) {
    const SRecordProperty head = ReadRecordHead(file, context);
    IPropertyLoader* loader = FindBinaryLoader(head.type, context);
    // The loader's own type is passed on, not the code read, since FindBinaryLoader may have
    // shifted it. A zero or negative count reads no records.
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
    // A kind matching neither branch below still gets a replacement, without a condition, and its
    // entries are still read to keep the stream in step.
    auto* replacement = new PropertyReplacement(owner);
    properties.AddReplacement(replacement);
    if (kind == PropertyReplacement::KIND_LANGUAGE) {
      const char* tag = GetLanguageTag(value);
      replacement->SetLanguageCondition(tag ? tag : "");
    } else if (kind == PropertyReplacement::KIND_ORIENTATION) {
      replacement->SetOrientationCondition(value);
    }
    for (int e = 0; e < entries; ++e) {
      const SRecordProperty head = ReadRecordHead(file, context);
      IPropertyLoader* loader = FindBinaryLoader(head.type, context);
      // Owned here until a replacement takes it: a short file stops the read.
      std::unique_ptr<IProperty> property(loader->CreateProperty(head.name));
      // The value is read before the target is looked up, so an entry that is then discarded has
      // still advanced the file to the next record.
      loader->LoadFromBinary(property.get(), file, context);
      // An entry without target could never apply.
      if (IProperty* target = properties.FindProperty(head.name))
        replacement->AddEntry(target, property.release());
    }
  }
}

// Makes both scales non-negative and toggles the matching flip instead. Scale (-2, 3) with no
// flips becomes (2, 3) with flipX set; had flipX been set already, the two would cancel. A second
// run changes nothing. Replacement values do not pass through here and keep their sign.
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

CObjectLoaderCollection::CObjectLoaderCollection(CPropertyLoaderCollection* propertyLoaders)
  : m_pPropertyLoaders(propertyLoaders)
{
  // These two kinds share a generic loader that is told its type id; the others have loader
  // classes of their own.
  Add("Container", new CGenericObjectLoader<CContainerObject>(OBJECT_CONTAINER));
  Add("UserObject", new CGenericObjectLoader<CUserObject>(OBJECT_USEROBJECT));
  Add("Sprite2D", new CSpriteObjectLoader());
  Add("Dummy", new DummyObjectLoader());
  Add("TexAnim", new CAnimSpriteObjectLoader());
  Add("Layout2D", new CSceneObjectLoader());
  Add("Graph", new CGraphObjectLoader());
  Add("Mask", new CMaskObjectLoader());
  Add("Sound", new CSoundObjectLoader());
  Add("Effect", new CEffectObjectLoader());
  Add("SpineAnim", new CSpineAnimObjectLoader());
  Add("Text", new CTextObjectLoader());
}

void CObjectLoaderCollection::Add(const char* typeName, IObjectLoader* loader)
{
  // All object loaders share one property loader collection. It must be set before a loader is
  // used, as the lookups dereference it unchecked.
  loader->SetPropertyLoaders(m_pPropertyLoaders);
  AddLoader(typeName, loader);
}

} // namespace Ulmara::Layout
