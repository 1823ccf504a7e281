#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writers for 2D layouts: the XML descriptor (".2dl") with its XML object
// list, and the "BIL " binary body it may name.
namespace Tools {

// A property by name and type name, its value in the text form of the
// descriptor ("1;2" for a Vector2). In the binary body enumerations and flags
// are written from their number ("1"), strings, links and assets through the
// string table; an empty link is written as index -1.
struct SLayoutProperty {
  std::string name;
  std::string type;
  std::string value;
};

// Binary conditions: kind 4 with a language id, kind 5 with the portrait
// flag; XML conditions: a language code and/or an orientation text.
struct SLayoutReplacement {
  int kind = 4;
  int value = 0;
  std::string language;
  std::string orientation;
  std::vector<SLayoutProperty> properties;
};

// A text object's source: "Plain" with its text, "Phrase" with the full name
// of its dictionary resource and the phrase id; another type is written as
// it is into XML and as no source into the body.
struct SLayoutTextSource {
  std::string type = "Plain";
  std::string text;
  std::string dictionary;
  std::string phraseId;
};

// A sprite's image source: in the descriptor an "ImageSource" element (with
// no "Type" attribute when type is empty) holding its own properties and
// overrides; in the body the record of the body's version: kind 1 (texture)
// or 2 (atlas) with the values of "Asset" and "SpriteName", any other kind
// alone. Bodies before version 6 keep the sprite's own "Asset" instead.
struct SLayoutImageSource {
  std::string type = "FromTexture";
  int kind = 1;
  std::vector<SLayoutProperty> properties;
  std::vector<SLayoutReplacement> replacements;
};

// A dummy's mesh from version 8 on: positions and texture coordinates as x, y
// pairs, and triangle indices. The descriptor's "Length" attributes are the
// lists' sizes unless given (-1: the size). A body record whose counts a
// reader refuses carries no lists.
struct SLayoutMesh {
  std::vector<float> vertices;
  std::vector<float> uv;
  std::vector<int> indices;
  int verticesLength = -1;
  int uvLength = -1;
  int indicesLength = -1;
};

struct SLayoutObject {
  std::string type = "Container"; // the XML type name
  int typeId = 15;                 // the binary type id
  std::string name;                // stored as is ("Layout/Panel")
  std::vector<SLayoutProperty> properties;
  std::vector<SLayoutReplacement> replacements;
  // The kind's own record, after the base properties; raw bytes.
  std::vector<uint8_t> extraBinary;
  // Of a sprite (type id 1): its image source, none when not set. Its body
  // record also carries the six texture-mapping properties ("UVSize"...)
  // taken from the object's properties.
  std::optional<SLayoutImageSource> imageSource;
  // Of a dummy (type id 0); in bodies from version 8 on an empty mesh is
  // written when not set.
  std::optional<SLayoutMesh> mesh;
  // The kind's own record as values (after extraBinary) in the body; in the
  // descriptor these are ordinary properties.
  std::vector<SLayoutProperty> record;
  // Text objects: in the body the record of every object of type id 4 holds
  // the eight text properties (from the object's properties of those names,
  // else their defaults) and the source (none when not given).
  std::optional<SLayoutTextSource> textSource;
};

// The own records of the kinds that carry one; "" names no asset.
// "Graph", "Mask", "TexAnim" and "Layout2D": the one unnamed "Asset".
std::vector<SLayoutProperty> AssetRecord(const std::string& asset);
std::vector<SLayoutProperty> EffectRecord(const std::string& asset, const std::string& emitterName,
                                          bool uniformScale = true);
std::vector<SLayoutProperty> SpineAnimRecord(const std::string& asset, const std::string& skinName,
                                             const std::string& animationName, bool uniformScale = true);
std::vector<SLayoutProperty> SoundRecord(const std::string& asset, float volume = 1.0f, float balance = 0.0f,
                                         float speed = 1.0f);

struct SLayoutFile {
  std::string version = "1.8"; // the descriptor's version text
  int bodyVersion = 8;         // the body header's version
  std::string binaryFile;      // empty: no body is named
  std::string resourcesXml;    // the "Resources" element, written as given
  std::vector<SLayoutObject> xmlObjects;
  std::vector<SLayoutObject> binaryObjects;
  bool badMagic = false; // the body starts with other bytes than "BIL "
};

// Version texts "Dev" to "1.0.0.1" write properties straight into the
// object element, "Dev" names the list "Layout".
std::string MakeLayoutDescriptor(const SLayoutFile& layout);

// Bodies of version 3 and below shift type codes above "byte" down by one and
// carry no replacements. The thirteen base properties come first, from the
// object's properties of those names or their defaults.
std::vector<uint8_t> MakeLayoutBody(const SLayoutFile& layout);

} // namespace Tools
