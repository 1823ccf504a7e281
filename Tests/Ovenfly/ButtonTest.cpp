/*
 * Tests of the button kinds made on top of the layout button: callback buttons and their rows,
 * price, upgrades and shop buttons, and interactive buttons that fly between slots. SetUp writes
 * four layouts, loads them and listens for all events; a test then puts scene objects over these
 * layouts and builds its buttons from them. Results are read from the parts' visibility, the
 * recorded sounds, the event log, callback counters and fields of the buttons. Server time and
 * open dialogs are set by hand, so countdowns and blocked presses need no waiting and no real
 * dialog.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonRenderer.h"
#include "Src/Dialogs/Kit/ovButtonRow.h"
#include "Src/Dialogs/Interior/ovEnvPriceButton.h"
#include "Src/Dialogs/Kit/ovInteractiveButtonSlots.h"
#include "Src/Dialogs/HUD/ovShopButton.h"
#include "Framework/Layout/ulTextSource.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Dialogs/HUD/ovUpgradesButton.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tools/ParticleWriter.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Ovenfly/ButtonLayouts.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tools/LayoutWriter.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

using namespace ButtonLayouts;

// Starts with no dialog open; a test flips the flag to have presses blocked.
struct FakeDialogs : NullDialogManager {
  bool HasOpenDialogs() const override { return open; }
  bool open = false;
};

// Target for the callbacks, which are bound to an object and a member function without arguments.
// The counter has to outlive the button calls that may run it.
struct Counter {
  void Count() { ++count; }
  int count = 0;
};

// Callback buttons over one written and loaded layout: a face (1 x 0.5) shown
// in every state, a pressed look in set 0 and a set-1 look, and sounds.
class ButtonTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    SGameParts parts = AllParts();
    // The assignment inside the return hands one object to both sides: the game uses it as its
    // dialog manager, and the fixture keeps the pointer to change its answer later.
    parts.dialogs = [this](CGameData&) -> IDialogManager* { return dialogs = new FakeDialogs(); };
    // Without a renderer passed in, the game still provides a CButtonRenderer, which the test of
    // the renderer's list asks it for.
    parts.buttonRenderer = nullptr;
    Make(true, std::move(parts));
    game->Init();
    std::string error;
    ASSERT_TRUE(Tools::WriteParticleFile(TestDir() + "/Spark.ptc", OvenflyTest::SparkFile(), error)) << error;
    Manager()->AddLoader(new Ulmara::CResourceEffect::CLoader(7));
    Manager()->AddLoader(new Ulmara::CResourceLayout2D::CLoader(&context, &dispatcher));
    // Face has neither a set id nor a state and is shown in every state of the button. Down needs
    // the Pressed state, and Other needs both set 1 and the Available state.
    WriteLayout("Button", {Sprite("Face", "1;0.5", "0;0", {}),
                           Sprite("Down", "0.2;0.2", "0;0", {{"UI_State", "string", "Pressed"}}),
                           Sprite("Other", "0.2;0.2", "0;0", {{"UI_SetID", "int", "1"}, {"UI_State", "string", "Available"}}),
                           Sound("Press", "Pressed"),
                           Sound("Release", "Available"),
                           Sound("Refused", "Disabled")});
    std::vector<Tools::SLayoutObject> price = {Sprite("Face", "1;0.5", "0;0", {})};
    // Each part's name is also the value of its tag, so the test can name expected parts directly.
    // The _Uno parts are those used when only one currency has a price.
    for (const char* part : {"Text_Coins", "Text_Gems", "Text_Coins_Uno", "Text_Gems_Uno", "Text_Free"})
      price.push_back(Child("Text", 4, part, {{"UI_PriceButton_Part", "string", part}}));
    for (const char* part : {"Coins", "Gems", "Coins_Uno", "Gems_Uno"})
      price.push_back(Sprite(part, "0.1;0.1", "0;0", {{"UI_PriceButton_Part", "string", part}}));
    WriteLayout("Price", price);
    // The only effect in these layouts; the upgrades button finds it by this tag and keeps its
    // emitter as m_pTick.
    Tools::SLayoutObject tick = Effect("Tick", {{"UI_UpgradesButton_Part", "string", "Effect_Tick"}});
    WriteLayout("Upgrades",
                {Sprite("Row", "2;0.5", "0;0", {{"UI_State", "string", "Available"}}),
                 Sprite("Star", "0.1;0.1", "0.5;0", {{"UI_UpgradesButton_Part", "string", "Sprite_StarYellow"},
                                                      {"PlaceNR", "int", "2"}}),
                 Sprite("Grey", "0.1;0.1", "0.7;0", {{"UI_UpgradesButton_Part", "string", "Sprite_StarGrey"}}),
                 Sprite("Loose", "0.1;0.1", "0.9;0", {}), tick});
    // One face and one countdown text for each set: set 0 has the short countdown and set 1 the
    // long one.
    WriteLayout("Shop", {Sprite("Face", "1;0.5", "0;0", {{"UI_SetID", "int", "0"}}),
                         Child("Text", 4, "Short", {{"UI_ButtonPart", "string", "TimerShort"}, {"UI_SetID", "int", "0"}}),
                         Sprite("LongFace", "1;0.5", "0;0", {{"UI_SetID", "int", "1"}}),
                         Child("Text", 4, "Long", {{"UI_ButtonPart", "string", "TimerLong"}, {"UI_SetID", "int", "1"}})});
    std::ofstream(TestDir() + "/Button.res")
        << "<R><Effect Name='Effect:Spark' FileName='Spark'/><Layout2D Name='Layout2D:Button' FileName='Button'/>"
           "<Layout2D Name='Layout2D:Price' FileName='Price'/><Layout2D Name='Layout2D:Upgrades' FileName='Upgrades'/>"
           "<Layout2D Name='Layout2D:Shop' FileName='Shop'/></R>";
    Manager()->AddResourceList("Button.res", nullptr);
    // The effect comes first because the Upgrades layout has an object that uses it. An assertion
    // stops SetUp at the first resource that fails, naming it.
    for (const char* name : {"Effect:Spark", "Layout2D:Button", "Layout2D:Price", "Layout2D:Upgrades", "Layout2D:Shop"}) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name);
      resource->BeginLoad();
      resource->EndLoad();
      ASSERT_TRUE(resource->IsLoaded()) << name;
    }
    dispatcher.AddGlobalHandler(&events);
    g_pPressedButton = nullptr;
  }
  void TearDown() override
  {
    // Rows hold pointers to buttons, and buttons point to objects in the scenes' layouts, so each
    // is released before what it points to.
    rows.clear();
    buttons.clear();
    scenes.clear();
    dispatcher.RemoveHandler(&events);
    // The reverse of the loading order, with the effect last, after the layout that uses it.
    for (const char* name : {"Layout2D:Shop", "Layout2D:Upgrades", "Layout2D:Price", "Layout2D:Button", "Effect:Spark"})
      Manager()->FindResource(name)->Unload();
    GameDataTest::TearDown();
  }
  static Ulmara::CResourceManager* Manager() { return Ulmara::CResourceManager::GetInstance(); }

  // Writes one layout file under the given name. It has to be called before the resource of that
  // name is loaded, as the file is read then.
  void WriteLayout(const char* name, const std::vector<Tools::SLayoutObject>& objects)
  {
    Tools::SLayoutFile file;
    file.xmlObjects = objects;
    std::ofstream(TestDir() + "/" + name + ".2dl") << Tools::MakeLayoutDescriptor(file);
  }
  // A scene object over its own copy of the layout, placed at x.
  Ulmara::Layout::CSceneObject* Scene(const char* layout, float x = 0.0f)
  {
    scenes.push_back(std::make_unique<Ulmara::Layout::CSceneObject>(&context));
    Ulmara::Layout::CSceneObject* scene = scenes.back().get();
    scene->m_pAsset->SetValue(Manager()->FindResource((std::string("Layout2D:") + layout).c_str()));
    scene->SetOffset({x, 0.0f});
    scene->Update();
    scene->ApplyReplacements();
    return scene;
  }
  // Makes a callback button over a new scene and shows it, as it starts hidden. The event id of 77
  // is what a click sends as long as no callback is set.
  CButton& Button(float x = 0.0f)
  {
    Ulmara::Layout::CSceneObject* scene = Scene("Button", x);
    buttons.push_back(std::make_unique<CButton>("Button", scene));
    buttons.back()->m_iEventId = 77;
    // Built hidden; the screen shows it.
    EXPECT_FALSE(Part(scenes.size() - 1, "Face")->IsVisible());
    buttons.back()->SetVisible(true);
    return *buttons.back();
  }
  // Scenes are numbered in the order they were made, so scenes.size() - 1 is the latest one. Each
  // scene has its own copy of the layout, and the same name in two scenes gives two objects.
  IObject* Part(size_t scene, const char* name) const
  {
    return scenes[scene]->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }
  // Returns the sounds played since the last call by their names without the path, and clears the
  // record, so each check sees only what is new.
  std::vector<std::string> Played()
  {
    std::vector<std::string> names;
    for (Ulmara::Layout::CSoundObject* object : sounds->played) {
      const std::string name = static_cast<IObject*>(object)->GetName();
      names.push_back(name.substr(name.rfind('/') + 1));
    }
    sounds->played.clear();
    return names;
  }

  Ulmara::CAppContext context = MakeContext(1920, 1080);
  std::vector<std::unique_ptr<Ulmara::Layout::CSceneObject>> scenes;
  std::vector<std::unique_ptr<CButton>> buttons;
  std::vector<std::unique_ptr<CButtonRow>> rows;
  EventLog events;
  FakeDialogs* dialogs = nullptr;
};

TEST_F(ButtonTest, TheInitialInvertedQuadHoldsNoPoint)
{
  // Without a scene no sprite ever grows the quad, so it stays inverted, its lower bounds above
  // its upper ones, and no point can be inside. Points far out are tried too, as an inverted quad
  // read the wrong way round would be huge and hit everywhere.
  CButton bare("Bare", nullptr);
  ASSERT_EQ(bare.GetHitQuads().size(), 1u);
  for (const Vector2& p : {Vector2{0.0f, 0.0f}, Vector2{50.0f, -50.0f}, Vector2{99.0f, 99.0f}})
    EXPECT_FALSE(bare.HitTest(p)) << p.x << ", " << p.y;
  EXPECT_FALSE(bare.OnPointerDown({0.0f, 0.0f}));
}

TEST_F(ButtonTest, SpritesGrowTheQuadAndStatesShowTheirObjects)
{
  CButton& button = Button();
  // Face is 1 by 0.5 around the centre, so 0.45 is inside its right edge at 0.5 and 0.55 is
  // outside.
  EXPECT_TRUE(button.HitTest({0.45f, 0.2f}));
  EXPECT_FALSE(button.HitTest({0.55f, 0.0f}));
  EXPECT_TRUE(Part(0, "Face")->IsVisible()) << "always shown";
  EXPECT_FALSE(Part(0, "Down")->IsVisible());

  EXPECT_TRUE(button.OnPointerDown({0.0f, 0.0f}));
  EXPECT_EQ(button.m_state, Pressed);
  EXPECT_TRUE(Part(0, "Down")->IsVisible());
  EXPECT_FALSE(button.OnPointerDown({0.0f, 0.0f})) << "already pressed";
  // Released outside: back to Available without a click.
  EXPECT_FALSE(button.OnPointerUp({3.0f, 0.0f}));
  EXPECT_EQ(button.m_state, Available);
  EXPECT_FALSE(Part(0, "Down")->IsVisible());
  EXPECT_TRUE(events.ids.empty());
  // Only the press is heard. A release outside plays no release sound, just as it sends no event.
  EXPECT_EQ(Played(), (std::vector<std::string>{"Press"}));

  // Other belongs to set 1 and becomes visible with it. Hiding the button then hides Face as well,
  // although Face is shown in every state.
  button.SelectSet(1);
  EXPECT_TRUE(Part(0, "Other")->IsVisible());
  button.SetVisible(false);
  EXPECT_FALSE(Part(0, "Other")->IsVisible());
  EXPECT_FALSE(Part(0, "Face")->IsVisible());
  EXPECT_FALSE(button.IsVisible());
}

TEST_F(ButtonTest, AClickSendsTheEventOrRunsTheCallbackInstead)
{
  CButton& button = Button();
  ASSERT_TRUE(button.OnPointerDown({0.0f, 0.0f}));
  EXPECT_TRUE(button.OnPointerUp({0.1f, 0.1f}));
  EXPECT_EQ(events.ids, (std::vector<int>{77}));

  Counter counter;
  // From here on a click runs the callback in place of the event, so the event log must still hold
  // just the one id of the first click.
  button.SetCallback(new Ulmara::FunctionMember<Counter, void>(&counter, &Counter::Count));
  ASSERT_TRUE(button.OnPointerDown({0.0f, 0.0f}));
  EXPECT_EQ(g_pPressedButton, &button);
  EXPECT_TRUE(button.OnPointerUp({0.1f, 0.1f}));
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(events.ids, (std::vector<int>{77})) << "no event beside the callback";
  EXPECT_EQ(g_pPressedButton, nullptr);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Press", "Release", "Press", "Release"}));

  // Disabled: the press is taken with its sound, nothing else.
  button.SetState(Disabled, false, true);
  // A disabled button takes the press, which keeps it from whatever lies behind, but it does not
  // become the pressed one, and so the release that follows is not taken.
  EXPECT_TRUE(button.OnPointerDown({0.0f, 0.0f}));
  EXPECT_EQ(button.m_state, Disabled);
  EXPECT_FALSE(button.OnPointerUp({0.0f, 0.0f}));
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Refused"}));
}

TEST_F(ButtonTest, HidingARowButtonPacksTheOthersIntoTheFirstFreeSlots)
{
  rows.push_back(std::make_unique<CButtonRow>());
  CButtonRow& row = *rows.back();
  // The buttons are placed 2 apart, at x 0, 2 and 4, and the row takes these places as its slots.
  for (int i = 0; i < 3; ++i)
    row.AddButton(i + 1, &Button(float(i) * 2.0f));
  ASSERT_NEAR(buttons[2]->GetCenter().x, 4.0f, 1e-5f);
  // Drops whatever was sent while the row was filled, so the single event checked below can only
  // come from hiding the button.
  events.ids.clear();

  // The visible buttons move up in order: the first keeps x 0 and the third goes from 4 to 2. Its
  // hit area moves with it, and one event tells of the new order.
  buttons[1]->SetVisible(false);
  EXPECT_NEAR(buttons[2]->GetCenter().x, 2.0f, 1e-5f) << "the third takes the second slot";
  EXPECT_TRUE(buttons[2]->HitTest({2.0f, 0.0f}));
  EXPECT_FALSE(buttons[2]->HitTest({4.0f, 0.0f}));
  EXPECT_NEAR(buttons[0]->GetCenter().x, 0.0f, 1e-5f);
  EXPECT_EQ(events.ids, (std::vector<int>{int(EUserEventType::ButtonGroupReordered)}));

  buttons[1]->SetVisible(true);
  EXPECT_NEAR(buttons[2]->GetCenter().x, 4.0f, 1e-5f) << "back in its own slot";
  EXPECT_NEAR(buttons[1]->GetCenter().x, 2.0f, 1e-5f);

  // A destroyed button leaves its slot.
  buttons.erase(buttons.begin() + 1);
  EXPECT_EQ(row.m_buttons[1], nullptr);
}

TEST_F(ButtonTest, APriceListsTheTextsAndIconsOfItsCurrencies)
{
  CEnvPriceButton price;
  price.Build(Scene("Price"), {0.0f, 0.0f}, {1.0f, 1.0f});
  struct Case {
    int coins, gems;
    std::vector<const char*> parts;
    std::vector<const char*> texts;
  };
  // An amount of zero or less is left out: -5 coins and 3 gems is a price in gems only and takes
  // the _Uno parts. With both currencies the plain parts are used, and with neither the free text.
  // The names are in the order in which the button lists them.
  const Case cases[] = {
      {0, 0, {"Text_Free"}, {}},
      {-5, 3, {"Gems_Uno", "Text_Gems_Uno"}, {"3"}},
      {40, -1, {"Coins_Uno", "Text_Coins_Uno"}, {"40"}},
      {1200, 7, {"Text_Coins", "Text_Gems", "Gems", "Coins"}, {"1200", "7"}},
  };
  for (const Case& c : cases) {
    price.SetPrice(c.coins, c.gems);
    std::vector<std::string> names, texts;
    // Texts are gathered from the listed parts that are text objects and hold something, so the
    // free text, which SetPrice gives no number, adds nothing.
    for (IObject* part : price.m_shown) {
      const std::string name = part->GetName();
      names.push_back(name.substr(name.rfind('/') + 1));
      if (auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(part); text && text->GetText())
        texts.push_back(text->GetText());
    }
    EXPECT_EQ(names, std::vector<std::string>(c.parts.begin(), c.parts.end())) << c.coins << " " << c.gems;
    EXPECT_EQ(texts, std::vector<std::string>(c.texts.begin(), c.texts.end())) << c.coins << " " << c.gems;
  }
  IObject* free = price.m_parts[CEnvPriceButton::FreeText];
  // SetPrice only chooses the parts. They appear when the button itself is shown, and then only
  // the chosen ones.
  price.SetPrice(0, 0);
  EXPECT_FALSE(free->IsVisible()) << "the price alone shows nothing";
  price.SetVisible(true);
  EXPECT_TRUE(free->IsVisible());
  EXPECT_FALSE(price.m_parts[CEnvPriceButton::CoinsIcon]->IsVisible());
}

TEST_F(ButtonTest, AnUpgradesRowStaysPressedIsHitOnItsEdgeAndHoldsItsTick)
{
  CUpgradesButton row;
  row.m_iEventId = 91;
  row.Build(Scene("Upgrades"), {0.0f, 0.0f}, {1.0f, 1.0f});
  // The row is 2 by 0.5, so its corners are at 1 and 0.25 from the centre. Points exactly on the
  // edge count as hits, and 1.01 is already outside.
  for (const Vector2& edge : {Vector2{1.0f, 0.25f}, Vector2{-1.0f, -0.25f}, Vector2{1.0f, 0.0f}})
    EXPECT_TRUE(row.HitTest(edge)) << edge.x << ", " << edge.y;
  EXPECT_FALSE(row.HitTest({1.01f, 0.0f}));

  // The row stays pressed after a click and can still be clicked again. The parentheses build a
  // vector of that many ids of 91: one after the first click, two after the second.
  for (int click = 1; click <= 2; ++click) {
    ASSERT_TRUE(row.OnPointerDown({0.0f, 0.0f}));
    EXPECT_TRUE(row.OnPointerUp({0.0f, 0.0f}));
    EXPECT_EQ(row.m_state, Pressed) << click;
    EXPECT_EQ(events.ids, std::vector<int>(size_t(click), 91));
  }

  // Elements carry their part flags and place; the grey star also shows
  // while disabled, the loose sprite nowhere.
  std::vector<std::pair<int, int>> available, disabled;
  // Goes through the Available block, 0, and the Disabled block, 2, and takes the sprite arrays
  // only. Empty places in an array come back as null and are skipped, as capacity is not the
  // number of elements.
  for (int block : {0, 2})
    for (auto* node = row.m_pCurrentSet->blocks[block].arrays.head; node; node = node->next)
      if (node->payload->m_iObjectKind == 1)
        for (int i = 0; i < node->payload->m_iCapacity; ++i)
          if (SSpriteElement* element = static_cast<CSpriteDataArray*>(node->payload)->GetElement(i))
            (block == 0 ? available : disabled).push_back({element->flags, element->layer});
  // The first number is the part's flag, 0 for the plain row sprite; the second is its place, 2
  // from PlaceNR, or -1 where the layout gives none.
  EXPECT_EQ(available, (std::vector<std::pair<int, int>>{{0, -1}, {Sprite_StarYellow, 2}, {Sprite_StarGrey, -1}}));
  EXPECT_EQ(disabled, (std::vector<std::pair<int, int>>{{Sprite_StarGrey, -1}}));

  ASSERT_NE(row.m_pTick, nullptr);
  EXPECT_FLOAT_EQ(row.m_fTickDuration, 1.0f);
  row.m_bTickRequested = true;
  // A step of zero time, so the progress of 0.9 comes from the request alone and not from time
  // passing. The request is used up, the tick counts as shown and its emitter is paused.
  row.Update(0.0f);
  EXPECT_EQ(row.m_pTick->m_iState, Ulmara::MagicParticles::CEmitter::kPaused);
  EXPECT_NEAR(row.m_pTick->GetProgress(), 0.9f, 0.011f);
  EXPECT_FALSE(row.m_bTickRequested);
  EXPECT_TRUE(row.m_bTickShown);
  // Half the tick's duration of 1 s would carry a running emitter past 0.9; the progress stays
  // because the emitter is paused.
  row.Update(0.5f);
  EXPECT_NEAR(row.m_pTick->GetProgress(), 0.9f, 0.011f) << "held";
}

TEST_F(ButtonTest, AShopCountdownPicksItsSetAndTextAndExpiresOnce)
{
  Counter expired;
  const Ulmara::FunctionMember<Counter, void> callback(&expired, &Counter::Count);
  CShopButton shop("Shop", game.get(), &callback);
  shop.Build(Scene("Shop"), {0.0f, 0.0f}, {1.0f, 1.0f});
  ASSERT_NE(shop.m_pShortTimer, nullptr);
  ASSERT_NE(shop.m_pLongTimer, nullptr);
  // As a localised phrase would read once loaded.
  shop.m_pLongFormat.reset(new Ulmara::Layout::CPlainText("%dd %02dh %02dm %s"));
  for (IObject* timer : {shop.m_pShortTimer, shop.m_pLongTimer})
    SetPlainText(timer, "");
  const auto text = [](IObject* object) {
    const char* t = static_cast<Ulmara::Layout::CTextObject*>(object)->GetText();
    return std::string(t ? t : "");
  };

  const int64_t start = 1000000;
  server->serverTime = start;
  // The end time is in milliseconds and the server's time in seconds. What is left is one day, two
  // hours and one minute, and from a day upwards the button asks for set 1.
  shop.SetEndTime((start + 86400 + 2 * 3600 + 60) * 1000);
  EXPECT_EQ(shop.m_iRequestedSetId, 1) << "a day or more";
  shop.Update(0.0f);
  EXPECT_EQ(text(shop.m_pLongTimer), "1d 02h 01m %s") << "conversions the phrase has no number for stay";

  // The end is 86400 + 7260 s after the start and 7261 s have passed, which leaves 86399 s:
  // 23:59:59, one second short of a day, so set 0 and the short text take over.
  server->serverTime = start + 2 * 3600 + 61;
  shop.Update(0.0f);
  EXPECT_EQ(shop.m_iRequestedSetId, 0);
  EXPECT_EQ(text(shop.m_pShortTimer), "23 : 59 : 59");

  server->serverTime = start + 86400 + 2 * 3600 + 60;
  // Two updates with no time left: the first runs the callback, and the second must not run it
  // again.
  shop.Update(0.0f);
  shop.Update(0.0f);
  EXPECT_EQ(expired.count, 1);
  EXPECT_TRUE(shop.m_bNoTimer);

  // An end already past: expired at once, without the callback.
  shop.SetEndTime((start - 5) * 1000);
  shop.Update(0.0f);
  EXPECT_TRUE(shop.m_bNoTimer);
  EXPECT_EQ(expired.count, 1);
}

// A shop button placed somewhere, as its flight places it each step: its
// countdown stands on its face there, not twice as far out.
TEST_F(ButtonTest, AShopButtonsCountdownIsPlacedWithItsFace)
{
  CShopButton shop("Shop", game.get(), nullptr);
  shop.Build(Scene("Shop"), {0.0f, 0.0f}, {1.0f, 1.0f});
  // The entry is a different scene, half a unit to the right, while the shop button was built at
  // the centre. PlaceAtEntry has to move both the face and the countdown there.
  shop.SetEntryObject(Scene("Button", 0.5f));
  shop.PlaceAtEntry();
  float faceX = 0.0f, textX = 0.0f;
  int faces = 0, texts = 0;
  for (auto* node = shop.m_allArrays.head; node; node = node->next) {
    CRenderDataArray* array = node->payload;
    // The hit zone is left out because it is a sprite array as well, but is not the face being
    // measured.
    if (auto* sprites = dynamic_cast<CSpriteDataArray*>(array); sprites && array != shop.m_pHitZone) {
      const SSpriteElement* face = sprites->GetElement(0);
      // Corners 0 and 2 lie opposite each other, so their mean is the middle of the face.
      faceX = (face->corners[0].x + face->corners[2].x) / 2;
      ++faces;
    } else if (auto* labels = dynamic_cast<CTextDataArray*>(array)) {
      const STextElement* timer = labels->GetElement(0);
      const float parent = timer->object->GetParentTransform().x;
      // The text's place on screen is put together from its own position, the offset of its parent
      // and the scaled shift of the parent's transform. If the entry's place were in two of these,
      // the sum would come to 1.0 instead of 0.5.
      textX = timer->position.x + timer->parentOffset.x + timer->scale.x * parent;
      ++texts;
    }
  }
  // Makes sure the loop found a face and a text at all, since both positions start at 0 and would
  // agree without either.
  ASSERT_GT(faces, 0);
  ASSERT_GT(texts, 0);
  EXPECT_NEAR(faceX, 0.5f, 1e-4f);
  EXPECT_NEAR(textX, faceX, 1e-4f);
}

TEST_F(ButtonTest, SlotsKeepButtonsInKeyOrderAndOnlyArrivedOnesTakePresses)
{
  CInteractiveButtonSlots slots;
  for (int i = 1; i <= 3; ++i) {
    SInteractiveSlot& slot = slots.EnsureSlot(i);
    Scene("Button", float(i) * 2.0f);
    // The scene made just before serves as a place marker: its Face stands at x 2, 4 or 6. Entry
    // and target are the same object here, so a button flying in has no distance to cover.
    slot.target = Part(scenes.size() - 1, "Face");
    slot.entry = slot.target;
  }
  EXPECT_EQ(slots.m_slots[1]->previous, slots.m_slots[0]);
  EXPECT_EQ(slots.m_slots[1]->next, slots.m_slots[2]);
  std::vector<CInteractiveButton*> made;
  // Makes a button and registers it under a key. It takes no slot until Insert is called, so the
  // tests choose the order of arrival separately from the keys.
  const auto add = [&](int key) {
    auto* button = new CInteractiveButton("Interactive", game.get());
    button->Build(Scene("Button"), {0.0f, 0.0f}, {1.0f, 1.0f});
    slots.AddEntry(button, key);
    made.push_back(button);
    return button;
  };
  const auto occupants = [&] {
    std::vector<CInteractiveButton*> list;
    for (SInteractiveSlot* slot : slots.m_slots)
      list.push_back(slot->occupant ? slot->occupant->button : nullptr);
    return list;
  };
  CInteractiveButton* first = add(1);
  CInteractiveButton* third = add(3);
  // Slots are filled from the front in key order and without gaps: key 3 takes the second slot as
  // long as no button with key 2 is there.
  slots.Insert(first);
  slots.Insert(third);
  EXPECT_EQ(first->GetFlyState(), CInteractiveButton::FlyIn) << "from home: placed at the entry and shown";
  EXPECT_EQ(occupants(), (std::vector<CInteractiveButton*>{first, third, nullptr}));

  // Brings the third button to rest first, so the flight seen after the next insertion comes from
  // being pushed on and is not the rest of its flight in.
  third->ArriveNow();
  CInteractiveButton* second = add(2);
  slots.Insert(second);
  EXPECT_EQ(occupants(), (std::vector<CInteractiveButton*>{first, second, third}));
  EXPECT_EQ(third->GetFlyState(), CInteractiveButton::FlyToTarget) << "pushed on, it flies";
  EXPECT_EQ(third->m_pTarget, slots.m_slots[2]->target);

  CInteractiveButton* same = add(2);
  slots.Insert(same);
  // The later button of an equal key takes over the slot, and the buttons after it stay where they
  // are.
  EXPECT_EQ(occupants(), (std::vector<CInteractiveButton*>{first, same, third}));
  EXPECT_EQ(second->GetFlyState(), CInteractiveButton::FlyHome) << "an equal key sends the occupant home";

  // Presses: arrived buttons only, and not under a dialog.
  const Vector2 atFirst = slots.m_slots[0]->target->GetPosition();
  // The point is on the button and no dialog is open, so only the flight keeps this press from
  // being taken. The next check is the reverse: arrived, but under an open dialog.
  EXPECT_FALSE(slots.OnPointerDown(atFirst)) << "still flying in";
  first->ArriveNow();
  dialogs->open = true;
  EXPECT_FALSE(slots.OnPointerDown(atFirst));
  dialogs->open = false;
  Counter clicks;
  first->SetCallback(new Ulmara::FunctionMember<Counter, void>(&clicks, &Counter::Count));
  EXPECT_TRUE(slots.OnPointerDown(atFirst));
  EXPECT_TRUE(slots.OnPointerUp(atFirst));
  EXPECT_EQ(clicks.count, 1);

  slots.Remove(first);
  EXPECT_EQ(occupants(), (std::vector<CInteractiveButton*>{same, third, nullptr})) << "later ones close the gap";
  EXPECT_EQ(first->GetFlyState(), CInteractiveButton::FlyHome);
}

TEST_F(ButtonTest, AnInteractiveButtonOutOfHomeListsItselfAgainAfterTheRendererEmptiedItsList)
{
  auto* renderer = dynamic_cast<CButtonRenderer*>(game->GetButtonRenderer());
  ASSERT_NE(renderer, nullptr);
  // Copies the renderer's list in its order, so an entry made twice would show up as a longer
  // vector.
  const auto listed = [renderer] {
    std::vector<CButtonNode*> list;
    for (auto* node = renderer->m_buttons.head; node; node = node->next)
      list.push_back(node->payload);
    return list;
  };
  auto button = std::make_unique<CInteractiveButton>("Interactive", game.get());
  button->Build(Scene("Button"), {0.0f, 0.0f}, {1.0f, 1.0f});
  EXPECT_EQ(listed(), (std::vector<CButtonNode*>{button.get()})) << "listed when made";

  // The renderer empties its list with each update and relies on the buttons to put themselves
  // back. A button at home does not, so it is no longer drawn.
  renderer->Update();
  button->Update(0.1f);
  EXPECT_TRUE(listed().empty()) << "at home it stays out";

  // With a target and Show the button leaves home and lists itself in its own update. Two updates
  // without the renderer in between must still give a single entry.
  button->SetTargetObject(Part(scenes.size() - 1, "Face"));
  button->Show();
  for (int frame = 0; frame < 2; ++frame)
    button->Update(0.1f);
  EXPECT_EQ(listed(), (std::vector<CButtonNode*>{button.get()})) << "once, however often it updates";
  renderer->Update();
  button->Update(0.1f);
  EXPECT_EQ(listed(), (std::vector<CButtonNode*>{button.get()})) << "back after each emptying";

  // The list holds plain pointers, so the destructor has to take the button out before the
  // renderer next goes through it.
  button.reset();
  EXPECT_TRUE(listed().empty()) << "a deleted button is never drawn";
}

// The map's buttons go with the application's screens, after the game data
// and its renderer are gone: a button deleted then reaches for no renderer.
TEST_F(ButtonTest, AnInteractiveButtonDeletedAfterTheGameDataTouchesNothingOfIt)
{
  auto button = std::make_unique<CInteractiveButton>("Interactive", game.get());
  button->Build(Scene("Button"), {0.0f, 0.0f}, {1.0f, 1.0f});
  // The managers go first, then the game data, and only then the button that was made with a
  // pointer to it. There is no expectation: the test passes when the destructor gets through
  // without using that pointer.
  game->ReleaseManagers();
  game.reset();
  button.reset();
}

} // namespace
