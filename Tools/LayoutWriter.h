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

struct SLayoutObject {
  std::string type = "Container"; // the XML type name
  int typeId = 15;                 // the binary type id
  std::string name;                // stored as is ("Layout/Panel")
  std::vector<SLayoutProperty> properties;
  std::vector<SLayoutReplacement> replacements;
  // The kind's own record, after the base properties; raw bytes.
  std::vector<uint8_t> extraBinary;
  // The kind's own record as values (after extraBinary) in the body; in the
  // descriptor these are ordinary properties.
  std::vector<SLayoutProperty> record;
  // Text objects: in the body the record of every object of type id 4 holds
  // the eight text properties (from the object's properties of those names,
  // else their defaults) and the source (none when not given).
  std::optional<SLayoutTextSource> textSource;
};

// The own records of the kinds that carry one; "" names no asset.
std::vector<SLayoutProperty> AssetRecord(const std::string& asset); // "Graph" and "Mask"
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
