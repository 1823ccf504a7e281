/*
 * Checks how language, screen size and flags pass from the environment controller to the engine
 * and, through dispatcher events, to the application context. The controller changes the engine's
 * values first and then sends an event; a subscribed context answers by reading the engine again
 * or flipping a flag. Engine state and the published context are global, so the fixture resets
 * both. The remaining tests cover the language tag tables and the configuration's defaults and
 * lists.
 */
#include "Framework/Core/Application/ulAppConfig.h"
#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Tests/Framework/EngineScreen.h"
#include "Framework/Core/Application/ulEnvController.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Text/ulLanguageTags.h"
#include "ZarN/ZCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace Bridge = Ulmara::EngineBridge;
using Ulmara::EFrameworkEvent;

// Notes the ids it receives and the engine's language at that moment, which shows whether the
// language was set before the event went out.
struct Counter : Ulmara::IEventHandler {
  void OnEvent(const Ulmara::SEvent* event) override
  {
    ids.push_back(event->id);
    languageAtEvent = Bridge::GetCurrentLanguage();
  }
  std::vector<int> ids;
  int languageAtEvent = -1;
};

class Environment : public ::testing::Test {
protected:
  void SetUp() override { Zarn::ResetEngineStateForTests(); }
  void TearDown() override
  {
    // The context leaves the dispatcher and the global pointer before both members are destroyed,
    // so neither keeps a pointer to a dead context.
    dispatcher.RemoveHandler(&context);
    Ulmara::CAppContext::SetCurrent(nullptr);
    Zarn::ResetEngineStateForTests();
  }
  void Subscribe(Ulmara::IEventHandler* handler)
  {
    // The ids the context reacts to: 4 is the language, 5 the size, and the other two are the
    // toggles.
    for (int id : {4, 5, 6, 7})
      dispatcher.AddHandler(handler, id);
  }
  Ulmara::CEventDispatcher dispatcher;
  Ulmara::CAppContext context;
};

TEST_F(Environment, ContextStartsFromTheEngine)
{
  // A back buffer without size still gives a context of 1 x 1, so its aspect never divides by
  // zero.
  SetEngineBackBuffer(0, 0);
  Ulmara::CAppContext fresh;
  EXPECT_EQ(fresh.m_iWidth, 1);
  EXPECT_EQ(fresh.m_iHeight, 1);
  EXPECT_EQ(fresh.m_sLanguageCode, "en");
  EXPECT_EQ(fresh.m_iReferenceWidth, 1920);
  EXPECT_FLOAT_EQ(fresh.m_fReferenceAspect, 1.7777778f);
  EXPECT_TRUE(fresh.m_bFullscreen);
  EXPECT_FALSE(fresh.m_bSystemPointer);
}

TEST_F(Environment, SetLanguageSetsTheIdAndSendsEventFourOnce)
{
  Subscribe(&context);
  Counter counter;
  dispatcher.AddHandler(&counter, 4);
  Ulmara::CEnvController env(&dispatcher);
  env.SetLanguage("es-MX");
  EXPECT_EQ(Bridge::GetCurrentLanguage(), 6);
  EXPECT_EQ(counter.ids, (std::vector<int>{4}));
  // The listener already saw the new id, so the engine is updated before the event is sent.
  EXPECT_EQ(counter.languageAtEvent, 6);
  EXPECT_EQ(env.m_sLanguageCode, "es-MX");
  // The controller keeps the tag as given, while the context derives its own from the engine's id:
  // es-MX becomes 6, and 6 is tagged es-419.
  EXPECT_EQ(context.m_sLanguageCode, "es-419");

  // With following off, the event still arrives but the context keeps its language.
  context.m_bFollowLanguage = false;
  env.SetLanguage("de");
  EXPECT_EQ(context.m_sLanguageCode, "es-419");
  dispatcher.RemoveHandler(&counter);
}

TEST_F(Environment, ControllerWithoutDispatcherChangesValuesOnly)
{
  // Without a dispatcher the engine and the controller's own values still change, and no event is
  // sent.
  Ulmara::CEnvController env(nullptr);
  env.SetLanguage("ja");
  EXPECT_EQ(Bridge::GetCurrentLanguage(), 10);
  SetEngineBackBuffer(1024, 768);
  env.OnResize();
  // 1024 / 768 = 1.3333.
  EXPECT_FLOAT_EQ(Bridge::GetScreenAspect(), 1.3333334f);
  env.ToggleSystemPointer();
  EXPECT_TRUE(env.m_bSystemPointer);
}

TEST_F(Environment, ResizeSendsEventFiveAndTheContextFollows)
{
  Subscribe(&context);
  Counter counter;
  dispatcher.AddHandler(&counter, 5);
  Ulmara::CEnvController env(&dispatcher);
  SetEngineBackBuffer(1024, 768);
  env.OnResize();
  EXPECT_EQ(counter.ids, (std::vector<int>{5}));
  EXPECT_EQ(context.m_iWidth, 1024);
  EXPECT_EQ(context.m_iHeight, 768);
  EXPECT_FLOAT_EQ(context.m_fAspect, 1.3333334f);
  dispatcher.RemoveHandler(&counter);
}

TEST_F(Environment, ContextNotFollowingTheSizeStillRecomputesItsAspect)
{
  Subscribe(&context);
  // The flag protects width and height only; the aspect is worked out again from the kept values,
  // 800 / 400 = 2.
  context.m_bFollowScreenSize = false;
  context.m_iWidth = 800;
  context.m_iHeight = 400;
  SetEngineBackBuffer(1024, 768);
  dispatcher.Send(int(EFrameworkEvent::AppScreenResized));
  EXPECT_EQ(context.m_iWidth, 800);
  EXPECT_FLOAT_EQ(context.m_fAspect, 2.0f);
}

TEST_F(Environment, ContextTogglesItsFlags)
{
  Subscribe(&context);
  // Each event flips its flag from the starting value: fullscreen from true, the system pointer
  // from false.
  dispatcher.Send(int(EFrameworkEvent::AppFullscreenToggled));
  dispatcher.Send(int(EFrameworkEvent::AppSystemPointerToggled));
  dispatcher.Send(9); // not the context's
  EXPECT_FALSE(context.m_bFullscreen);
  EXPECT_TRUE(context.m_bSystemPointer);
}

TEST_F(Environment, SupportedLanguagesMatchExactly)
{
  Ulmara::CAppConfig config;
  config.AddLanguage("en");
  config.AddLanguage("pt-BR");
  config.AddLanguage("en");
  context.SetLanguages(config);
  // Duplicates are kept, so three additions give three entries.
  EXPECT_EQ(context.m_languages.size(), 3u);
  // The check is static and asks the published context, so it answers false until one is set.
  EXPECT_FALSE(Ulmara::CAppContext::IsLanguageSupported("en")); // no published context yet
  Ulmara::CAppContext::SetCurrent(&context);
  EXPECT_TRUE(Ulmara::CAppContext::IsLanguageSupported("pt-BR"));
  // The comparison is by whole tag and case: neither another case nor the bare language matches
  // pt-BR, and null is simply unsupported.
  EXPECT_FALSE(Ulmara::CAppContext::IsLanguageSupported("pt-br"));
  EXPECT_FALSE(Ulmara::CAppContext::IsLanguageSupported("pt"));
  EXPECT_FALSE(Ulmara::CAppContext::IsLanguageSupported(nullptr));
}

TEST(LanguageTags, TagsOfEveryId)
{
  // The index is the language id. Ids 0 and 1 share "en", and ids outside 0 to 22 give null.
  const char* expected[] = {"en", "en", "de", "fr", "fr-CA", "es", "es-419", "it", "nl", "ru", "ja", "pl",
                            "cs", "sv", "tr", "pt", "pt-BR", "ms", "zh-Hans", "zh-Hant", "id", "ko", "lt"};
  for (int id = 0; id <= 22; ++id)
    EXPECT_STREQ(Ulmara::GetLanguageTag(id), expected[id]) << id;
  EXPECT_EQ(Ulmara::GetLanguageTag(-1), nullptr);
  EXPECT_EQ(Ulmara::GetLanguageTag(23), nullptr);
}

TEST(LanguageTags, IdsOfTags)
{
  // Regions fold into the nearest id: fr-US counts as Canadian French, es-MX as 6, but es-AR as 5.
  // Extra parts after zh-Hans are accepted, while pt-PT must match whole, so pt-PT-x falls to 16.
  // Unknown, empty or wrongly cased tags give 1.
  const struct {
    const char* tag;
    int id;
  } cases[] = {{"fr-CA", 4},   {"fr-US", 4},   {"fr-FR", 3},   {"fr", 3},       {"es-MX", 6},  {"es-US", 6},
               {"es-419", 6},  {"es-ES", 5},   {"en-GB", 1},   {"en-US", 1},    {"pt-PT", 15}, {"pt", 16},
               {"pt-BR", 16},  {"de-AT", 2},   {"zh-Hans", 18}, {"zh-Hans-CN", 18}, {"zh-TW", 19}, {"zh", 19},
               {"ko", 21},     {"lt", 22},     {"xx", 1},      {"", 1},         {"FR", 1},
               {"es-AR", 5},   {"zh-Hant-TW", 19}, {"zh-CN", 19}, {"en-GB-x", 1}, {"id", 20},  {"ms-MY", 17},
               {"ja-JP", 10},  {"sv", 13},     {"tr", 14},     {"cs", 12},      {"pl", 11},   {"ru", 9},
               {"nl", 8},      {"it", 7},      {"pt-PT-x", 16}};
  for (const auto& c : cases)
    EXPECT_EQ(Ulmara::GetLanguageFromTag(c.tag), c.id) << c.tag;
  EXPECT_EQ(Ulmara::GetLanguageFromTag(nullptr), 1);
}

TEST(LanguageTags, RoundTripsFoldRegionalTags)
{
  // Going from tag to id and back loses the region wherever several tags share an id: fr-US gives
  // 4, which is tagged fr-CA.
  const struct {
    const char* tag;
    const char* back;
  } cases[] = {{"fr-US", "fr-CA"}, {"es-MX", "es-419"}, {"en-GB", "en"}, {"en-US", "en"}, {"pt", "pt-BR"},
               {"zh-Hans-CN", "zh-Hans"}, {"de", "de"}};
  for (const auto& c : cases)
    EXPECT_STREQ(Ulmara::GetLanguageTag(Ulmara::GetLanguageFromTag(c.tag)), c.back) << c.tag;
  // Every id's tag leads back to it, but for US English (tagged "en" like 1)
  // and European Portuguese, whose bare "pt" is Brazilian.
  for (int id = 1; id <= 22; ++id)
    EXPECT_EQ(Ulmara::GetLanguageFromTag(Ulmara::GetLanguageTag(id)), id == 15 ? 16 : id) << id;
}

TEST(AppConfig, DefaultsAndLists)
{
  Ulmara::CAppConfig config;
  EXPECT_EQ(config.GetFPSLimit(), Ulmara::FPS_LIMIT_NONE);
  EXPECT_FLOAT_EQ(config.GetCustomFps(), -1.0f);
  EXPECT_FALSE(config.GetFullscreen());
  EXPECT_FALSE(config.GetSystemPointerFlag());
  // The default limits are far wider than any real screen, in line with the unlimited flag.
  EXPECT_FLOAT_EQ(config.GetAspectRatioMin(), 1e-6f);
  EXPECT_FLOAT_EQ(config.GetAspectRatioMax(), 1e6f);
  EXPECT_TRUE(config.GetAspectRatioUnlimitedFlag());
  EXPECT_STREQ(config.GetRootPath(), "");

  config.ClearVolumes(); // empty: nothing
  config.AddVolume(Ulmara::MOUNT_PKF, "a.PK2");
  config.AddVolume(Ulmara::MOUNT_PKF, "a.PK2", "again");
  // The same path may be added twice and stays as two entries. Without a name the entry gets an
  // empty one, and it holds no mounted volume yet.
  ASSERT_EQ(config.GetVolumes().size(), 2u);
  EXPECT_EQ(config.GetVolumes()[0]->name, "");
  EXPECT_EQ(config.GetVolumes()[0]->mounted, nullptr);
  config.ClearVolumes();
  EXPECT_TRUE(config.GetVolumes().empty());

  config.AddLanguage("en");
  config.AddLanguage("en");
  EXPECT_EQ(config.GetLanguages().size(), 2u);
  config.ClearLanguages();
  // Clearing an empty list a second time must be harmless.
  config.ClearLanguages();
  EXPECT_TRUE(config.GetLanguages().empty());
}

} // namespace
