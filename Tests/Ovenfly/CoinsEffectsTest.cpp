/*
 * Runs the restaurant's coin effects on a real layout and real emitters, stepping time by hand.
 * ShowCoins and ShowTips start a table's effects, a press and release on its zone or CollectTable
 * takes the coins, and Update moves the emitters on, steps the counter and times how long the
 * tables stay full. Outcomes are read from the emitter states, the counting display, the task list
 * and the recorded events. The layout must be bound before coins are shown, and a zone must be set
 * before it can be pressed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Platform/Particles/Particles.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovCoinsEffectsManager.h"
#include "Tests/Ovenfly/ButtonLayouts.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tools/ParticleWriter.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;
using ButtonLayouts::Child;
using ButtonLayouts::Effect;
using Ulmara::MagicParticles::CEmitter;

// Counts the steps of the coin counter, which come from Update during the coins-taken effect and
// not from the collection itself.
class CountingHUD : public NullHUD {
public:
  void OnTableCoinsCollected() override { ++steps; }
  int steps = 0;
};

// Records the table of each collection as the manager passes it on, counted from 0.
class TableTasks : public NullTasksManager {
public:
  void OnTableMoneyTaken(int table) override { taken.push_back(table); }
  std::vector<int> taken;
};

const char* const kRoles[] = {"Effect_Coins", "Effect_CoinsTaken", "Effect_CoinsTouched", "Effect_Tips"};

// The restaurant's coin manager over a "CoinsEffect" scene with the four
// effects of each table (one-second "Spark" emitters), two zones that overlap
// on x from 0.3 to 0.5 and two more far away.
class CoinsEffects : public RestaurantTest {
protected:
  void SetUp() override
  {
    RestaurantTest::SetUp();
    game->Init();
    dispatcher.AddGlobalHandler(&events);
    std::string error;
    ASSERT_TRUE(Tools::WriteParticleFile(TestDir() + "/Spark.ptc", OvenflyTest::SparkFile(), error)) << error;
    // The loader has to be registered before the resource list that names an effect is added.
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceEffect::CLoader(7));
    Tools::SLayoutFile file;
    file.xmlObjects.push_back(Child("Dummy", 0, "Marker", {}));
    file.xmlObjects.push_back(ButtonLayouts::Sprite("Plate", "0.1;0.1", "0;0", {}));
    for (int table = 1; table <= 4; ++table)
      for (const char* role : kRoles)
        file.xmlObjects.push_back(Effect((std::string(role) + std::to_string(table)).c_str(),
                                         {{"UI_CoinsEffectsLayoutPart", "string", role},
                                          {"PlaceNR", "int", std::to_string(table)}}));
    // A fifth table does not exist: its effect is drawn but bound nowhere.
    file.xmlObjects.push_back(
        Effect("Stray", {{"UI_CoinsEffectsLayoutPart", "string", "Effect_Coins"}, {"PlaceNR", "int", "5"}}));
    std::ofstream(TestDir() + "/Coins.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(TestDir() + "/Coins.res")
        << "<R><Effect Name='Effect:Spark' FileName='Spark'/><Layout2D Name='Layout2D:Coins' FileName='Coins'/></R>";
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    manager->AddResourceList("Coins.res", nullptr);
    // The effect is loaded first because the layout's objects refer to it.
    for (const char* name : {"Effect:Spark", "Layout2D:Coins"}) {
      Ulmara::CResourceBase* resource = manager->FindResource(name);
      resource->BeginLoad();
      resource->EndLoad();
      ASSERT_TRUE(resource->IsLoaded()) << name;
    }
    root = std::make_unique<Ulmara::Layout::CSceneObject>(nullptr);
    root->m_pAsset->SetValue(manager->FindResource("Layout2D:Coins"));
    root->Update();
    root->ApplyReplacements();
    ASSERT_NE(root->GetLayout(), nullptr);

    coins().SetLayoutRoot(root.get());
    coins().BindLayout();
    const struct {
      int table;
      Vector2 centre, size;
    } zones[] = {{1, {0.0f, 0.0f}, {1.0f, 1.0f}}, {2, {0.8f, 0.0f}, {1.0f, 1.0f}},
                 {3, {5.0f, 5.0f}, {0.2f, 0.2f}}, {4, {-5.0f, 5.0f}, {0.2f, 0.2f}}};
    for (const auto& zone : zones) {
      // The manager is handed plain pointers, so the fixture keeps the zone objects alive.
      auto object = std::make_unique<Ulmara::Layout::CDummyObject>(nullptr);
      object->SetSize(zone.size);
      object->SetPosition(zone.centre);
      coins().SetTableZone(zone.table, object.get());
      zoneObjects.push_back(std::move(object));
    }
  }
  void TearDown() override
  {
    // Reset lets go of the emitters and render arrays while the layout they come from still
    // exists. The layout is then unloaded before the effect it uses.
    coins().Reset();
    root.reset();
    dispatcher.RemoveHandler(&events);
    for (const char* name : {"Layout2D:Coins", "Effect:Spark"})
      if (Ulmara::CResourceBase* resource = Ulmara::CResourceManager::GetInstance()->FindResource(name))
        resource->Unload();
    RestaurantTest::TearDown();
  }
  Ovenfly::SGameParts Parts() override
  {
    Ovenfly::SGameParts parts = AllParts();
    parts.hud = [this](CGameData&) -> IHUD* { return hud = new CountingHUD(); };
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* { return tasks = new TableTasks(); };
    return parts;
  }

  CCoinsEffectsManager& coins() { return location->m_coinsEffects; }
  // The events of that id since the last call, by their values.
  std::vector<int> Sent(int id)
  {
    // Clears the whole record and not just the events of that id. Tests call it with 0 to throw
    // away what came before the step they look at.
    std::vector<int> values;
    for (size_t i = 0; i < events.ids.size(); ++i)
      if (events.ids[i] == id)
        values.push_back(events.values[i]);
    events.ids.clear();
    events.values.clear();
    return values;
  }
  void Run(float seconds, float step = 0.05f)
  {
    // The small margin keeps rounding from adding a step: 20 steps of 0.05 may sum to slightly
    // less than 1 and would otherwise be followed by a 21st.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
      coins().Update(step);
  }

  std::unique_ptr<Ulmara::Layout::CSceneObject> root;
  std::vector<std::unique_ptr<Ulmara::Layout::CDummyObject>> zoneObjects;
  EventRecorder events;
  CountingHUD* hud = nullptr;
  TableTasks* tasks = nullptr;
};

const int kPressed = int(EUserEventType::CoinsTakenFromSelectionZone);
const int kFullTables = int(EUserEventType::FullTableCoins);

// The 17 effects are four for each of the four tables plus the stray one. The pointers are
// compared across all tables, so an emitter shared by two of them would fail.
TEST_F(CoinsEffects, BindingGivesEveryTableItsFourOwnEmittersAndReleasingDropsThem)
{
  std::vector<CEmitter*> seen;
  for (int table = 1; table <= 4; ++table) {
    const SCoinsTable& t = coins().Table(table);
    for (CEmitter* emitter : {t.coinsEffect, t.takenEffect, t.touchedEffect, t.tipsEffect}) {
      ASSERT_NE(emitter, nullptr) << table;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), emitter), 0) << table;
      seen.push_back(emitter);
    }
  }
  // The dummy is hidden and left out; the sprite and the 17 effects make two arrays.
  EXPECT_FALSE(root->GetLayout()->FindObject("root/Marker")->IsVisible());
  ASSERT_EQ(coins().m_renderArrays.size(), 2u);
  EXPECT_EQ(coins().m_renderArrays[1]->m_iCount, 17);
  coins().m_coinsRenderer.Render();

  coins().Reset();
  EXPECT_TRUE(coins().m_renderArrays.empty());
  EXPECT_EQ(coins().Table(1).coinsEffect, nullptr);
  EXPECT_FALSE(coins().OnPress({0.0f, 0.0f})) << "no zone after a reset";
}

TEST_F(CoinsEffects, AnchorsFollowTheZoneCentreInEffectSpace)
{
  const float aspect = Ulmara::EngineBridge::GetScreenAspect();
  // The aspect is read when the zone is set, so it can be put back straight away; it is global and
  // other tests use it.
  Ulmara::EngineBridge::SetScreenAspect(2.0f);
  coins().SetTableZone(1, zoneObjects[1].get());
  Ulmara::EngineBridge::SetScreenAspect(aspect);
  const SCoinsTable& t = coins().Table(1);
  EXPECT_FLOAT_EQ(t.minX, 0.3f);
  EXPECT_FLOAT_EQ(t.maxY, 0.5f);
  // The anchors lie around the zone's centre (0.8, 0), two at 0.06 to either side and 0.11 up, the
  // third 0.11 down. A unit is 256 and the origin 2048, with x divided by the aspect: 2048 + 256 *
  // 0.74 / 2 = 2142.72.
  EXPECT_FLOAT_EQ(t.anchors[0].x, 2048.0f + 256.0f * 0.74f / 2.0f);
  EXPECT_FLOAT_EQ(t.anchors[0].y, 2048.0f + 256.0f * 0.11f);
  EXPECT_FLOAT_EQ(t.anchors[1].x, 2048.0f + 256.0f * 0.86f / 2.0f);
  EXPECT_FLOAT_EQ(t.anchors[1].y, t.anchors[0].y);
  EXPECT_FLOAT_EQ(t.anchors[2].x, 2048.0f + 256.0f * 0.8f / 2.0f);
  EXPECT_FLOAT_EQ(t.anchors[2].y, 2048.0f - 256.0f * 0.11f);
}

TEST_F(CoinsEffects, PressAndReleaseCollectOnlyTheTablesHitByBoth)
{
  // Zone borders belong to the zone, and the release may be at another point than the press. Where
  // two zones overlap both tables are collected, but the return value can name only one, the
  // higher.
  const struct {
    const char* what;
    std::vector<int> shown;
    bool pressFirst;
    Vector2 press, release;
    std::vector<int> pressEvents;
    int collected;
  } cases[] = {
      {"edge of table 1", {1, 2}, true, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {1}, 1},
      {"overlap: both, the higher returned", {1, 2}, true, {0.4f, 0.0f}, {0.45f, 0.1f}, {1, 2}, 2},
      {"release outside", {1}, true, {0.0f, 0.0f}, {2.0f, 0.0f}, {1}, 0},
      {"release without a press", {1}, false, {}, {0.0f, 0.0f}, {}, 0},
      {"press on a table without coins", {2}, true, {-0.4f, 0.0f}, {-0.4f, 0.0f}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    coins().Clear();
    tasks->taken.clear();
    for (int table : c.shown)
      coins().ShowCoins(table, 10);
    Sent(0);
    if (c.pressFirst) {
      EXPECT_EQ(coins().OnPress(c.press), !c.pressEvents.empty());
    }
    EXPECT_EQ(Sent(kPressed), c.pressEvents);
    EXPECT_EQ(coins().OnRelease(c.release), c.collected);
    for (int table = 1; table <= 4; ++table) {
      const SCoinsTable& t = coins().Table(table);
      // A release ends the press on every table, even when it lands outside and collects nothing.
      EXPECT_FALSE(t.pressed) << table;
      const bool collected = c.collected && std::count(c.pressEvents.begin(), c.pressEvents.end(), table);
      EXPECT_EQ(t.touchedEffect->m_iState, collected ? CEmitter::kPlaying : CEmitter::kStopped) << table;
      EXPECT_EQ(t.takenEffect->m_iState, collected ? CEmitter::kPlaying : CEmitter::kStopped) << table;
      if (collected) {
        EXPECT_FALSE(t.coinsShown || t.coinsWaiting) << table;
        EXPECT_EQ(t.coinsEffect->m_iState, CEmitter::kStopped) << table;
      }
    }
    // The tasks get table indices counted from 0, while the manager and its events count from 1.
    std::vector<int> taken;
    if (c.collected) {
      for (int table : c.pressEvents)
        taken.push_back(table - 1);
    }
    EXPECT_EQ(tasks->taken, taken);
  }

  // Coins left after a release outside are collected by a new tap.
  coins().Clear();
  coins().ShowCoins(1, 10);
  coins().OnPress({0.0f, 0.0f});
  EXPECT_EQ(coins().OnRelease({2.0f, 0.0f}), 0);
  coins().OnPress({0.0f, 0.0f});
  EXPECT_EQ(coins().OnRelease({0.0f, 0.0f}), 1);
}

TEST_F(CoinsEffects, APileHoldsAtItsThresholdAndTheCounterStepsOncePerCollection)
{
  coins().ShowCoins(1, 10);
  coins().ShowTips(1, 3);
  CEmitter* pile = coins().Table(1).coinsEffect;
  CEmitter* tip = coins().Table(1).tipsEffect;
  EXPECT_FALSE(coins().AreAllSettled());
  Run(1.0f);
  for (CEmitter* emitter : {pile, tip}) {
    EXPECT_EQ(emitter->m_iState, CEmitter::kPaused);
    EXPECT_NEAR(CCoinsEffectsManager::Progress(emitter), 0.67f, 0.001f);
  }
  Run(2.0f);
  EXPECT_NEAR(CCoinsEffectsManager::Progress(pile), 0.67f, 0.001f) << "a held pile is not advanced";

  // Without coins waiting a collection starts nothing.
  coins().CollectTable(2);
  Run(1.0f);
  EXPECT_EQ(coins().Table(2).takenEffect->m_iState, CEmitter::kStopped);
  EXPECT_EQ(hud->steps, 0);

  coins().CollectTable(1);
  EXPECT_EQ(pile->m_iState, CEmitter::kStopped);
  EXPECT_EQ(tip->m_iState, CEmitter::kStopped);
  // Table 1 steps once its coins-taken effect is past 0.37.
  Run(0.35f);
  // The counter moves between 0.35 and 0.40, when the effect passes 0.37, and the effect's
  // remaining run must not move it again.
  EXPECT_EQ(hud->steps, 0);
  EXPECT_FALSE(coins().AreAllSettled());
  Run(0.05f);
  EXPECT_EQ(hud->steps, 1);
  EXPECT_TRUE(coins().AreAllSettled()) << "past its threshold the coins-taken effect counts as settled";
  Run(3.0f);
  EXPECT_EQ(hud->steps, 1);
  coins().CollectTable(1);
  Run(1.0f);
  EXPECT_EQ(hud->steps, 1) << "a second collection without new coins";
}

// While every place has coins, an event goes out for each full second with the number of seconds
// so far, so 2.5 seconds give 1 and 2. New coins on one table restart the count; without that, the
// next 1.5 seconds would go on from 2.5 and not give 1. Collecting one table stops the events.
TEST_F(CoinsEffects, FullTablesAreTimedOverTheRestaurantsPlacesOnly)
{
  location->m_iCustomerPlaceCount = 4;
  for (int table = 1; table <= 4; ++table)
    coins().ShowCoins(table, 5);
  Sent(0);
  Run(2.5f, 0.1f);
  EXPECT_EQ(Sent(kFullTables), (std::vector<int>{1, 2}));
  coins().ShowCoins(3, 5);
  Run(1.5f, 0.1f);
  EXPECT_EQ(Sent(kFullTables), (std::vector<int>{1})) << "new coins start the count again";
  coins().CollectTable(4);
  Run(2.0f, 0.1f);
  EXPECT_TRUE(Sent(kFullTables).empty());

  coins().Clear();
  // With two places, coins on tables 1 and 2 are enough to count as full.
  location->m_iCustomerPlaceCount = 2;
  coins().ShowCoins(1, 5);
  coins().ShowCoins(2, 5);
  Sent(0);
  Run(1.2f, 0.1f);
  EXPECT_EQ(Sent(kFullTables), (std::vector<int>{1})) << "tables 3 and 4 are not looked at";
}

} // namespace
