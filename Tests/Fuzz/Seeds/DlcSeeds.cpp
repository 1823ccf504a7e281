/*
 * Builds ZIP archives and JSON download lists as starting inputs, mixing ordinary ones with ones a
 * reader has to turn down or cope with.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"
#include "Tools/ZipWriter.h"

#include <string>

namespace {

std::string DlcSeedText(size_t size)
{
  std::string text;
  // The size is tested before a row is added, so the text can run past it: 3000 gives 3002 bytes.
  // Numbers start again after 96.
  for (size_t i = 0; text.size() < size; ++i)
    text += "row " + std::to_string(i % 97) + "\n";
  return text;
}

Fuzz::Seed DlcListSeed(const std::string& text) { return Fuzz::Seed(text.begin(), text.end()); }

} // namespace

SR_FUZZ_SEEDS(extract_zip)
{
  using Tools::kZipDeflated;
  return {
    Tools::MakeZip({{"a.txt", "stored bytes"}, {"sub/b.bin", DlcSeedText(20000), kZipDeflated}}),
    Tools::MakeZip({{"c.bin", DlcSeedText(3000), kZipDeflated, true, "extra"}, {"d.txt", "after the descriptor"}}),
    Tools::MakeZip({{"../up.txt", "refused"}, {"e.txt", "never"}}),
    Tools::MakeZip({{"f.bin", "other method", 12}}),
  };
}

SR_FUZZ_SEEDS(dlc_list)
{
  // The second list has no hosts and a name that leaves the folder; the third is valid JSON with
  // the wrong type in every field.
  return {
    DlcListSeed(R"({"cid":"c1","href":["cdn.example/a","https://cdn.example/b/"],"files":{)"
                R"("a.zip":{"p":"packs","h":"00ff","s":1024,"cdn":true},"b":{"p":"x","cdn":false}}})"),
    DlcListSeed(R"({"cid":"c2","href":[],"files":{"a.zip":{},"../b":{}}})"),
    DlcListSeed(R"({"cid":3,"href":"x","files":[]})"),
  };
}
