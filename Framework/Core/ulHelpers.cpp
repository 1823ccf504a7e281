/*
 * Reads number lists, text files and XML, and limits how deeply documents nest. Both list parsers
 * use one splitter that passes on each piece with its position. Files are read whole through the
 * virtual file system; XML depth is limited by the parser itself, JSON depth by a scan of the raw
 * text.
 */
#include "Framework/Core/ulHelpers.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace Ulmara {

namespace {
// Calls use(piece) for each non-empty ';'-separated piece, up to limit pieces.
template <typename Use>
void ForEachPiece(const char* text, int limit, Use use)
{
  if (!text)
    return;
  std::string piece;
  int used = 0;
  // Empty pieces do not use up a position: "0.5;;2" with a limit of 3 gives 0.5 at 0 and 2 at 1,
  // and nothing for 2. The terminator ends the last piece just as ';' does.
  for (const char* p = text; used < limit; ++p) {
    if (*p == ';' || *p == '\0') {
      if (!piece.empty()) {
        use(used++, piece.c_str());
        piece.clear();
      }
      if (*p == '\0')
        break;
    } else {
      piece += *p;
    }
  }
}
} // namespace

void ParseFloatList(const char* text, float* values, int count)
{
  ForEachPiece(text, count, [values](int i, const char* piece) { values[i] = float(std::atof(piece)); });
}

void ParseByteList(const char* text, uint8_t* bytes)
{
  // Values outside a byte wrap: 300 becomes 44 and -1 becomes 255.
  ForEachPiece(text, 4, [bytes](int i, const char* piece) { bytes[i] = uint8_t(std::atoi(piece) & 0xFF); });
}

std::string ReadTextFile(const char* path)
{
  namespace vfs = Zarn::VirtualFileSystem;
  vfs::CFile* file = vfs::OpenOrFail(path);
  const int length = file->GetSize();
  std::string text(static_cast<size_t>(length), '\0');
  file->Read(text.data(), length, true);
  vfs::Close(file);
  return text;
}

void LoadXmlDocument(const char* path, tinyxml2::XMLDocument& document)
{
  // The temporary text may go after this statement, as tinyxml2 parses its own copy.
  ParseXmlDocument(path, ReadTextFile(path).c_str(), document);
}

void ParseXmlDocument(const char* path, const char* text, tinyxml2::XMLDocument& document, size_t size)
{
  // The parser counts the document too and stops one short of its limit.
  static_assert(kMaxDocumentDepth == TINYXML2_MAX_ELEMENT_DEPTH - 2);
  // Only excess depth is fatal; other parse errors stay in the document for the caller to test.
  if (document.Parse(text, size) == tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED)
    ZARN_FATAL("\"%s\": elements nested deeper than %d levels", path, kMaxDocumentDepth);
}

void CheckJsonDepth(const char* path, const char* text, size_t size)
{
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the character after a backslash, so an escaped quote does not end the string and
      // brackets after it are still not counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Level 98 still passes; the bracket that opens level 99 is fatal.
      if (++depth > kMaxDocumentDepth)
        ZARN_FATAL("\"%s\": arrays and objects nested deeper than %d levels", path, kMaxDocumentDepth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

} // namespace Ulmara
