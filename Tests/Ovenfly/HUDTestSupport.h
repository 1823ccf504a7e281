/*
 * Supplies the layouts, fakes and fixture with which tests run the real display against resources
 * on disk. The small builders make tagged layout objects, UsualLayout strings them into a full
 * display, and Build writes and loads the files before it creates the game object. Tests steer the
 * display through the fake level and dialogs and read the captured log. SetUp has to register the
 * loaders and write the particle file before Build can load anything, and TearDown undoes the
 * global changes.
 */
#pragma once
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovLevelState.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Ovenfly/ButtonLayouts.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tools/LayoutWriter.h"
#include "Tools/ParticleWriter.h"
#include "ZarN/ZRenderDevice.h"
#include "Tests/Common/NullManagers.h"

namespace HUDTest {

using namespace Ovenfly;
using ButtonLayouts::Child;
using ButtonLayouts::Props;

// The level figures the display reads.
class FakeHUDLocation : public FakePart<NullLocationData> {
public:
  using FakePart::FakePart;
  // Hands out the address of the member itself, so what a test writes to level is what the display
  // reads next, with no copy to refresh.
  SLevelState* GetLevelState() override { return &level; }
  SLevelState level;
};

// Open dialogs as a test sets them.
class FakeDialogs : public FakePart<NullDialogManager> {
public:
  using FakePart::FakePart;
  // The top dialog and the set of open ones are independent: setting one does not change the
  // other, so a test that needs both must set both.
  int GetTopDialogKind() const override { return top; }
  bool IsDialogOpen(int kind) const override { return open.count(kind) != 0; }
  int top = 0;
  std::set<int> open;
};

// One list shared by the log sink and the tests. The sink is a plain function without captures and
// could not reach a fixture member, so the list is static and has to be cleared for each test.
inline std::vector<std::string>& LoggedLines()
{
  static std::vector<std::string> lines;
  return lines;
}

inline Tools::SLayoutObject Tagged(Tools::SLayoutObject object, const char* type, const char* role = nullptr)
{
  object.properties.push_back({"UI_HUDType", "string", type});
  // Without a role the object carries only its part's name. Buttons and plain pictures such as
  // XPBack are made that way.
  if (role)
    object.properties.push_back({"UI_HUDPart", "string", role});
  return object;
}

inline Tools::SLayoutObject Sprite(const char* name, const char* type, const char* role = nullptr,
                                   Props more = {})
{
  // The size is added after the caller's properties; the list is taken by value, so the caller's
  // own copy does not change.
  more.push_back({"Size", "Vector2", "0.2;0.1"});
  return Tagged(Child("Sprite2D", 1, name, std::move(more)), type, role);
}

inline Tools::SLayoutObject Text(const char* name, const char* type, const char* role, Props more = {})
{
  Tools::SLayoutObject object = Tagged(Child("Text", 4, name, std::move(more)), type, role);
  // An empty but present text source is set on the object; the displayed words come from the
  // display at run time.
  object.textSource = Tools::SLayoutTextSource{};
  return object;
}

inline Tools::SLayoutObject Effect(const char* name, const char* type, const char* role, Props more = {})
{
  Tools::SLayoutObject object = Tagged(Child("Effect", 6, name, std::move(more)), type, role);
  // The record refers to the effect by its resource name, which must match the entry that Build
  // writes into HUD.res.
  object.record = Tools::EffectRecord("Effect:Spark", "Spark");
  return object;
}

inline Tools::SLayoutObject Button(const char* name, const char* type, const char* offset)
{
  Tools::SLayoutObject object = Tagged(Child("Layout2D", 3, name, {{"Offset", "Vector2", offset}}), type);
  // All buttons made here share one nested layout, so they differ just in object name, part and
  // offset.
  object.record = Tools::AssetRecord("Layout2D:HUDButton");
  return object;
}

inline Tools::SLayoutObject Bounds(const char* role, const char* type, const char* offset)
{
  // The role doubles as the object's name, so a bounds object is looked up by the same word that
  // tags it.
  return Tagged(Child("Dummy", 0, role, {{"Size", "Vector2", "1;0.1"}, {"Offset", "Vector2", offset}}), type, role);
}

// The display's layout: every part with its buttons, bars, texts and effects.
inline std::vector<Tools::SLayoutObject> UsualLayout()
{
  // The order of the objects below is part of the tests: arrays are cut from neighbouring objects,
  // so moving an entry can change the expected kinds and flags. "Elsewhere" names a type outside
  // the three parts and must not turn up in any of them.
  const char* general = "HUD_General";
  const char* game = "HUD_Game";
  const char* menu = "HUD_Menu";
  return {
      Button("Button_Menu", general, "-1;0.5"),
      Text("MenuCaption", general, "Text_Menu"),
      Button("Button_Task", general, "-0.6;0.5"),
      Sprite("One", general, "BagdeIcon", {{"UI_BadgeIconPart", "string", "1_Digit"}}),
      Sprite("Two", general, "BagdeIcon", {{"UI_BadgeIconPart", "string", "2_Digit"}}),
      Text("Count", general, "BagdeIcon", {{"UI_BadgeIconPart", "string", "Text_Count"}}),
      Sprite("XPBack", general),
      Sprite("XPFill", general, "XP_FillBar"),
      Sprite("XPCap", general),
      Bounds("XP_FillBounds", general, "0;0.7"),
      Text("XP", general, "Text_XP"),
      Text("XPLevel", general, "Text_XPLevel"),
      Text("Coins", general, "Text_Coins"),
      Text("Gems", general, "Text_Gems"),
      Effect("XPEffect", general, "Effect_XP_Bar"),
      Button("Button_AddCoins", menu, "0.5;0.5"),
      Button("Button_AddGems", menu, "1;0.5"),
      Effect("Earned", menu, "Effect_CoinsEarned"),
      Effect("GemsEarned", menu, "Effect_DiamondsEarned"),
      Effect("Spent", menu, "Effect_CoinsUsed"),
      Bounds("Coins_FillBounds", game, "0;0.5"),
      Sprite("CoinFill", game, "Coins_FillBar"),
      Effect("Star1", game, "Effect_Star", {{"PlaceNR", "int", "1"}}),
      Effect("Star2", game, "Effect_Star", {{"PlaceNR", "int", "2"}}),
      Effect("Star3", game, "Effect_Star", {{"PlaceNR", "int", "3"}}),
      Effect("Get", game, "Effect_CoinsGet"),
      Effect("Overflow", game, "Effect_PointsOverflow"),
      Text("Customers", game, "Text_Customers_Remaining"),
      Text("LevelCoins", game, "Text_Level_Target_Coins"),
      Effect("Plain", game, "Effect_Confetti", {{"Occasion", "string", "None"}}),
      Effect("Pumpkins", game, "Effect_Confetti", {{"Occasion", "string", "Halloween"}}),
      Sprite("Elsewhere", "HUD_Other"),
  };
}

// A central object whose display is built from a layout written by the
// layout writer, on a 200 x 100 back buffer, with fakes for the level,
// the dialogs and the sounds.
class HUDFixture : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    // The device is global, so its size is saved before it is overwritten and given back in
    // TearDown; otherwise later tests would run on this small buffer.
    m_savedWidth = Zarn::g_Device.backBufferWidth;
    m_savedHeight = Zarn::g_Device.backBufferHeight;
    Zarn::g_Device.backBufferWidth = 200;
    Zarn::g_Device.backBufferHeight = 100;
    LoggedLines().clear();
    Platform::System::SetLogSink([](const char* line) { LoggedLines().push_back(line); });
    std::string error;
    // The particle file has to exist before Build loads "Effect:Spark", which refers to it by file
    // name.
    ASSERT_TRUE(Tools::WriteParticleFile(TestDir() + "/Spark.ptc", OvenflyTest::SparkFile(), error)) << error;
    Manager()->AddLoader(new Ulmara::CResourceEffect::CLoader(7));
    Manager()->AddLoader(new Ulmara::CResourceLayout2D::CLoader(&context, &dispatcher));
    // The dispatcher gets a pointer to a fixture member, so TearDown must remove the handler
    // before that member is gone.
    dispatcher.AddGlobalHandler(&events);
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&events);
    // A test may end before Build has made a game object, so its managers are released only if
    // there is one, and before the object itself is destroyed.
    if (game)
      game->ReleaseManagers();
    game.reset();
    // The display's layout goes first because it uses the button layout and the effect, the
    // reverse of the loading order.
    for (const char* name : {"HUD", "Layout2D:HUDButton", "Effect:Spark"})
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name))
        resource->Unload();
    Platform::System::SetLogSink(nullptr);
    Zarn::g_Device.backBufferWidth = m_savedWidth;
    Zarn::g_Device.backBufferHeight = m_savedHeight;
    GameDataTest::TearDown();
  }
  static Ulmara::CResourceManager* Manager() { return Ulmara::CResourceManager::GetInstance(); }
  // Loads the named resources at once, as the loader would over frames.
  template <class Names>
  static void LoadNamed(const Names& names)
  {
    for (const char* name : names) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name);
      // A fatal assertion leaves just this function, so the names after a missing one stay
      // unloaded while the calling test goes on.
      ASSERT_NE(resource, nullptr) << name;
      resource->BeginLoad();
      resource->EndLoad();
      EXPECT_TRUE(resource->IsLoaded()) << name;
    }
  }
  // Unloads those of the named resources that are listed.
  template <class Names>
  static void UnloadNamed(const Names& names)
  {
    // Names that are not found are skipped, so the same list can be used whether or not a test
    // listed its resources.
    for (const char* name : names)
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name))
        resource->Unload();
  }

  // Writes and loads the layout (none: no "HUD" resource), then builds the
  // central object and its display; adjust may swap in parts of its own.
  CHUD& Build(const std::vector<Tools::SLayoutObject>& objects = UsualLayout(), bool withLayout = true,
              const std::function<void(SGameParts&)>& adjust = {})
  {
    Tools::SLayoutFile button;
    button.xmlObjects = {ButtonLayouts::Sprite("Face", "0.2;0.2", "0;0", {{"UI_SetID", "int", "0"}})};
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the resources are loaded.
    std::ofstream(TestDir() + "/HUDButton.2dl") << Tools::MakeLayoutDescriptor(button);
    Tools::SLayoutFile file;
    file.xmlObjects = objects;
    std::ofstream(TestDir() + "/HUD.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(TestDir() + "/HUD.res") << "<R><Effect Name='Effect:Spark' FileName='Spark'/>"
                                             "<Layout2D Name='Layout2D:HUDButton' FileName='HUDButton'/>"
                                          << (withLayout ? "<Layout2D Name='HUD' FileName='HUD'/>" : "") << "</R>";
    Manager()->AddResourceList("HUD.res", nullptr);
    // The effect and the button layout are loaded before the display's layout that refers to them.
    // Without a layout the lookup of "HUD" gives null and is skipped.
    for (const char* name : {"Effect:Spark", "Layout2D:HUDButton", "HUD"})
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name)) {
        resource->BeginLoad();
        resource->EndLoad();
        EXPECT_TRUE(resource->IsLoaded()) << name;
      }
    SGameParts parts = AllParts();
    parts.hud = {};
    // The fixture keeps a plain pointer to each fake it hands over and never deletes it. The
    // pointers are null until the game object has called these functions.
    parts.locationData = [this](CGameData&) -> ILocationData* { return location = new FakeHUDLocation(log, "Location"); };
    parts.dialogs = [this](CGameData&) -> IDialogManager* { return dialogs = new FakeDialogs(log, "Dialogs"); };
    // Runs after the fakes are set, so a test can replace those too. If it does, location or
    // dialogs is no longer filled in here.
    if (adjust)
      adjust(parts);
    Make(true, parts);
    game->Init();
    hud = dynamic_cast<CHUD*>(game->GetHUD());
    EXPECT_NE(hud, nullptr);
    return *hud;
  }
  // Valid only after Build, which is when the fake level comes into being.
  SLevelState& Level() { return location->level; }
  // The UI sounds played since the last call.
  std::vector<std::string> Sounds()
  {
    std::vector<std::string> played = Lines("SoundLoader.Play ");
    // The returned lines are removed from the log, so the next call starts afresh. Finding the
    // text at position 0 is a test for the prefix; other log lines stay in place and in order.
    log.lines.erase(std::remove_if(log.lines.begin(), log.lines.end(),
                                   [](const std::string& line) { return line.rfind("SoundLoader.Play ", 0) == 0; }),
                    log.lines.end());
    return played;
  }
  IObject* Object(const char* name) const
  {
    auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource("HUD"));
    // Layout objects are addressed by path under "root", so callers pass the bare name. The "HUD"
    // resource must be loaded.
    return resource->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }

  // The context has the same size as the back buffer set in SetUp, so both describe one screen.
  Ulmara::CAppContext context = MakeContext(200, 100);
  EventRecorder events;
  FakeHUDLocation* location = nullptr;
  FakeDialogs* dialogs = nullptr;
  CHUD* hud = nullptr;

private:
  int m_savedWidth = 0;
  int m_savedHeight = 0;
};

} // namespace HUDTest
