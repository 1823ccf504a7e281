/*
 * Runs the cupcake refill panel over a layout written to the test folder, in a restaurant with one
 * fake heap. A tap goes through the panel's pointer calls to one of its buttons, and the tests
 * read what comes of it: recorded events, log lines, the heap's portions and calls, the gems in
 * the save and the refill button's noted state. Price and amount come from the config by the level
 * of the heap's ingredient, so heap, ingredient and config have to fit together. The panel builds
 * its buttons when shown and drops them when hidden.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRefillCupcakesPanel.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tools/LayoutWriter.h"

namespace {

using namespace Ovenfly;
using Props = std::vector<Tools::SLayoutProperty>;

// The restaurant data with the heads-up display's refill button noted.
class NotedLocation : public CLocationData {
public:
  using CLocationData::CLocationData;
  // Keeps every value in the order received instead of the last one, so a test also notices a call
  // too many.
  void SetRefillButtonVisible(bool visible) override { refillButton.push_back(visible); }
  std::vector<bool> refillButton;
};

// The part name is read at once, so it must not be null.
Tools::SLayoutObject Part(const char* type, int typeId, const char* name, const char* part, Props more = {})
{
  Tools::SLayoutObject object;
  object.type = type;
  object.typeId = typeId;
  object.name = name;
  object.properties = std::move(more);
  if (*part)
    object.properties.push_back({"UI_RefillCupcakesPart", "string", part});
  return object;
}

// A button: a nested layout whose one face sprite is its hit area.
Tools::SLayoutObject Button(const char* name, const char* part, const char* face)
{
  Tools::SLayoutObject object = Part("Layout2D", 3, name, part);
  // The face must also be listed under this name in the layout's own resources, or the nested
  // layout cannot be found.
  object.record = Tools::AssetRecord(std::string("Layout2D:") + face);
  return object;
}

Tools::SLayoutObject Text(const char* name, const char* part)
{
  Tools::SLayoutObject object = Part("Text", 4, name, part, {{"Size", "Vector2", "0.5;0.2"}});
  object.textSource = Tools::SLayoutTextSource{};
  // A text no test expects, so a price or a gem count read later must have been written by the
  // panel.
  object.textSource->text = "-";
  return object;
}

Tools::SLayoutObject Sprite(const char* name, Props properties)
{
  properties.push_back({"Size", "Vector2", "0.1;0.1"});
  return Part("Sprite2D", 1, name, "", std::move(properties));
}

// Restaurant 3 with a limited cupcake heap at ingredient level 1 (a refill
// of 6 portions for 4 gems), and the panel's layout written by the layout
// writer: three buttons right of, left of and above the centre inside a
// 2 x 1.2 selection zone, the add-gems button with a zone over its face and
// a second one below it, outside the panel's zone.
class RefillPanel : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    // Written before the game is made and initialised, so that the game starts with these refills.
    // Level 1 gives 6 portions for 4 gems and level 2 gives 9 for 7.
    Tools::GameConfigXml config;
    config.refillUpgrades = {{{"Level", "1"}, {"Refill", "6"}, {"CostGems", "4"}},
                             {{"Level", "2"}, {"Refill", "9"}, {"CostGems", "7"}}};
    SetConfig(config);
    SGameParts parts = AllParts();
    // The factory hands the new object over as the game's restaurant data and keeps a plain
    // pointer to it, through which the tests read the notes.
    parts.locationData = [this](CGameData& central) -> ILocationData* { return location = new NotedLocation(&central); };
    Make(true, std::move(parts));
    game->Init();
    game->m_iCurrentLocation = 3;
    dispatcher.AddGlobalHandler(&events);

    // Bought, limited and refillable together make this the heap the panel works on. Tests clear
    // countLimited to take it out of play.
    heap = new FakeApparatus("Cupcakes");
    heap->m_iKind = IApparatus::KIND_HEAP;
    heap->m_bBought = heap->countLimited = heap->refillable = true;
    cupcake = new CIngredient("Cupcake", "", true, false, game.get());
    for (int level : {1, 2}) {
      SIngredientUpgrade upgrade;
      upgrade.Level = level;
      cupcake->AddUpgrade(upgrade);
    }
    // Starts the cupcake at level 1, which is why the tests see a price of 4 unless they change
    // the level.
    cupcake->SelectFirstUpgrade();
    // The link from the heap to its ingredient, whose level selects the refill in the config.
    heap->base = cupcake;
    location->AddIngredient(cupcake);
    location->AddApparatus(heap);
    // Has to follow the two additions, or the list of active apparatus would not hold the heap.
    location->RebuildActiveApparatusList();

    Manager()->AddLoader(new Ulmara::CResourceLayout2D::CLoader(&context, &dispatcher));
    // The buttons have no offset of their own, so the face's offset places the hit area. The close
    // face is 0.2 wide around x = 0.5 and so takes taps from 0.4 to 0.6.
    WriteFace("FaceClose", "0.5;0");
    WriteFace("FaceRefill", "-0.5;0");
    WriteFace("FaceAdd", "0;0.4");
    Tools::SLayoutFile file;
    file.resourcesXml = "<Resources><Layout2D Name='Layout2D:FaceClose' FileName='FaceClose'/>"
                        "<Layout2D Name='Layout2D:FaceRefill' FileName='FaceRefill'/>"
                        "<Layout2D Name='Layout2D:FaceAdd' FileName='FaceAdd'/></Resources>\n";
    // The zone reaches from -1 to 1 in x and from -0.6 to 0.6 in y. AddZone around y = -0.9 ends
    // at -0.8, so it lies wholly outside.
    file.xmlObjects = {Part("Dummy", 0, "Zone", "SelectionZone", {{"Size", "Vector2", "2;1.2"}}),
                       Button("Close", "Button_Close", "FaceClose"),
                       Button("Refill", "Button_Refill", "FaceRefill"),
                       Button("Add", "Button_AddGems", "FaceAdd"),
                       Part("Dummy", 0, "AddFaceZone", "ButtonAddCoinsSelectionZone",
                            {{"Size", "Vector2", "0.2;0.2"}, {"Offset", "Vector2", "0;0.4"}}),
                       Part("Dummy", 0, "AddZone", "ButtonAddCoinsSelectionZone",
                            {{"Size", "Vector2", "0.2;0.2"}, {"Offset", "Vector2", "0;-0.9"}}),
                       Text("Gems", "Text_Gems_Count"),
                       Text("Price", "Text_Refill_Price"),
                       Sprite("OnlyInFive", {{"LocUpgrades", "int", "5"}}),
                       Sprite("OnlyInThree", {{"LocUpgrades", "int", "3"}}),
                       Sprite("LevelOne", {{"IngredientUpgrade", "int", "1"}}),
                       Sprite("LevelTwo", {{"IngredientUpgrade", "int", "2"}})};
    Write("Refill.2dl", Tools::MakeLayoutDescriptor(file));
    Write("Refill.res", "<R><Layout2D Name='Layout2D:Refill' FileName='Refill'/></R>");
    // The list and the layouts it leads to are on disk by now; nothing is loaded until the panel
    // is shown.
    Manager()->AddResourceList("Refill.res", nullptr);

    // The restaurant's object that shows the panel, hidden until shown.
    object = std::make_unique<Ulmara::Layout::CSceneObject>(&context);
    object->m_pAsset->SetValue(Resource());
    object->Update();
    object->ApplyReplacements();
    object->SetVisible(false);
    panel = std::make_unique<CRefillCupcakesPanel>(game.get(), object.get());
  }
  void TearDown() override
  {
    // The panel holds a plain pointer to the object and also uses the game, so it goes first, then
    // the object, and the base takes down the game last.
    panel.reset();
    object.reset();
    dispatcher.RemoveHandler(&events);
    GameDataTest::TearDown();
  }

  static Ulmara::CResourceManager* Manager() { return Ulmara::CResourceManager::GetInstance(); }
  static Ulmara::CResourceBase* Resource() { return Manager()->FindResource("Layout2D:Refill"); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(TestDir() + "/" + name) << text; }
  void WriteFace(const char* name, const char* offset)
  {
    Tools::SLayoutFile face;
    face.xmlObjects = {Part("Sprite2D", 1, "Face", "",
                            {{"Size", "Vector2", "0.2;0.2"}, {"Offset", "Vector2", offset}, {"UI_SetID", "int", "0"}})};
    Write(std::string(name) + ".2dl", Tools::MakeLayoutDescriptor(face));
  }
  // Goes through the scene object's own layout, so it works only while the panel's layout is
  // loaded.
  IObject* Object(const char* name) const { return object->GetLayout()->FindObject((std::string("root/") + name).c_str()); }
  std::string TextOf(const char* name) const
  {
    const char* text = static_cast<Ulmara::Layout::CTextObject*>(Object(name))->GetText();
    // A std::string may not be built from a null pointer, so a text object without text reads as
    // empty.
    return text ? text : "";
  }
  // A reference into the save, so a test can both read the gems and set them through it.
  uint32_t& Gems() { return game->GetSaveView()->Gems(); }
  // A tap: down and up at one point; whether each was taken.
  std::pair<bool, bool> Tap(Vector2 point) { return {panel->OnPointerDown(point), panel->OnPointerUp(point)}; }
  // Empties the list as it reads it, so the next call returns only what has happened since.
  std::vector<std::string> HeapCalls()
  {
    std::vector<std::string> calls = heap->calls;
    heap->calls.clear();
    return calls;
  }

  Ulmara::CAppContext context = MakeContext(1920, 1080);
  NotedLocation* location = nullptr;
  FakeApparatus* heap = nullptr;
  CIngredient* cupcake = nullptr;
  EventRecorder events;
  std::unique_ptr<Ulmara::Layout::CSceneObject> object;
  std::unique_ptr<CRefillCupcakesPanel> panel;
};

TEST_F(RefillPanel, ShowingLoadsAndBuildsOnceAndHidingDropsEverythingOnce)
{
  ASSERT_FALSE(Resource()->IsLoaded());
  EXPECT_TRUE(panel->SetShown(true));
  EXPECT_TRUE(panel->IsShown());
  ASSERT_TRUE(Resource()->IsLoaded());
  // One request belongs to the panel. The count must still be 1 after showing twice, and hiding
  // once must bring it to 0, or the layout would stay loaded.
  EXPECT_EQ(Resource()->m_iRequestCount, 1);
  ASSERT_EQ(panel->m_buttons.size(), 3u);
  EXPECT_EQ(panel->m_buttons, (std::vector<IPanelButton*>{panel->m_pCloseButton, panel->m_pRefillButton,
                                                        panel->m_pAddGemsButton}));
  EXPECT_EQ(panel->m_pGemsCountText, Object("Gems"));
  // A face layout has a single sprite, so object 0 is the button's face.
  auto face = [this](const char* button) {
    return static_cast<Ulmara::Layout::CSceneObject*>(Object(button))->GetLayout()->GetObject(0);
  };
  EXPECT_TRUE(face("Close")->IsVisible()) << "the layout draws the buttons' faces";
  EXPECT_EQ(panel->m_pRefillPriceText, Object("Price"));
  // A copy of the pointers: equal pointers after the second showing mean that the same buttons
  // were kept.
  const std::vector<IPanelButton*> built = panel->m_buttons;
  EXPECT_TRUE(panel->SetShown(true));
  EXPECT_EQ(panel->m_buttons, built) << "shown again: nothing rebuilt";
  EXPECT_EQ(Resource()->m_iRequestCount, 1);

  EXPECT_TRUE(panel->SetShown(false));
  EXPECT_FALSE(panel->IsShown());
  EXPECT_TRUE(panel->m_buttons.empty());
  EXPECT_EQ(panel->m_pCloseButton, nullptr);
  EXPECT_EQ(panel->m_pGemsCountText, nullptr);
  EXPECT_FALSE(Resource()->IsLoaded()) << "nobody requests it any more";
  EXPECT_TRUE(panel->SetShown(false));
  EXPECT_EQ(Resource()->m_iRequestCount, 0) << "hidden again: nothing released";

  // Shown once more, it loads and builds again.
  panel->SetShown(true);
  EXPECT_EQ(panel->m_buttons.size(), 3u);
  EXPECT_TRUE(Resource()->IsLoaded());
}

TEST_F(RefillPanel, TextsShowThePriceAndTheGemsOnlyWithALimitedHeap)
{
  Gems() = 10;
  panel->SetShown(true);
  EXPECT_EQ(TextOf("Price"), "4");
  EXPECT_EQ(TextOf("Gems"), "10");
  // The save now says 12, but the text must stay at 10 while the heap is unlimited, and catch up
  // on the first refresh after it is limited again.
  Gems() = 12;
  heap->countLimited = false;
  panel->RefreshTexts();
  EXPECT_EQ(TextOf("Gems"), "10") << "an unlimited heap: left as it is";
  heap->countLimited = true;
  panel->RefreshTexts();
  EXPECT_EQ(TextOf("Gems"), "12");
}

TEST_F(RefillPanel, PartsOfOtherRestaurantsAndIngredientLevelsAreHidden)
{
  // The rows are opposites: restaurant 3 at level 1 shows the two middle parts, restaurant 5 at
  // level 2 the two outer ones.
  const struct {
    int restaurant;
    int level;
    std::vector<bool> shown; // OnlyInFive, OnlyInThree, LevelOne, LevelTwo
  } cases[] = {{3, 1, {false, true, true, false}}, {5, 2, {true, false, false, true}}};
  for (const auto& c : cases) {
    // Restaurant and level are set before showing, because the parts are sorted out when the panel
    // is built.
    game->m_iCurrentLocation = c.restaurant;
    cupcake->SetUpgradeLevel(c.level, false);
    panel->SetShown(true);
    std::vector<bool> shown;
    for (const char* name : {"OnlyInFive", "OnlyInThree", "LevelOne", "LevelTwo"})
      shown.push_back(Object(name)->IsVisible());
    EXPECT_EQ(shown, c.shown) << "restaurant " << c.restaurant;
    // Showing a shown panel rebuilds nothing, so it is hidden here to make the next row build
    // afresh.
    panel->SetShown(false);
  }
}

TEST_F(RefillPanel, OnlyTapsInsideTheZoneOnAButtonAreTaken)
{
  EXPECT_FALSE(panel->OnPointerDown({0.5f, 0.0f})) << "hidden";
  panel->SetShown(true);
  EXPECT_EQ(Tap({0.0f, 0.0f}), std::make_pair(false, false)) << "inside the zone, on no button";
  // Proves that the button itself would take this point, so the refusal on the next line comes
  // from the panel's zone.
  ASSERT_TRUE(panel->m_pAddGemsButton->AsButton()->HitTest({0.0f, -0.9f}));
  EXPECT_FALSE(panel->OnPointerDown({0.0f, -0.9f})) << "on the add-gems zone, outside the panel's zone";
  EXPECT_TRUE(panel->OnPointerDown({0.5f, 0.0f}));
  // The press was taken, but a release away from the button triggers nothing, so the panel stays
  // open.
  EXPECT_FALSE(panel->OnPointerUp({2.0f, 0.0f})) << "released off the button";
  EXPECT_TRUE(panel->IsShown());
}

TEST_F(RefillPanel, ClosingShowsTheRefillButtonAndTellsOnlyWhenTheHeapIsEmpty)
{
  // With no portions left, closing brings the refill button back and sends one event; with 3 left
  // it passes false and sends none.
  const struct {
    int portions;
    bool buttonShown;
  } cases[] = {{0, true}, {3, false}};
  for (const auto& c : cases) {
    heap->portions = c.portions;
    // Notes and events are cleared in each row, since the checks compare the whole list and the
    // exact count.
    location->refillButton.clear();
    events.ids.clear();
    panel->SetShown(true);
    EXPECT_EQ(Tap({0.5f, 0.0f}), std::make_pair(true, true)) << c.portions;
    EXPECT_EQ(location->refillButton, std::vector<bool>{c.buttonShown}) << c.portions;
    EXPECT_EQ(events.Count(int(EUserEventType::NoCupcakesLeft)), c.buttonShown ? 1 : 0) << c.portions;
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(panel->m_buttons.empty());
  }
}

TEST_F(RefillPanel, TheAddGemsButtonOpensTheShop)
{
  panel->SetShown(true);
  EXPECT_EQ(Tap({0.0f, 0.4f}), std::make_pair(true, true));
  ASSERT_EQ(events.Count(int(EUserEventType::ShowDialog)), 1);
  // Ids and values are recorded side by side, so the position of the id in one list finds its
  // value in the other.
  EXPECT_EQ(events.values[size_t(std::find(events.ids.begin(), events.ids.end(), 26) - events.ids.begin())],
            EDialogID::Shop);
  EXPECT_TRUE(panel->IsShown());
}

TEST_F(RefillPanel, TooFewGemsOpenTheShopAndLeaveTheHeap)
{
  // One gem short of the price of 4 at level 1.
  Gems() = 3;
  heap->portions = 0;
  panel->SetShown(true);
  EXPECT_EQ(Tap({-0.5f, 0.0f}), std::make_pair(true, true));
  EXPECT_EQ(events.Count(int(EUserEventType::ShowDialog)), 1);
  EXPECT_EQ(heap->portions, 0);
  EXPECT_EQ(Gems(), 3u);
  EXPECT_TRUE(panel->IsShown());
  // The refusal has to come before the purchase is reported, so no such line may be in the log.
  EXPECT_TRUE(std::none_of(log.lines.begin(), log.lines.end(),
                           [](const std::string& line) { return line.starts_with("Server.Purchase"); }));
}

TEST_F(RefillPanel, ARefillIsReportedPaidStoredHeardAndClosesThePanel)
{
  Gems() = 10;
  heap->portions = 1;
  panel->SetShown(true);
  // Cleared after showing, so the exact comparison below sees just the lines that the tap causes.
  log.lines.clear();
  EXPECT_EQ(Tap({-0.5f, 0.0f}), std::make_pair(true, true));
  // The refill sets the heap to 6 portions and does not add them to the one left, which would give
  // 7. The price of 4 takes the gems from 10 to 6.
  EXPECT_EQ(heap->portions, 6);
  EXPECT_EQ(Gems(), 6u);
  EXPECT_EQ(data->Location(3)->cupcakes, 6);
  EXPECT_EQ(HeapCalls(), std::vector<std::string>{"RefreshVisuals"});
  // The whole list is compared, so the order is fixed as well: the purchase is reported first,
  // then the spent gems, and the sound comes last.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Server.Purchase 3 cupcakesRefill Cupcake 1",
                                                 "Achievements.OnGemsSpent 4", "SoundLoader.Play 2"}));
  EXPECT_FALSE(panel->IsShown());
}

TEST_F(RefillPanel, WithoutARefillForTheLevelNothingIsRefilledOrPaid)
{
  Gems() = 10;
  heap->portions = 2;
  // The config has refills for levels 1 and 2 only, so the cupcake at level 4 finds none.
  SIngredientUpgrade fourth;
  fourth.Level = 4;
  cupcake->AddUpgrade(fourth);
  cupcake->SetUpgradeLevel(4, false);
  panel->SetShown(true);
  // Called directly and not by a tap, so the result depends on Refill alone.
  panel->Refill();
  EXPECT_EQ(heap->portions, 2);
  EXPECT_EQ(Gems(), 10u);
  EXPECT_TRUE(panel->IsShown());
  // The second call fails for another reason: the heap is no longer limited, so there is no heap
  // to refill.
  heap->countLimited = false;
  panel->Refill();
  EXPECT_EQ(Gems(), 10u) << "no refillable heap";
}

} // namespace
