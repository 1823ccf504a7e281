#include "Tests/Fuzz/Support/FuzzInput.h"
#include "Tests/Fuzz/Support/XmlResources.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/AppStates/ovStart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Registry/ovGameParts.h"

#include <algorithm>
#include <memory>

// The configuration the start state reads before any screen: "Languages.xml"
// (the input up to its first zero byte) and "Hints.xml" (the rest). The
// language codes are read and the system language matched against them, then
// the hints are read, as the start state does once the saves are in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const uint8_t* end = data + size;
  const uint8_t* split = std::find(data, end, 0);
  Fuzz::PutXmlResource("XmlFile:Configs.Languages", "Languages.xml", data, size_t(split - data));
  const uint8_t* hints = split == end ? end : split + 1;
  Fuzz::PutXmlResource("XmlFile:Configs.Hints", "Hints.xml", hints, size_t(end - hints));

  Ulmara::CEventDispatcher dispatcher;
  auto game = std::make_unique<Ovenfly::CGameData>(&dispatcher, nullptr, nullptr, Ovenfly::Registry::WithRequiredParts({}));
  Ovenfly::CStart start(nullptr, nullptr);
  Fuzz::UntilFatal([&] { start.ReadLanguages(); });
  Fuzz::UntilFatal([&] { game->DetectAndApplyLanguage(); });
  Fuzz::UntilFatal([&] { game->LoadHints(); });
  return 0;
}
