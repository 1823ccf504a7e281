/*
 * Writes a 2D layout in two forms from one SLayoutFile: an XML descriptor and a binary body. The
 * descriptor streams its XML objects through the Write functions, with the version text choosing
 * the nesting. The body passes its binary objects through one BodyBuilder, whose string table
 * fills up while records are written, so the objects are built first although they follow the
 * strings in the output. Within an object, properties with a fixed place are taken out of a list
 * by name, and what remains is written as named records.
 */
#include "Tools/LayoutWriter.h"

#include "Framework/Layout/ulPropertyLoader.h"
#include "Tools/ByteOut.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace Tools {
namespace {

constexpr int kTextTypeId = 4;

// Works on one character at a time, so an ampersand it adds is not escaped again: a<"b" becomes
// a&lt;&quot;b&quot;. Apostrophes pass through, which is fine because attributes here use double
// quotes.
std::string Escape(const std::string& text)
{
  std::string out;
  for (char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
    }
  }
  return out;
}

// The property name becomes the element name unescaped, so it must already be a valid XML name.
void WriteProperties(std::ostringstream& xml, const std::vector<SLayoutProperty>& properties, const char* indent)
{
  for (const SLayoutProperty& p : properties)
    xml << indent << "<" << p.name << " Type=\"" << Escape(p.type) << "\">" << Escape(p.value) << "</" << p.name
        << ">\n";
}

// Version 3 ("1.3") lists the source's values in its element directly.
void WriteTextSource(std::ostringstream& xml, const SLayoutTextSource& source, bool direct)
{
  // Stays empty for other types, which leaves an element with its Type but no values.
  std::vector<SLayoutProperty> values;
  if (source.type == "Plain")
    values = {{"Text", "string", source.text}};
  else if (source.type == "Phrase")
    values = {{"Asset", "Asset", source.dictionary}, {"PhraseID", "string", source.phraseId}};
  xml << "      <TextSource Type=\"" << Escape(source.type) << "\">\n";
  if (direct) {
    WriteProperties(xml, values, "        ");
  } else {
    xml << "        <Properties>\n";
    WriteProperties(xml, values, "          ");
    xml << "        </Properties>\n";
  }
  xml << "      </TextSource>\n";
}

void WriteReplacements(std::ostringstream& xml, const std::vector<SLayoutReplacement>& replacements,
                       const std::string& indent)
{
  for (const SLayoutReplacement& r : replacements) {
    // The condition uses the language and orientation texts; kind and value serve the binary body
    // alone. With both texts empty a bare Condition element is written.
    xml << indent << "<PropertyReplacement>\n" << indent << "  <Condition";
    if (!r.language.empty())
      xml << " Language=\"" << Escape(r.language) << "\"";
    if (!r.orientation.empty())
      xml << " Orientation=\"" << Escape(r.orientation) << "\"";
    xml << "/>\n" << indent << "  <Properties>\n";
    WriteProperties(xml, r.properties, (indent + "    ").c_str());
    xml << indent << "  </Properties>\n" << indent << "</PropertyReplacement>\n";
  }
}

void WriteImageSource(std::ostringstream& xml, const SLayoutImageSource& source)
{
  xml << "      <ImageSource";
  if (!source.type.empty())
    xml << " Type=\"" << Escape(source.type) << "\"";
  xml << ">\n        <Properties>\n";
  WriteProperties(xml, source.properties, "          ");
  xml << "        </Properties>\n";
  WriteReplacements(xml, source.replacements, "        ");
  xml << "      </ImageSource>\n";
}

template <class T>
void WriteMeshList(std::ostringstream& xml, const char* name, const std::vector<T>& values, int length)
{
  // A length of 0 or more is written even when it differs from the list, so a descriptor can state
  // a wrong count. With -1, the values 0, 0.5, 1 give Length="3" and the text 0;0.5;1.
  xml << "        <" << name << " Length=\"" << (length < 0 ? int(values.size()) : length) << "\">";
  for (size_t i = 0; i < values.size(); ++i)
    xml << (i ? ";" : "") << values[i];
  xml << "</" << name << ">\n";
}

void WriteMesh(std::ostringstream& xml, const SLayoutMesh& mesh)
{
  xml << "      <Mesh>\n";
  WriteMeshList(xml, "Vertices", mesh.vertices, mesh.verticesLength);
  WriteMeshList(xml, "UV", mesh.uv, mesh.uvLength);
  WriteMeshList(xml, "Indices", mesh.indices, mesh.indicesLength);
  xml << "      </Mesh>\n";
}

// Cuts at semicolons: "1;2" gives two parts, "1;;2" three with an empty middle, and empty text
// none. A semicolon at the end adds no part.
std::vector<std::string> Split(const std::string& text)
{
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ';');)
    parts.push_back(part);
  return parts;
}

// The body under construction: the object records and the strings they use.
class BodyBuilder {
public:
  explicit BodyBuilder(int version) : m_version(version) {}

  // Returns the text's index in the string table, adding it on first use: "a", "b", "a" give 0, 1,
  // 0. The index offered to the map is the table's size before the push, which is where the new
  // string lands.
  int Intern(const std::string& text)
  {
    auto [it, added] = m_index.emplace(text, int(m_strings.size()));
    if (added)
      m_strings.push_back(text);
    return it->second;
  }

  // A type name the loaders don't know is read as a number, so "12" means code 12, and a word
  // without leading digits means 0.
  int TypeCode(const std::string& typeName) const
  {
    const Ulmara::Layout::IPropertyLoader* loader = m_loaders.Find(typeName.c_str());
    return loader ? loader->GetType() : std::atoi(typeName.c_str());
  }

  // Writes the bare value with neither type nor length, so a reader has to know the code from the
  // record or from the field's place. Text that is no number counts as 0.
  void Value(ByteOut& out, int code, const std::string& text)
  {
    using namespace Ulmara::Layout;
    const std::vector<std::string> parts = Split(text);
    // Missing components read as empty text and so as 0: "1" written as a Vector2 gives 1, 0.
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    switch (code) {
    case PROP_INT:
    case PROP_UINT: out.I32(std::atoi(text.c_str())); break;
    case PROP_FLOAT: out.F32(float(std::atof(text.c_str()))); break;
    // Only the exact text "True" sets the byte; "true" and "1" write 0.
    case PROP_BOOL: out.U8(text == "True" ? 1 : 0); break;
    case PROP_STRING: out.I32(Intern(text)); break;
    case PROP_VECTOR2:
    case PROP_VECTOR3:
    case PROP_VECTOR4:
    case PROP_QUAT: {
      const size_t count = code == PROP_VECTOR2 ? 2 : code == PROP_VECTOR3 ? 3 : 4;
      for (size_t i = 0; i < count; ++i)
        out.F32(float(std::atof(part(i).c_str())));
      break;
    }
    case PROP_RGBA:
      for (size_t i = 0; i < 4; ++i)
        out.U8(uint8_t(std::atoi(part(i).c_str())));
      break;
    case PROP_OBJECT_LINK: out.I32(text.empty() ? -1 : Intern(text)); break;
    case PROP_ASSET:
      out.U8(0);
      out.I32(Intern(text));
      break;
    default: out.U8(uint8_t(std::atoi(text.c_str()))); break; // enumerations, flags, byte
    }
  }

  // Type code (as older files number it), name, the skipped word, the value.
  void Record(ByteOut& out, const SLayoutProperty& property)
  {
    int code = TypeCode(property.type);
    // Only the stored number is shifted. In a version 3 body code 7 is stored as 6, while Value
    // still gets 7 and encodes the value as in later versions.
    const int stored = m_version < 4 && code > 4 ? code - 1 : code;
    out.U8(uint8_t(stored));
    out.I32(Intern(property.name));
    out.I32(0);
    Value(out, code, property.value);
  }

  // The text properties, taken out of the rest, then the source's kind and data.
  void TextRecord(ByteOut& out, const SLayoutTextSource& source, std::vector<const SLayoutProperty*>& rest)
  {
    // These values are written without names, so the order of this table is the order of the bytes
    // and must not change. Taking them out of rest keeps them from being written again as named
    // records.
    static const SLayoutProperty kText[] = {
        {"Asset", "Asset", ""},       {"WrapWords", "bool", "False"},    {"Justify", "bool", "False"},
        {"FontSize", "float", "20"},  {"LineSpacingExtra", "float", "0"}, {"HAlign", "FontAlignment", "1"},
        {"VAlign", "FontAlignment", "1"}, {"Aspect", "float", "1"},
    };
    for (const SLayoutProperty& field : kText)
      Value(out, TypeCode(field.type), Take(rest, field.name, field.value));
    if (source.type == "Plain") {
      out.U8(1);
      out.I32(Intern(source.text));
    } else if (source.type == "Phrase") {
      out.U8(2);
      // Zero byte plus string index is the same form Value gives an asset.
      out.U8(0);
      out.I32(Intern(source.dictionary));
      out.I32(Intern(source.phraseId));
    } else {
      out.U8(0);
    }
  }

  void Object(ByteOut& out, const SLayoutObject& object)
  {
    // As with the text fields, the table's order is the byte order, and the defaults fill the
    // places of properties the object lacks.
    static const SLayoutProperty kBase[] = {
        {"AnchorType", "AnchorType", "0"}, {"Anchor", "Anchor", "0"},
        {"Offset", "Vector2", "0;0"},      {"PivotOffset", "Vector2", "0;0"},
        {"Size", "Vector2", "1;1"},        {"PixelSize", "Vector2", "100;100"},
        {"Scale", "Vector2", "1;1"},       {"Color", "RGBA", "255;255;255;255"},
        {"Angle", "float", "0"},           {"SameSizeOnRot", "bool", "True"},
        {"UsePixelSize", "bool", "False"}, {"UpLink", "ObjectLink", ""},
        {"DownLink", "ObjectLink", ""},
    };
    out.U8(uint8_t(object.typeId));
    out.I32(Intern(object.name));
    // Pointers into the object's own properties. Take removes pointers from this list and leaves
    // the object as it was.
    std::vector<const SLayoutProperty*> rest;
    for (const SLayoutProperty& p : object.properties)
      rest.push_back(&p);
    for (const SLayoutProperty& base : kBase)
      Value(out, TypeCode(base.type), Take(rest, base.name, base.value));
    if (object.typeId == 1)
      SpriteRecord(out, object, rest);
    if (object.typeId == 0 && m_version >= 8)
      MeshRecord(out, object.mesh ? *object.mesh : SLayoutMesh());
    // The blank type matters: a default SLayoutTextSource is of type "Plain" and would write kind
    // 1 with an empty text, where an object without a source has to write kind 0.
    if (object.typeId == kTextTypeId)
      TextRecord(out, object.textSource.value_or(SLayoutTextSource{"", "", "", ""}), rest);
    // The raw bytes and then the kind's own values, again without names, so the order in record
    // has to be the one the kind expects.
    out.Bytes(object.extraBinary);
    for (const SLayoutProperty& p : object.record)
      Value(out, TypeCode(p.type), p.value);
    // Must come after the takes above, since it writes whatever they left over, preceded by its
    // count.
    Records(out, rest);
    // From version 4 on the count is written even when there are no replacements.
    if (m_version > 3)
      Replacements(out, object.replacements);
  }

  void Records(ByteOut& out, const std::vector<const SLayoutProperty*>& properties)
  {
    out.I32(int32_t(properties.size()));
    for (const SLayoutProperty* p : properties)
      Record(out, *p);
  }

  void Replacements(ByteOut& out, const std::vector<SLayoutReplacement>& replacements)
  {
    out.I32(int32_t(replacements.size()));
    for (const SLayoutReplacement& r : replacements) {
      // Here the condition is the pair of numbers; the language and orientation texts are not
      // written.
      out.I32(r.kind);
      out.I32(r.value);
      out.I32(int32_t(r.properties.size()));
      for (const SLayoutProperty& p : r.properties)
        Record(out, p);
    }
  }

  // The value of the named property, taken out of the list; the default
  // when the list lacks it.
  static std::string Take(std::vector<const SLayoutProperty*>& properties, const std::string& name,
                          const std::string& fallback)
  {
    // Takes the first match only. A second property of the same name stays in the list and ends up
    // among the named records. The return right after erase also avoids using the iterator it
    // invalidated.
    for (auto it = properties.begin(); it != properties.end(); ++it)
      if ((*it)->name == name) {
        std::string value = (*it)->value;
        properties.erase(it);
        return value;
      }
    return fallback;
  }

  // The layout grows with the version. Before 6 it is the sprite's own asset and the mapping
  // values; from 6 the mapping comes first, followed by the source's kind and data; from 7 the
  // source's remaining properties and its replacements are added.
  void SpriteRecord(ByteOut& out, const SLayoutObject& object, std::vector<const SLayoutProperty*>& rest)
  {
    using namespace Ulmara::Layout;
    if (m_version < 6)
      Value(out, PROP_ASSET, Take(rest, "Asset", ""));
    static const SLayoutProperty kMapping[] = {
        {"UVSize", "Vector2", "1;1"},    {"UVShift", "Vector2", "0;0"},   {"UVDir", "Vector2", "1;1"},
        {"UVCalcMode", "UVCalcMode", "0"}, {"UVWrapModeU", "TextureWrap", "0"}, {"UVWrapModeV", "TextureWrap", "0"},
    };
    for (const SLayoutProperty& mapping : kMapping)
      Value(out, TypeCode(mapping.type), Take(rest, mapping.name, mapping.value));
    if (m_version < 6)
      return;
    // Kind 0 is given explicitly because the struct's default is 1. A sprite without an image
    // source thus writes a single 0 byte after its mapping.
    const SLayoutImageSource none{"", 0, {}, {}};
    const SLayoutImageSource& source = object.imageSource ? *object.imageSource : none;
    std::vector<const SLayoutProperty*> own;
    for (const SLayoutProperty& p : source.properties)
      own.push_back(&p);
    // Both names are taken out for any kind, so they don't come back in the named records below. A
    // SpriteName on a kind 1 source is therefore not written.
    const std::string asset = Take(own, "Asset", ""), spriteName = Take(own, "SpriteName", "");
    out.U8(uint8_t(source.kind));
    if (source.kind != 1 && source.kind != 2)
      return;
    // The bytes match what the two Value calls below produce; version 6 simply ends here, without
    // records or replacements.
    if (m_version == 6) {
      out.U8(0);
      out.I32(Intern(asset));
      if (source.kind == 2)
        out.I32(Intern(spriteName));
      return;
    }
    Value(out, PROP_ASSET, asset);
    if (source.kind == 2)
      Value(out, PROP_STRING, spriteName);
    Records(out, own);
    Replacements(out, source.replacements);
  }

  void MeshRecord(ByteOut& out, const SLayoutMesh& mesh)
  {
    // Counts pairs, so an odd last number is ignored. The three counts are written before the
    // check, and the lists follow only when they agree: 4 positions, 4 coordinates and 6 indices
    // give 12 + 32 + 32 + 24 = 100 bytes, while an empty mesh gives three zeros.
    const int positions = int(mesh.vertices.size() / 2), coordinates = int(mesh.uv.size() / 2);
    const int indices = int(mesh.indices.size());
    out.I32(positions);
    out.I32(coordinates);
    out.I32(indices);
    if (positions <= 0 || coordinates != positions || indices <= 0 || indices % 3 != 0)
      return;
    for (size_t i = 0; i < size_t(positions) * 2; ++i)
      out.F32(mesh.vertices[i]);
    for (size_t i = 0; i < size_t(coordinates) * 2; ++i)
      out.F32(mesh.uv[i]);
    for (int index : mesh.indices)
      out.I32(index);
  }

  // Complete only after the last Object call, as records keep adding strings.
  const std::vector<std::string>& Strings() const { return m_strings; }

private:
  int m_version;
  Ulmara::Layout::CPropertyLoaderCollection m_loaders;
  // Grows in step with m_index: the index stored for a text is its position here, and positions
  // never change once given out.
  std::vector<std::string> m_strings;
  std::map<std::string, int> m_index;
};

} // namespace

std::vector<SLayoutProperty> AssetRecord(const std::string& asset) { return {{"Asset", "Asset", asset}}; }

// The record's order differs from the parameters': the scale flag comes before the emitter name.
// In the body the names are dropped and the order alone tells the values apart.
std::vector<SLayoutProperty> EffectRecord(const std::string& asset, const std::string& emitterName, bool uniformScale)
{
  return {{"Asset", "Asset", asset},
          {"UniformScale", "bool", uniformScale ? "True" : "False"},
          {"EmitterName", "string", emitterName}};
}

std::vector<SLayoutProperty> SpineAnimRecord(const std::string& asset, const std::string& skinName,
                                             const std::string& animationName, bool uniformScale)
{
  return {{"Asset", "Asset", asset},
          {"UniformScale", "bool", uniformScale ? "True" : "False"},
          {"SkinName", "string", skinName},
          {"AnimationName", "string", animationName}};
}

std::vector<SLayoutProperty> SoundRecord(const std::string& asset, float volume, float balance, float speed)
{
  // to_string writes six decimals, so 0.5 becomes "0.500000"; smaller differences are lost before
  // the body turns the text back into a float.
  return {{"Asset", "Asset", asset},
          {"SoundVolume", "float", std::to_string(volume)},
          {"ChannelBalance", "float", std::to_string(balance)},
          {"SpeedScale", "float", std::to_string(speed)}};
}

std::string MakeLayoutDescriptor(const SLayoutFile& layout)
{
  // The old form has no Properties element around an object's values. Version 1.3 keeps that
  // element for the object and drops it only inside the text source.
  const bool oldForm = layout.version == "Dev" || layout.version == "1.0.0.0" || layout.version == "1.0.0.1";
  const char* listName = layout.version == "Dev" ? "Layout" : "Objects";
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Layout2D>\n";
  xml << "  <Version>" << Escape(layout.version) << "</Version>\n";
  // Inserted without escaping, so it must be well-formed XML with its own line break.
  xml << layout.resourcesXml;
  xml << "  <" << listName;
  if (!layout.binaryFile.empty())
    xml << " BinaryFile=\"" << Escape(layout.binaryFile) << "\"";
  xml << ">\n";
  for (const SLayoutObject& object : layout.xmlObjects) {
    xml << "    <Object Type=\"" << Escape(object.type) << "\" Name=\"" << Escape(object.name) << "\">\n";
    if (oldForm) {
      // The kind's own values come first here too, but with their names, like ordinary properties.
      WriteProperties(xml, object.record, "      ");
      WriteProperties(xml, object.properties, "      ");
    } else {
      xml << "      <Properties>\n";
      WriteProperties(xml, object.record, "        ");
      WriteProperties(xml, object.properties, "        ");
      xml << "      </Properties>\n";
    }
    if (object.textSource)
      WriteTextSource(xml, *object.textSource, layout.version == "1.3");
    WriteReplacements(xml, object.replacements, "      ");
    if (object.imageSource)
      WriteImageSource(xml, *object.imageSource);
    if (object.mesh)
      WriteMesh(xml, *object.mesh);
    xml << "    </Object>\n";
  }
  xml << "  </" << listName << ">\n</Layout2D>\n";
  return xml.str();
}

std::vector<uint8_t> MakeLayoutBody(const SLayoutFile& layout)
{
  // One builder serves the whole body, so objects share strings and an index means the same text
  // in each of them.
  BodyBuilder builder(layout.bodyVersion);
  ByteOut objects;
  objects.I32(int32_t(layout.binaryObjects.size()));
  for (const SLayoutObject& object : layout.binaryObjects)
    builder.Object(objects, object);

  ByteOut out;
  // The flag swaps just these four bytes; the rest of the body is written as usual.
  out.Raw(layout.badMagic ? "LIB " : "BIL ", 4);
  out.U16(0);
  out.U16(uint16_t(layout.bodyVersion));
  // Four bytes of magic, two 16-bit words and four 32-bit words make 24, which is where the string
  // count starts.
  const size_t header = 24;
  out.I32(int32_t(header));
  out.I32(0);
  out.I32(0); // patched: the object list follows the strings
  out.I32(0);
  out.I32(int32_t(builder.Strings().size()));
  for (const std::string& text : builder.Strings())
    out.String(text);
  // Offset 16 is the third 32-bit header word. The value is known only once the strings are out:
  // with no strings, the 24-byte header and the 4-byte count put the objects at 28.
  out.PatchI32(16, int32_t(out.Size()));
  out.Bytes(objects.Get());
  return out.Get();
}

} // namespace Tools
