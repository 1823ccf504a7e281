#pragma once
#include <string>

namespace RVS {
class Object;
}

// Unpacks a downloaded ZIP archive by walking its records from the start:
// every entry is written as a file of the target folder and the archive is
// deleted at the end. Paths are relative to the utilities' local folder.
// Entry names must stay inside the target folder; their folders must exist.
namespace RVS::Utils {

enum ExtractResult : int {
  kExtractDone = 0,
  kExtractCannotOpen = 1,
  kExtractCannotDelete = 2,
  kExtractBadEntryData = 3,
  kExtractUnknownRecord = 4,
  kExtractCannotRead = 5,
  kExtractCannotCreate = 6,
  kExtractShortWrite = 7,
  kExtractTooLarge = 8,
};

// What one archive may unpack to in all: a small archive can inflate
// a thousandfold.
constexpr unsigned long long kExtractUnpackedLimit = 512ull << 20;

// On every result but 0, 2 and the empty archive's 4 the archive stays and
// every entry it wrote is removed again. Entries that would unpack past
// unpackedLimit bytes in all are refused with kExtractTooLarge.
int ExtractZip(const Object& object, const std::string& archivePath, const std::string& targetFolder,
               unsigned long long unpackedLimit = kExtractUnpackedLimit);

} // namespace RVS::Utils
