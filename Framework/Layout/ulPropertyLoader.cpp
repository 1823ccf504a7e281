/*
 * Turns the text of XML elements or the bytes of a binary body into property values, with one
 * loader for each property type code. A loader creates a property with a default value; its load
 * methods parse or read a value into a local and store it through the property's link chain.
 * Binary strings, object links and assets also need the load context, whose string table turns
 * indices into text and whose resource manager turns names into resources. The collection's
 * constructor ties type names to codes and loaders, and lists the value names of the enumerations.
 */
#include "Framework/Layout/ulPropertyLoader.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/ulHelpers.h"
#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstdlib>
#include <cstring>

namespace Ulmara::Layout {
namespace {

using Zarn::VirtualFileSystem::CFile;

// Writes the value when the property holds exactly this type. A byte that meets another class is
// offered to the end of the chain as an integer; any other mismatch is dropped without a message.
template <class T>
void Store(IProperty* property, const T& value)
{
  if (auto* typed = dynamic_cast<CGenericProperty<T>*>(property))
    typed->SetValue(value);
  else if constexpr (std::is_same_v<T, unsigned char>) {
    // An object's own 32-bit enumeration property takes the byte value.
    if (IProperty* last = property->GetLast())
      last->SetOwnInteger(value);
  }
}

const char* OrEmpty(const char* text) { return text ? text : ""; }

// Text forms.
void Parse(const char* text, int& value) { value = std::atoi(OrEmpty(text)); }
void Parse(const char* text, unsigned int& value) { value = unsigned(std::atoi(OrEmpty(text))); }
void Parse(const char* text, float& value) { value = float(std::atof(OrEmpty(text))); }
// Only the exact text True counts: true, 1 and an element without text all give false.
void Parse(const char* text, bool& value) { value = text && std::strcmp(text, "True") == 0; }
// The cast keeps the low eight bits, so 300 becomes 44.
void Parse(const char* text, unsigned char& value) { value = static_cast<unsigned char>(std::atoi(OrEmpty(text))); }
// One initialiser serves the types with four components: for a Vector3 the count is 3 and the
// fourth part stays at its initial 0.
template <class V>
void ParseFloats(const char* text, V& value, int count)
{
  float parts[4] = {};
  ParseFloatList(text, parts, count);
  value = {parts[0], parts[1], parts[2], parts[3]};
}
// Vector2 is built from two values, so it cannot share the four-part initialiser of ParseFloats.
void Parse(const char* text, Vector2& value)
{
  float parts[2] = {};
  ParseFloatList(text, parts, 2);
  value = {parts[0], parts[1]};
}
void Parse(const char* text, Vector3& value) { ParseFloats(text, value, 3); }
void Parse(const char* text, Vector4& value) { ParseFloats(text, value, 4); }
void Parse(const char* text, Quat& value) { ParseFloats(text, value, 4); }
void Parse(const char* text, RGBA& value)
{
  uint8_t bytes[4] = {};
  ParseByteList(text, bytes);
  value = RGBA(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Binary forms.
void Read(CFile* file, int& value) { value = file->ReadInt32(); }
void Read(CFile* file, unsigned int& value) { value = uint32_t(file->ReadInt32()); }
void Read(CFile* file, float& value) { value = file->ReadFloat(); }
void Read(CFile* file, bool& value) { value = file->ReadInt8() != 0; }
// The cast keeps the value within 0 to 255, whatever sign the byte was read with.
void Read(CFile* file, unsigned char& value) { value = uint8_t(file->ReadInt8()); }
void Read(CFile* file, Vector2& value)
{
  value.x = file->ReadFloat();
  value.y = file->ReadFloat();
}
void Read(CFile* file, Vector3& value)
{
  value.x = file->ReadFloat();
  value.y = file->ReadFloat();
  value.z = file->ReadFloat();
  // The body stores three floats for a Vector3, so w is set here and not read.
  value.w = 0.0f;
}
template <class V>
void ReadFour(CFile* file, V& value)
{
  value.x = file->ReadFloat();
  value.y = file->ReadFloat();
  value.z = file->ReadFloat();
  value.w = file->ReadFloat();
}
void Read(CFile* file, Vector4& value) { ReadFour(file, value); }
void Read(CFile* file, Quat& value) { ReadFour(file, value); }
// The four bytes go straight over the colour as stored, so the file's order must be the order of
// the members in memory.
void Read(CFile* file, RGBA& value) { file->Read(&value, 4, true); }

} // namespace

const char* SLoadContext::GetString(int index) const
{
  if (index >= 0 && index < stringCount)
    return strings[index];
  Platform::System::Log("Layout \"%s\": string %d is outside its table of %d", fileName, index, stringCount);
  return "";
}

CResourceBase* SLoadContext::FindAsset(const char* name) const
{
  CResourceBase* asset = resources ? resources->FindResource(name) : nullptr;
  // An empty or null name is still looked up but gets no log line when nothing is found, so an
  // asset left blank stays quiet.
  if (!asset && name && *name)
    Platform::System::Log("Layout \"%s\": no resource \"%s\"", fileName, name);
  return asset;
}

template <class T>
IProperty* CGenericPropertyLoader<T>::CreateProperty(const char* name)
{
  T value{};
  // A colour starts as opaque white; the other types start from their value-initialised state.
  if constexpr (std::is_same_v<T, RGBA>)
    value = RGBA(255, 255, 255, 255);
  return new CGenericProperty<T>(name, GetType(), value);
}

template <class T>
void CGenericPropertyLoader<T>::LoadFromXml(IProperty* property, const char* text, const SLoadContext&)
{
  T value{};
  Parse(text, value);
  Store(property, value);
}

template <class T>
void CGenericPropertyLoader<T>::LoadFromBinary(IProperty* property, CFile* file, const SLoadContext&)
{
  T value{};
  Read(file, value);
  Store(property, value);
}

// The member definitions stand here and not in the header, so a value type that other sources use
// must be listed.
template class CGenericPropertyLoader<int>;
template class CGenericPropertyLoader<unsigned int>;
template class CGenericPropertyLoader<float>;
template class CGenericPropertyLoader<bool>;
template class CGenericPropertyLoader<unsigned char>;
template class CGenericPropertyLoader<Vector2>;
template class CGenericPropertyLoader<Vector3>;
template class CGenericPropertyLoader<Vector4>;
template class CGenericPropertyLoader<Quat>;
template class CGenericPropertyLoader<RGBA>;

// The number is stored as a byte, and Store hands it on as an integer when the object keeps a
// 32-bit enum. Binary loading is inherited from the byte loader and takes the number as it is,
// without checking it against the names.
void CEnumPropertyLoader::LoadFromXml(IProperty* property, const char* text, const SLoadContext&)
{
  for (const auto& [name, value] : m_values)
    if (text && name == text) {
      Store(property, static_cast<unsigned char>(value));
      return;
    }
}

void CFlagPropertyLoader::LoadFromXml(IProperty* property, const char* text, const SLoadContext&)
{
  int flags = 0;
  // With the anchor names, a text holding Left and Top gives 1 | 4 = 5, whatever separates them. A
  // text without a known name stores 0, where an enumeration would keep its old value. The search
  // is for substrings, so no name may be part of another.
  for (const auto& [name, value] : m_values)
    if (text && std::strstr(text, name.c_str()))
      flags |= value;
  Store(property, static_cast<unsigned char>(flags));
}

IProperty* CStringPropertyLoader::CreateProperty(const char* name) { return new CStringProperty(name, GetType()); }

void CStringPropertyLoader::LoadFromXml(IProperty* property, const char* text, const SLoadContext&)
{
  if (auto* string = dynamic_cast<CStringProperty*>(property))
    string->SetValue(OrEmpty(text));
}

void CStringPropertyLoader::LoadFromBinary(IProperty* property, CFile* file, const SLoadContext& context)
{
  // The index is read before the property is checked, so the file position moves on even when the
  // property is of another class.
  const char* text = context.GetString(file->ReadInt32());
  if (auto* string = dynamic_cast<CStringProperty*>(property))
    string->SetValue(text);
}

IProperty* CObjectLinkPropertyLoader::CreateProperty(const char* name)
{
  return new CGenericProperty<ObjectLink>(name, GetType(), ObjectLink{});
}

void CObjectLinkPropertyLoader::LoadFromXml(IProperty* property, const char* text, const SLoadContext&)
{
  Store(property, ObjectLink{text, nullptr});
}

void CObjectLinkPropertyLoader::LoadFromBinary(IProperty* property, CFile* file, const SLoadContext& context)
{
  const int index = file->ReadInt32();
  // A negative index means no link; it must not reach GetString, which would log it as outside the
  // table.
  Store(property, index < 0 ? ObjectLink{} : ObjectLink{context.GetString(index), nullptr});
}

IProperty* CAssetPropertyLoader::CreateProperty(const char* name)
{
  return new CResourceProperty(name, GetType(), nullptr);
}

void CAssetPropertyLoader::LoadFromXml(IProperty* property, const char* text, const SLoadContext& context)
{
  // For version 4 only the part up to the first colon goes, so a:b:c becomes b:c; in other
  // versions a colon stays part of the name.
  const char* name = OrEmpty(text);
  // Version-4 files name assets with their kind in front.
  if (context.version == 4)
    if (const char* colon = std::strchr(name, ':'))
      name = colon + 1;
  Store<CResourceBase*>(property, context.FindAsset(name));
}

void CAssetPropertyLoader::LoadFromBinary(IProperty* property, CFile* file, const SLoadContext& context)
{
  // One byte stands before the string index; it is read only to move past it.
  file->ReadInt8();
  Store<CResourceBase*>(property, context.FindAsset(context.GetString(file->ReadInt32())));
}

CPropertyLoaderCollection::CPropertyLoaderCollection()
{
  AddLoader("int", new CGenericPropertyLoader<int>(PROP_INT));
  AddLoader("uint", new CGenericPropertyLoader<unsigned int>(PROP_UINT));
  AddLoader("float", new CGenericPropertyLoader<float>(PROP_FLOAT));
  AddLoader("bool", new CGenericPropertyLoader<bool>(PROP_BOOL));
  AddLoader("byte", new CGenericPropertyLoader<unsigned char>(PROP_BYTE));
  AddLoader("string", new CStringPropertyLoader(PROP_STRING));
  AddLoader("Vector2", new CGenericPropertyLoader<Vector2>(PROP_VECTOR2));
  AddLoader("Vector3", new CGenericPropertyLoader<Vector3>(PROP_VECTOR3));
  AddLoader("Vector4", new CGenericPropertyLoader<Vector4>(PROP_VECTOR4));
  AddLoader("Quat", new CGenericPropertyLoader<Quat>(PROP_QUAT));
  AddLoader("RGBA", new CGenericPropertyLoader<RGBA>(PROP_RGBA));
  AddLoader("AnchorType", new CEnumPropertyLoader(PROP_ANCHOR_TYPE, {{"Canvas", 0}, {"Viewport", 1}}));
  // The values are bits here: Left with Right is 3, and Canvas adds nothing. Since the result is
  // stored as a byte, a further flag has only 16, 32, 64 and 128 to choose from.
  AddLoader("Anchor",
      new CFlagPropertyLoader(PROP_ANCHOR, {{"Canvas", 0}, {"Left", 1}, {"Right", 2}, {"Top", 4}, {"Bottom", 8}}));
  AddLoader("ObjectLink", new CObjectLinkPropertyLoader(PROP_OBJECT_LINK));
  AddLoader("Asset", new CAssetPropertyLoader(PROP_ASSET));
  AddLoader("UVCalcMode", new CEnumPropertyLoader(PROP_UV_CALC_MODE, {{"Fixed", 0}, {"Auto", 1}}));
  AddLoader("TextureWrap", new CEnumPropertyLoader(PROP_TEXTURE_WRAP, {{"Clamp", 0}, {"Repeat", 1}, {"Mirror", 2}}));
  AddLoader("FontAlignment", new CEnumPropertyLoader(PROP_FONT_ALIGNMENT, {{"Start", 0}, {"Center", 1}, {"End", 2}}));
  AddLoader("TextRenderCase",
      new CEnumPropertyLoader(PROP_TEXT_RENDER_CASE, {{"Original", 0}, {"Upper", 1}, {"Lower", 2}}));
  AddLoader("ScalePolicy", new CEnumPropertyLoader(PROP_SCALE_POLICY, {{"DoNotScale", 0},
                                                                 {"ByWidth", 1},
                                                                 {"ByHeight", 2},
                                                                 {"ByLongEdge", 3},
                                                                 {"ByShortEdge", 4}}));
}

} // namespace Ulmara::Layout
