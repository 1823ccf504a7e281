#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Framework/Text/ulResourceDictionary.h"

#include <algorithm>

// Localisation dictionaries (".dix"): the input up to its first zero byte is
// the tables document, the rest the texts document "texts.xml" that a file
// table may name. Loaded as the resource kind "Dictionary" loads them, with
// the mark-up tags every dictionary shares.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // The loader holds the mark-up tags its dictionaries share.
  static Ulmara::CResourceDictionary::Loader* loader = new Ulmara::CResourceDictionary::Loader(nullptr, nullptr);
  const uint8_t* split = std::find(data, data + size, 0);
  const char* path = Fuzz::PutFile("input.dix", data, static_cast<size_t>(split - data));
  const uint8_t* texts = split == data + size ? split : split + 1;
  Fuzz::PutFile("texts.xml", texts, static_cast<size_t>(data + size - texts));

  Ulmara::CResourceDictionary::Params params;
  Ulmara::CResourceDictionary dictionary(path, nullptr, params, loader);
  Fuzz::UntilFatal([&] {
    dictionary.BeginLoad();
    dictionary.EndLoad();
  });
  return 0;
}
