/*
 * Drives a trash bin through its layout objects, pointer events and discards, and checks the money
 * taken, the rising texts, the lid and the events sent. The dragged node belongs to a separate
 * apparatus, so a test can tell the item's origin from the bin. Pointer calls choose whether the
 * lid opens or shuts, and Run then moves its animation through the bin's updates. A discard only
 * marks the node as trashed; the node's own update reports it to its apparatus.
 */
#include <filesystem>
#include <fstream>

#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/TexAnim/ulResourceTexAnim.h"
#include "Framework/Resources/TexAnim/ulTexAnim.h"
#include "Src/Apparatus/ovApparatusFactory.h"
#include "Src/Apparatus/ovTrashBin.h"
#include "Src/Game/ovApparatusNames.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

constexpr int kLostCoins = int(EUserEventType::LostCoins);
constexpr int kItemRecycled = int(EUserEventType::ItemRecycled);
// At four frames in one second each frame lasts 0.25 s, which the lid positions in the tests build
// on.
constexpr int kLidFrames = 4;

// A bin whose zone is 0.4 square around (1, -0.5), with a lid of four frames
// over one second and a "TrashBinText" object in the kitchen layout. The
// dragged item comes from a "Grill": place 2 holds a bun (discard cost 2)
// and meat (3), and is grabbed 0.1 to the right of the pointer.
class TrashBins : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    dispatcher.AddGlobalHandler(&posted);
    bin = std::make_unique<CTrashBin>("TrashBin", "", int(EApparatusKind::Trash), game.get(), game->GetDispatcher());
    GiveSound(*bin, APPARATUS_SOUND_FINISHED);
    GiveSound(*bin, APPARATUS_SOUND_OBJ_DRAGED);
    zone = Register(new L::CDummyObject(nullptr), "SelectionZone");
    zone->SetSize({0.4f, 0.4f});
    zone->SetPosition(kBin);
    lid = static_cast<L::CAnimSpriteObject*>(Register(new L::CAnimSpriteObject(nullptr), "TrashBinAnimation"));
    lid->m_pAsset->SetValue(LidResource());
    lid->Update();
    text = static_cast<L::CTextObject*>(Register(new L::CTextObject(nullptr), "TrashBinText"));
    for (L::IObject* object : {zone, static_cast<L::IObject*>(lid), static_cast<L::IObject*>(text)})
      bin->BindLayoutObject(object, &kitchen);

    Tools::ApparatusXml xml{{{"Name", "Grill"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "2"}});
    grill = Parse<NotingApparatus>(xml, 3);
    // Forced to the level with two places before the node for place 2 is made.
    grill->SetUpgradeLevel(0, true);
    bun = CostingIngredient("Bun", 2);
    meat = CostingIngredient("Meat", 3);
    node = std::make_unique<CItemNode>("Grill_2", grill.get(), false);
    // This number comes back as the last value of the recycled event and in the apparatus's note
    // "Used 2".
    node->m_iPlace = 2;
    node->m_bShown = node->m_bActive = true;
    node->m_grabOffset = {0.1f, 0.0f};
    Hold({bun, meat});
    // The level state gets the dispatcher that posted listens to, so events sent through it are
    // counted.
    level().dispatcher = &dispatcher;
  }
  void TearDown() override
  {
    // The recorder is a member of the fixture, so the dispatcher has to forget it before it is
    // destroyed.
    dispatcher.RemoveHandler(&posted);
    // The node points at the grill, and the bin at objects of the layout, so each goes before what
    // it refers to.
    node.reset();
    bin.reset();
    grill.reset();
    kitchenLayout.reset();
    KitchenNodeTest::TearDown();
  }

  // The object belongs to the kitchen, with that "ApparatusPart".
  L::IObject* Register(L::IObject* object, const char* part)
  {
    // The part text is attached before the object is bound, because BindLayoutObject is handed
    // only the object and the layout and tells the parts apart by it.
    AddText(*object, "ApparatusPart", part);
    kitchen.RegisterObject(object);
    return object;
  }
  Ulmara::CResourceBase* LidResource()
  {
    std::string frames;
    for (int i = 0; i < kLidFrames; ++i)
      frames += "<Frame><Resource Type='Texture'>Texture:None</Resource></Frame>";
    // The stream is a temporary that closes with this statement, so the file is complete before
    // BeginLoad.
    std::ofstream(std::filesystem::path(TestDir()) / "Lid.tax")
        << "<TexAnim><Version>1</Version><Params><FrameCount>" << kLidFrames
        << "</FrameCount><Duration>1</Duration></Params><Frames>" << frames << "</Frames></TexAnim>";
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    auto* resource = new Ulmara::CResourceTexAnim("Lid.tax", manager, {});
    manager->AddResource("TexAnim:Lid", resource);
    resource->BeginLoad();
    resource->EndLoad();
    // An ASSERT needs a function that returns void, so this one can only note the failure and go
    // on.
    EXPECT_TRUE(resource->IsLoaded());
    return resource;
  }
  // The cost is part of an upgrade record, which is added and then selected. An ingredient made
  // without this helper has no record and costs nothing to throw away.
  CIngredient* CostingIngredient(const char* name, int cost)
  {
    CIngredient* ingredient = Ingredient(name);
    SIngredientUpgrade upgrade;
    upgrade.DiscardCostCoins = cost;
    ingredient->AddUpgrade(upgrade);
    ingredient->SelectFirstUpgrade();
    return ingredient;
  }
  // The dragged item holds these, with the first as its output.
  void Hold(std::vector<CIngredient*> items)
  {
    CItemData& item = node->GetItemData();
    item.m_held.clear();
    item.m_pOutputItem = items.empty() ? nullptr : items.front();
    for (CIngredient* held : items) {
      SItemRecord record;
      record.item = held;
      item.m_held.push_back(record);
    }
    // A discard leaves the node trashed, so filling it again also puts it back into the dragged
    // state.
    item.m_eNodeState = ITEM_NODE_DRAGGED;
  }
  SLevelState& level() { return *location->GetLevelState(); }
  // Keeps total equal to tips plus coins, the state from which the bin's deductions are checked.
  void Earn(int tips, int coins)
  {
    level().tips = tips;
    level().coins = coins;
    level().total = tips + coins;
  }
  Ulmara::CTexAnim& Lid() { return *lid->GetAnimation(); }
  // The small margin keeps rounding in the sum from adding a step: 0.5 s in steps of 0.05 gives
  // ten updates. The pointer passed along lies far from the bin.
  void Run(float seconds, float dt = 0.05f)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
      bin->Update({9.0f, 9.0f}, dt);
  }
  // A pointer position whose grabbed item lies on the bin.
  static Vector2 OverBin() { return {kBin.x - 0.1f, kBin.y}; }

  static constexpr Vector2 kBin{1.0f, -0.5f};
  // Gone before the resource manager, which its lid listens to.
  std::unique_ptr<L::CLayout2D> kitchenLayout = std::make_unique<L::CLayout2D>(nullptr);
  L::CLayout2D& kitchen = *kitchenLayout;
  L::IObject* zone = nullptr;
  L::CAnimSpriteObject* lid = nullptr;
  L::CTextObject* text = nullptr;
  std::unique_ptr<CTrashBin> bin;
  std::unique_ptr<NotingApparatus> grill;
  std::unique_ptr<CItemNode> node;
  CIngredient* bun = nullptr;
  CIngredient* meat = nullptr;
  EventRecorder posted;
};

TEST_F(TrashBins, TheFactoryBuildsAnUnlockedBinThatTakesNoTapsAndNoUpgrades)
{
  // The three type names lead to the same class and the same kind.
  for (const char* type : {"Trash", "Loc32Trash", "Loc33Trash"}) {
    const SApparatusFactoryEntry* row = FindApparatusFactoryEntry(type);
    ASSERT_NE(row, nullptr) << type;
    EXPECT_EQ(row->kind, int(EApparatusKind::Trash));
    std::unique_ptr<IApparatus> made(row->create("Bin", "", row->kind, game.get(), game->GetDispatcher()));
    auto* madeBin = dynamic_cast<CTrashBin*>(made.get());
    ASSERT_NE(madeBin, nullptr) << type;
    EXPECT_TRUE(madeBin->m_bBought);
    EXPECT_EQ(madeBin->m_iLevel, 0);
  }
  IItemNode* slot = nullptr;
  EXPECT_EQ(bin->OnTap(kBin, &slot), CApparatus::kTapNotHandled);
  EXPECT_FALSE(bin->UpgradeToNextLevel());
  EXPECT_TRUE(bin->SetUpgradeLevel(0, true));
  EXPECT_EQ(bin->m_iLevel, 0);
  EXPECT_FALSE(bin->SetUpgradeLevel(0, false)) << "not higher, not forced";
  EXPECT_FALSE(bin->SetUpgradeLevel(1, false));
  // The refused level 1 does not leave the level as it was: it goes from 0 to -1.
  EXPECT_EQ(bin->m_iLevel, -1);
}

TEST_F(TrashBins, BindingSortsZonesLidAndTextAndDrawsTheTextsInTheTextsPlace)
{
  L::CDummyObject other(nullptr);
  other.SetVisible(false);
  // An object without a part text is not taken, yet the call makes it visible.
  EXPECT_FALSE(bin->BindLayoutObject(&other, &kitchen));
  EXPECT_TRUE(other.IsVisible());
  EXPECT_EQ(bin->m_pLidObject, lid);
  for (const SFloatingText& floating : bin->m_aTexts)
    EXPECT_EQ(floating.textObject, text);
  // Three objects were registered, and binding the text added a fourth at index 3. That one hands
  // its drawing to the bin, while the text object itself stays hidden.
  ASSERT_EQ(kitchen.GetRoot()->GetChildCount(), 4);
  auto* substitute = dynamic_cast<L::CUserObject*>(kitchen.GetRoot()->GetChild(3));
  ASSERT_NE(substitute, nullptr);
  EXPECT_EQ(substitute->m_pDelegate, static_cast<L::CUserObject::Delegate*>(bin.get()));
  EXPECT_FALSE(text->IsVisible());

  // Edges of the 0.4 square, and the middle for the tutorials.
  EXPECT_TRUE(bin->HitTest({0.8f, -0.7f}));
  // The square reaches from 0.8 to 1.2 in x and from -0.7 to -0.3 in y, so its corner counts as
  // inside and 1.21 lies just outside.
  EXPECT_FALSE(bin->HitTest({1.21f, -0.5f}));
  EXPECT_FALSE(bin->HitTest({0.0f, 0.0f}));
  const Vector2 middle = bin->GetPartPosition("SelectionZone", -1);
  EXPECT_NEAR(middle.x, kBin.x, 1e-6f);
  EXPECT_NEAR(middle.y, kBin.y, 1e-6f);
  // Only the zone's name with -1 yields the middle. The zone lies at x = 1, so an x of 0 cannot be
  // mistaken for it.
  EXPECT_EQ(bin->GetPartPosition("SelectionZone", 1).x, 0.0f);
  EXPECT_EQ(bin->GetPartPosition("Output", -1).x, 0.0f);

  bin->UnbindLayout();
  EXPECT_EQ(bin->m_pLidObject, nullptr);
}

TEST_F(TrashBins, TheCostIsTakenFromTipsFirstAndNoCounterGoesBelowZero)
{
  struct Case {
    int tips, coins;
    int tipsAfter, coinsAfter, totalAfter;
  };
  // The item costs 5.
  const Case cases[] = {{3, 10, 0, 8, 8}, {7, 10, 2, 10, 12}, {1, 2, 0, 0, 0}, {0, 5, 0, 0, 0}};
  // With 3 tips and 10 coins, the tips give 3 and the coins the other 2, leaving 0 and 8. With 1
  // and 2 only 3 can be taken; the missing 2 are dropped and do not turn into a debt.
  for (const Case& c : cases) {
    Earn(c.tips, c.coins);
    Hold({bun, meat});
    // Cleared for each case, so the count below belongs to one discard alone.
    posted.ids.clear();
    bin->DiscardItem(*node, kBin, true, true);
    EXPECT_EQ(level().tips, c.tipsAfter) << c.tips << " " << c.coins;
    EXPECT_EQ(level().coins, c.coinsAfter) << c.tips << " " << c.coins;
    EXPECT_EQ(level().total, c.totalAfter) << c.tips << " " << c.coins;
    EXPECT_EQ(posted.Count(kLostCoins), 1);
    EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_TRASHED);
  }
  // One sound for each of the four cases, with both flags true; the next test passes both as false
  // and hears none.
  EXPECT_EQ(Plays(*bin, APPARATUS_SOUND_FINISHED), 4);
}

TEST_F(TrashBins, AnItemWithoutDiscardCostShowsMinusZeroAndCostsNothing)
{
  Earn(2, 3);
  Hold({Ingredient("Salt")}); // no upgrade record at all
  bin->DiscardItem(*node, kBin, false, false);
  // The text rises even though nothing is charged, so the player still sees an answer to the
  // throw.
  EXPECT_EQ(bin->m_aTexts[0].text, "-0");
  EXPECT_TRUE(bin->m_aTexts[0].active);
  EXPECT_EQ(level().total, 5);
  EXPECT_EQ(level().tips, 2);
  EXPECT_EQ(Plays(*bin, APPARATUS_SOUND_FINISHED), 0);
}

TEST_F(TrashBins, OnlyADiscardBeforeAnyCoinCompletesTheAchievementAndEveryOneIsCountedAndPosted)
{
  Earn(0, 0);
  bin->DiscardItem(*node, kBin, true, true);
  EXPECT_EQ(achievements->completed, std::vector<int>{61});
  // With a coin earned, the next discard leaves the list of completions as it was, while the list
  // of events still grows by one.
  Earn(0, 1);
  Hold({meat});
  bin->DiscardItem(*node, kBin, true, true);
  EXPECT_EQ(achievements->completed, std::vector<int>{61});
  EXPECT_EQ(achievements->events, (std::vector<int>{6, 6}));
  // The event names where the item came from, not the bin.
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kItemRecycled, "Grill", "Bun", 2}, {kItemRecycled, "Grill", "Meat", 2}}));
  // An item without an output part is posted under "NoOutput"; the apparatus and the place still
  // come from the node.
  Hold({});
  bin->DiscardItem(*node, kBin, true, true);
  EXPECT_EQ(events.sent.back(), (SentEvent{kItemRecycled, "Grill", "NoOutput", 2}));
}

TEST_F(TrashBins, TextsRiseForAboutHalfASecondAndAFourthQuickDiscardReusesTheFirst)
{
  Earn(0, 100);
  // Never further left than 0.075 from the left screen edge.
  bin->DiscardItem(*node, {-50.0f, 0.2f}, false, false);
  // A reference to the slot and not a copy, so it also shows what the fourth discard writes there.
  const SFloatingText& first = bin->m_aTexts[0];
  // Positions are stored relative to the text object, hence the subtraction. The left screen edge
  // lies at minus the aspect.
  EXPECT_FLOAT_EQ(first.position.x, 0.075f - Ulmara::EngineBridge::GetScreenAspect() - text->GetPosition().x);
  EXPECT_FLOAT_EQ(first.speed, 0.8f);
  Run(0.1f);
  EXPECT_GT(first.position.y, 0.2f);
  // Fills slots 1 and 2 while slot 0 is still rising, so the fourth discard finds none free and
  // takes slot 0 again.
  for (int i = 1; i < 3; ++i) {
    Hold({meat});
    bin->DiscardItem(*node, kBin, false, false);
  }
  EXPECT_EQ(bin->m_aTexts[2].text, "-3");
  Hold({bun});
  bin->DiscardItem(*node, kBin, false, false);
  EXPECT_EQ(first.text, "-2");
  EXPECT_FLOAT_EQ(first.position.y, kBin.y - text->GetPosition().y) << "started over";

  // 0.8 / 1.5 s after its start a text is gone.
  Run(0.5f);
  // 0.8 / 1.5 is about 0.533 s, so after 0.5 s the texts are still there and after 0.6 s they are
  // gone. All three were started after the first Run, slot 0 by its reuse, so they end together.
  EXPECT_TRUE(bin->m_aTexts[1].active);
  Run(0.1f);
  for (const SFloatingText& floating : bin->m_aTexts)
    EXPECT_FALSE(floating.active || floating.visible);
}

TEST_F(TrashBins, TheLidOpensUnderADraggedItemStaysOpenAndShutsWhenThePointerLeaves)
{
  bin->OnPointerMove(OverBin(), node.get());
  EXPECT_EQ(bin->m_eState, CTrashBin::LID_OPEN);
  EXPECT_EQ(Plays(*bin, APPARATUS_SOUND_OBJ_DRAGED), 1);
  // Run passes a pointer far off the bin, yet the lid stays open: Update does not judge the
  // pointer, OnPointerMove does.
  Run(2.0f);
  EXPECT_TRUE(Lid().paused);
  // The last of the four frames starts at 3 * 0.25 = 0.75, and the lid is stopped there instead of
  // running on to 1.
  EXPECT_FLOAT_EQ(Lid().position, 0.75f) << "held on its last frame";
  EXPECT_EQ(Lid().GetFrameIndex(), kLidFrames - 1);

  bin->OnPointerMove(OverBin(), node.get());
  EXPECT_EQ(Plays(*bin, APPARATUS_SOUND_OBJ_DRAGED), 1) << "already open";
  bin->OnPointerMove({0.0f, 0.0f}, node.get());
  EXPECT_EQ(bin->m_eState, CTrashBin::LID_CLOSED);
  // One second is more than the 0.75 the lid needs to run back to its first frame.
  Run(1.0f);
  EXPECT_TRUE(Lid().paused);
  EXPECT_EQ(Lid().position, 0.0f);
}

TEST_F(TrashBins, AnItemFlyingHomeOrNoItemOverTheBinLeavesTheLidShut)
{
  node->GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
  // With the grab offset the item would lie at x = 1.1, inside the zone, so it is the returning
  // state that keeps the lid shut.
  bin->OnPointerMove(kBin, node.get());
  EXPECT_EQ(bin->m_eState, CTrashBin::LID_CLOSED);
  bin->OnPointerMove(kBin, nullptr);
  EXPECT_EQ(bin->m_eState, CTrashBin::LID_CLOSED);
  // A disabled bin ignores even a dragged item.
  node->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
  bin->SetEnabled(false, 0);
  bin->OnPointerMove(OverBin(), node.get());
  EXPECT_EQ(bin->m_eState, CTrashBin::LID_CLOSED);
  EXPECT_EQ(Plays(*bin, APPARATUS_SOUND_OBJ_DRAGED), 0);
}

TEST_F(TrashBins, DisablingOrANewLevelShutsAnOpenLid)
{
  bin->OnPointerMove(OverBin(), node.get());
  Run(2.0f);
  bin->SetEnabled(false, 0);
  EXPECT_EQ(bin->m_eState, CTrashBin::LID_CLOSED);
  // Disabling lets the lid run back visibly: the state is shut at once, while the animation still
  // has its way to go.
  EXPECT_TRUE(Lid().backward);
  EXPECT_FALSE(Lid().paused);

  bin->SetEnabled(true, 0);
  bin->OnPointerMove(OverBin(), node.get());
  // Gives ResetForLevel a rising text to clear along with the open lid.
  bin->DiscardItem(*node, kBin, false, false);
  bin->ResetForLevel();
  EXPECT_EQ(bin->m_eState, CTrashBin::LID_CLOSED);
  // Unlike disabling, a new level puts the lid on its first frame at once, with no run back.
  EXPECT_EQ(Lid().position, 0.0f);
  EXPECT_TRUE(Lid().paused);
  EXPECT_FALSE(Lid().playing);
  EXPECT_FALSE(bin->m_aTexts[0].active);
  EXPECT_FLOAT_EQ(bin->m_aTexts[0].speed, 0.8f);
}

TEST_F(TrashBins, AReleaseWithTheGrabbedItemOnTheBinThrowsItAwayAndFlapsTheLid)
{
  Earn(0, 10);
  node->GetItemData().m_eNodeState = ITEM_NODE_IDLE;
  EXPECT_FALSE(bin->OnPointerUp(OverBin(), node.get())) << "not dragged";
  node->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
  // The pointer at x = 1.15 is itself inside the zone, but the item hangs 0.1 further right at
  // 1.25, past the edge at 1.2. The item's position decides, not the pointer's.
  EXPECT_FALSE(bin->OnPointerUp({kBin.x + 0.15f, kBin.y}, node.get())) << "the item lies beside the bin";
  EXPECT_FALSE(bin->OnPointerUp(OverBin(), nullptr));
  bin->SetEnabled(false, 0);
  EXPECT_FALSE(bin->OnPointerUp(OverBin(), node.get()));
  bin->SetEnabled(true, 0);

  ASSERT_TRUE(bin->OnPointerUp(OverBin(), node.get()));
  // The bun and the meat cost 2 + 3, taken from the 10 coins.
  EXPECT_EQ(level().total, 5);
  EXPECT_EQ(Plays(*bin, APPARATUS_SOUND_FINISHED), 1);
  // The shut lid flaps from the middle of the animation back to shut.
  EXPECT_TRUE(Lid().playing);
  EXPECT_TRUE(Lid().backward);
  EXPECT_FALSE(Lid().paused);
  Run(1.0f);
  EXPECT_TRUE(Lid().paused);
  EXPECT_EQ(Lid().position, 0.0f);

  // The node finishes the discard at its next update.
  node->Update({0.0f, 0.0f}, 0.0f);
  // Asserted because front on an empty vector is undefined.
  ASSERT_FALSE(grill->notes.empty());
  EXPECT_EQ(grill->notes.front(), "Used 2");
}

TEST_F(TrashBins, ALidStateOtherThanShutOrOpenIsFatal)
{
  bin->m_eState = 1;
  SR_EXPECT_FATAL(bin->OnPointerMove(OverBin(), node.get()), "Wrong TrashBin m_eState");
  // Unpaused, so that the update meets the wrong state with the lid in motion.
  lid->GetAnimation()->paused = false;
  SR_EXPECT_FATAL(bin->Update({0.0f, 0.0f}, 0.1f), "Wrong TrashBin m_eState");
}

} // namespace
