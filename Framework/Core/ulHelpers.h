#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

namespace Ulmara {

// Converts the ';'-separated pieces of a text ("0.5;0.5") in order with atof
// until count values are written or the pieces run out; the remaining values
// keep what they held. Empty pieces are skipped; a null text writes nothing.
void ParseFloatList(const char* text, float* values, int count);

// The same for colour texts ("r;g;b;a") with atoi, keeping the low 8 bits of at
// most four values.
void ParseByteList(const char* text, uint8_t* bytes);

// Readers walk parsed documents recursively, so deeper nesting is refused.
// This is the most elements the XML parser nests; JSON gets the same.
constexpr int kMaxDocumentDepth = 98;

// The whole file read through the file system; a file no volume has is
// fatal ("Failed to open").
std::string ReadTextFile(const char* path);
// Reads the whole file through the file system and parses it into the
// document; the parse result is left for the caller to test. A file no volume
// has is fatal ("Failed to open").
void LoadXmlDocument(const char* path, tinyxml2::XMLDocument& document);
// Parses size bytes (up to the terminator without a size) like
// XMLDocument::Parse; elements nested too deep are fatal, naming path.
void ParseXmlDocument(const char* path, const char* text, tinyxml2::XMLDocument& document, size_t size = size_t(-1));
// Fatal, naming path, when JSON text nests arrays and objects too deep.
void CheckJsonDepth(const char* path, const char* text, size_t size);

// Deletes an owned object through its virtual destructor and clears the pointer.
template <typename T>
void SafeDelete(T*& owner)
{
  if (owner) {
    delete owner;
    owner = nullptr;
  }
}

} // namespace Ulmara
