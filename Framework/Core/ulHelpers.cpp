#include "Framework/Core/ulHelpers.h"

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
  ForEachPiece(text, 4, [bytes](int i, const char* piece) { bytes[i] = uint8_t(std::atoi(piece) & 0xFF); });
}

void LoadXmlDocument(const char* path, tinyxml2::XMLDocument& document)
{
  namespace vfs = Zarn::VirtualFileSystem;
  vfs::CFile* file = vfs::OpenOrFail(path);
  const int length = file->GetSize();
  std::string text(static_cast<size_t>(length), '\0');
  file->Read(text.data(), length, true);
  vfs::Close(file);
  document.Parse(text.c_str());
}

} // namespace Ulmara
