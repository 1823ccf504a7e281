/*
 * Steps single place nodes by hand and checks how their timers carry items from one cook stage to
 * the next, with stage 2 for a finished item and 3 for a burned or spoiled one. Each test parses a
 * small owner, hangs a node on it in a chosen state and stage, and reads the stage, pictures,
 * events or save statistics after Update. Owners are created before their nodes and so are
 * destroyed after them, which matters because a node is built on its owner's address.
 */
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovLoc36DispenserNode.h"
#include "Src/Nodes/ovLoc36ItemNodes.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/Loc7Support.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Notes the state of the node that carried an item when the spawner hears
// that the item was used.
class WatchingSpawner : public NotingApparatus {
public:
  using NotingApparatus::NotingApparatus;
  // Writes down the node's state and active flag at the very moment of the call, which makes the
  // order of reset and notification visible afterwards.
  void OnItemUsed(int place) override
  {
    notes.push_back("Used " + std::to_string(place) + " state " + std::to_string(watched->GetItemData().m_eNodeState) +
                    (watched->m_bActive ? " active" : " reset"));
  }
  // Borrowed from the running test, which must set it before the node's Update because OnItemUsed
  // reads through it.
  CItemNode* watched = nullptr;
};

// Restaurant 36 appliances of one level: cooking 2 s, burning 3 s, one
// place; the drinks' "Fill" lasts 1 s.
class Loc36Nodes : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    game->m_iCurrentLocation = 36;
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    spine = LoadSpineResource(TestDir(), "Drink36", {SpineClip("Fill", 1.0f), SpineClip("Working", 1.0f)});
    juice = LevelledIngredient("Juice", 2, 0);
  }
  template <class T>
  std::unique_ptr<T> Owner(int kind, const char* burnTime = "3")
  {
    Tools::ApparatusXml xml{{{"Name", "Machine"}}};
    Levels(xml, 1, {{"PlaceCount", "1"}, {"CookingTime", "2"}, {"BurnTime", burnTime}});
    auto owner = Parse<T>(xml, kind);
    // The XML names no base ingredient, so juice is set by hand before the level is applied.
    owner->m_pcBaseIngredient = juice;
    owner->SetUpgradeLevel(0, true);
    return owner;
  }
  // Builds a node beside the owner's own ones and puts it straight into the wanted state and
  // stage, so a test can begin halfway through a process. Passing place 2 gives a node on a place
  // that the level, with its PlaceCount of 1, does not have.
  template <class N>
  std::unique_ptr<N> Node(CApparatus& owner, int state, int stage, int place = 1)
  {
    auto node = std::make_unique<N>("Place_1", &owner, false);
    node->m_iPlace = place;
    node->m_bShown = node->m_bActive = true;
    node->GetItemData().m_eNodeState = state;
    node->GetItemData().m_iCookStage = stage;
    return node;
  }
  L::CSpineAnimObject* Spine(std::vector<std::pair<const char*, const char*>> texts,
                             std::vector<std::pair<const char*, int>> ints)
  {
    auto* object = Object<L::CSpineAnimObject>(std::move(texts), std::move(ints));
    object->m_pAsset->SetValue(spine);
    object->Update();
    return object;
  }
  // The record the item state made for a picture given to it.
  static SItemObject& Picture(CItemData& item, L::IObject* object)
  {
    // Relies on ShowObject adding its record at the end of the list. The reference is good only
    // while the item keeps that record.
    item.ShowObject(object);
    return *item.m_objects.back();
  }
  SLocationSave& Save() { return *game->GetCurrentLocationSave(); }

  static constexpr Vector2 kNowhere{0.0f, 0.0f};
  Ulmara::CResourceBase* spine = nullptr;
  CIngredient* juice = nullptr;
};

TEST_F(Loc36Nodes, ACookedItemWaitsWhileTheMachineRunsAutomaticallyAndBurnsOnScheduleOnceItStops)
{
  auto cooker = Owner<NotingApparatus>(int(EApparatusKind::Cooker));
  cooker->AttachAutomaticPart("AutoCooker", "");
  cooker->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
  auto node = Node<CLoc36ItemNode>(*cooker, ITEM_NODE_WORKING, 2);
  // Halfway to the burn time of 3 s. The 20 frames below add up to 10 s, far more than the missing
  // 1.5 s, so an unchanged timer proves that automatic mode holds it.
  node->m_fWorkTimer = 1.5f;
  for (int frame = 0; frame < 20; ++frame)
    node->Update(kNowhere, 0.5f);
  EXPECT_EQ(node->GetItemData().m_iCookStage, 2);
  EXPECT_EQ(node->m_fWorkTimer, 1.5f);

  cooker->GetAutomaticPart()->flags &= ~SAutomaticPart::kAutomaticMode;
  // The timer goes on from 1.5 instead of starting again: 2.0 and 2.5 after these two frames, then
  // 3.0 on the next, where reaching the burn time is enough to burn the item.
  for (int frame = 0; frame < 2; ++frame)
    node->Update(kNowhere, 0.5f);
  EXPECT_EQ(node->GetItemData().m_iCookStage, 2);
  node->Update(kNowhere, 0.5f);
  EXPECT_EQ(node->GetItemData().m_iCookStage, 3) << "burned 3 s after it was cooked";
  EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_EQ(events.Ids(), std::vector<int>{int(EUserEventType::Burned)});
}

TEST_F(Loc36Nodes, TheAutomaticPictureCountsItsTimeOnlyWhenShownOnAnExistingPlace)
{
  struct Case {
    bool automatic;
    int place;
    float counted;
  };
  // Four frames of 0.5 s give the 2.0 of the first case. On place 2 the picture is still shown but
  // its time is not counted, and outside automatic mode it is neither shown nor counted.
  const Case cases[] = {{true, 1, 2.0f}, {true, 2, 0.0f}, {false, 1, 0.0f}};
  for (const Case& c : cases) {
    auto cooker = Owner<NotingApparatus>(int(EApparatusKind::Cooker));
    cooker->AttachAutomaticPart("AutoCooker", "");
    if (c.automatic)
      cooker->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
    auto node = Node<CLoc36ItemNode>(*cooker, ITEM_NODE_IDLE, 0, c.place);
    L::CSpineAnimObject* machine = Spine({{"AnimationName", "Working"}}, {});
    AddBool(*machine, "ApparatusAutomatic", true);
    SItemObject& record = Picture(node->GetItemData(), machine);
    node->RefreshAutomaticPicture();
    EXPECT_EQ(record.visible, c.automatic);
    EXPECT_EQ(node->m_pSpinePicture, c.automatic ? machine : nullptr);
    // The item's output object follows the node's spine picture, also when that is null.
    EXPECT_EQ(node->GetItemData().m_pOutputObject, node->m_pSpinePicture);
    // The cases share one save, so the total of the case before has to be cleared.
    Save().levelStatistic = 0.0f;
    for (int frame = 0; frame < 4; ++frame)
      node->Update(kNowhere, 0.5f);
    EXPECT_FLOAT_EQ(Save().levelStatistic, c.counted) << c.automatic << " " << c.place;
  }
}

TEST_F(Loc36Nodes, ThePlaceNodeOfAUsedItemIsResetBeforeTheSpawnerRestartsThePlace)
{
  auto spawner = Owner<WatchingSpawner>(int(EApparatusKind::Spawner));
  for (int state : {ITEM_NODE_USED, ITEM_NODE_TRASHED}) {
    auto node = Node<CLoc36SpawnerNode>(*spawner, state, 2);
    spawner->watched = node.get();
    spawner->notes.clear();
    node->Update(kNowhere, 0.1f);
    // State 0 without the active flag means the node was reset before the call. In the reverse
    // order the note would end in "active", and the late reset would wipe whatever the spawner had
    // just started on the place.
    EXPECT_EQ(spawner->notes, std::vector<std::string>{"Used 1 state 0 reset"});
  }
}

TEST_F(Loc36Nodes, TheOutputPictureShowsEmptyWithTheIngredientsSkinOnAnExistingPlace)
{
  auto spawner = Owner<NotingApparatus>(int(EApparatusKind::Spawner));
  // The picture is found for both places but is made visible for place 1 alone, since the level
  // has one place. The record starts hidden, so a visible one can come only from the refresh.
  for (int place : {1, 2}) {
    auto node = Node<CLoc36SpawnerNode>(*spawner, ITEM_NODE_IDLE, 0, place);
    L::CSpineAnimObject* output = Spine({{"ApparatusPart", "Output"}}, {{"ApparatusUpgrade", 0}});
    SItemObject& record = Picture(node->GetItemData(), output);
    record.visible = false;
    node->RefreshOutputPicture();
    EXPECT_EQ(node->m_pSpinePicture, output);
    EXPECT_EQ(record.visible, place == 1);
  }
}

TEST_F(Loc36Nodes, StatesOutsideTheRulesStopTheProgram)
{
  auto cooker = Owner<NotingApparatus>(int(EApparatusKind::Cooker));
  auto spawner = Owner<NotingApparatus>(int(EApparatusKind::Spawner));
  // 7 is a state that neither node's Update accepts. Both node types have to stop with the same
  // message instead of passing over it.
  auto item = Node<CLoc36ItemNode>(*cooker, 7, 0);
  SR_EXPECT_FATAL(item->Update(kNowhere, 0.1f), "BAD EItemNodeState");
  auto place = Node<CLoc36SpawnerNode>(*spawner, 7, 0);
  SR_EXPECT_FATAL(place->Update(kNowhere, 0.1f), "BAD EItemNodeState");
}

// A waiting drink first shows that it is about to spoil, on the frame its
// timer reaches BurnTime, and spoils on the next; with BurnTime 0 it shows
// that at once and never spoils.
TEST_F(Loc36Nodes, AWaitingDrinkWarnsOnTheFrameItReachesBurnTimeAndSpoilsOnTheNext)
{
  struct Case {
    const char* burnTime;
    int warnFrame;
    int spoilFrame; // 0: never
  };
  // Frames last 1 s. With BurnTime 3 the timer stands at 3 on frame 3, which warns, and frame 4
  // spoils the drink. With BurnTime 0 frame 1 warns, and the stage is still 2 after frame 8.
  const Case cases[] = {{"3", 3, 4}, {"0", 1, 0}};
  for (const Case& c : cases) {
    auto dispenser = Owner<NotingApparatus>(int(EApparatusKind::Dispenser), c.burnTime);
    auto node = Node<CLoc36DispenserNode>(*dispenser, ITEM_NODE_WORKING, 2);
    SItemObject& warning = Picture(node->GetItemData(), Sprite({{"IngredientActivity", "StartsDisperse"}}, {}));
    warning.visible = false;
    Save().levelStatistic3 = 0.0f;
    for (int frame = 1; frame <= 8; ++frame) {
      node->Update(kNowhere, 1.0f);
      const bool spoiled = c.spoilFrame && frame >= c.spoilFrame;
      EXPECT_EQ(node->GetItemData().m_iCookStage, spoiled ? 3 : 2) << c.burnTime << " frame " << frame;
      // The flag stays set once the drink has spoiled, while the warning picture goes away on that
      // same frame. Neither can stand in for the other.
      EXPECT_EQ(node->m_bSpoilWarning, frame >= c.warnFrame) << c.burnTime << " frame " << frame;
      // A spoiled drink shows its burned pictures only.
      EXPECT_EQ(warning.visible, frame >= c.warnFrame && !spoiled) << c.burnTime << " frame " << frame;
    }
    // A spoiled drink counts once: frames 5 to 8 find it at stage 3 as well and add nothing.
    EXPECT_FLOAT_EQ(Save().levelStatistic3, c.spoilFrame ? 1.0f : 0.0f);
  }
}

TEST_F(Loc36Nodes, TheFinishingEffectsStartWhenFillHasEnded)
{
  auto dispenser = Owner<NotingApparatus>(int(EApparatusKind::Dispenser));
  auto node = Node<CLoc36DispenserNode>(*dispenser, ITEM_NODE_WORKING, 0);
  CItemData& item = node->GetItemData();
  L::CSpineAnimObject* fill = Spine({{"ApparatusState", "Active"}}, {});
  Picture(item, fill);
  auto* effect = Object<L::CEffectObject>({{"ApparatusState", "Finishing"}}, {{"ApparatusUpgrade", 0}});
  SItemObject& finishing = Picture(item, effect);
  // StartFill looks among the item's pictures for the one of the active state, so they have to be
  // given to the item before this call.
  node->StartFill();
  EXPECT_EQ(node->m_pFillObject, fill);
  EXPECT_FALSE(finishing.visible);
  // These frames reach 0.75 s of the 1 s clip and the next one 1.25 s. The cooking time of 2 s is
  // still ahead then, so the effects depend on the end of the clip and not on the drink being
  // done.
  for (int frame = 0; frame < 3; ++frame)
    node->Update(kNowhere, 0.25f);
  EXPECT_FALSE(finishing.visible) << "0.75 s of the fill";
  node->Update(kNowhere, 0.5f);
  EXPECT_TRUE(finishing.visible);
}

} // namespace
