/*
 * Drives the grinder appliance through OnPointerUp, OnPointerMove, OnTap and Update, and checks
 * what reaches its place nodes. Beans dropped on a hopper fill it, a cup dropped on an input is
 * scooped and ground, and a tap on an output hands the finished cup to the one drag node that both
 * places share. SetUp prepares the ingredients, the bean heap and the scoop; a test then calls
 * Make before it touches the grinder, as that pointer is null until then.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location33/ovLoc33Grinder.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Nodes/ovLoc33GrinderNode.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The coffee shop's grinder with two places a unit apart whose cups the
// scoop chooses: a hopper holds three portions, a cup is ground in 1 s after
// a scoop of 0.5 s. A heap supplies the beans.
class Loc33Grinders : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 33;
    beans = LevelledIngredient("Beans", 1, 0);
    sugar = LevelledIngredient("Sugar", 1, 1);
    cupItem = LevelledIngredient("Cup", 1, 2);
    Dish("Ground", {beans});
    heap = Add(new CGenericApparatus("BeanHeap", "", 1, game.get(), &dispatcher));
    // The same ingredient is the grinder's BaseIngredient, and the automatic mode test expects to
    // find this heap among the feeding heaps.
    heap->m_pcBaseIngredient = beans;
    heapPortion = new CItemNode("Portion", heap, false);
    heapPortion->m_bShown = true;
    heap->m_lItemNodes.push_back(heapPortion);
    // The scoop has to exist before Make, where the grinder gets its helper by name; a name that
    // matches no appliance leaves it without one.
    Tools::ApparatusXml machine{{{"Name", "Scoop"}}};
    Levels(machine, 1, {{"PlaceCount", "1"}, {"CookingTime", "1"}});
    Create<CAutoCooker>("Loc33Scoop", machine);
    scoopResource = LoadSpineResource(TestDir(), "Scoop", {{"Scoop", 0.5f}});
    workResource = LoadSpineResource(TestDir(), "Work", {{"Work", 1.0f}, {"Idle", 1.0f}});
  }

  // Builds a grinder and binds its two places. A test that calls this twice passes another name
  // each time, and the grinder member then points to the newest.
  void Make(const char* helper = "Scoop", bool reverse = false, const char* name = "Grinder")
  {
    Tools::ApparatusXml xml{{{"Name", name}, {"BaseIngredient", "Beans"}}, {{"Dish", "Ground"}}};
    if (helper)
      xml.attributes.push_back({"HelperApparatus", helper});
    if (reverse)
      xml.attributes.push_back({"ReverseOutputTake", "true"});
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "1"}, {"OutputCount", "3"}});
    grinder = Create<CLoc33Grinder>("Loc33Grinder", xml);
    GiveSound(*grinder, APPARATUS_SOUND_OBJ_DROPED);
    GiveSound(*grinder, APPARATUS_SOUND_OBJ_PICKED_UP);
    for (int place = 1; place <= 2; ++place)
      BindPlace(place, {float(place - 1), 0.0f});
    // Bound without a PlaceNR, since the one drag picture serves cups from both places.
    dragPicture = Sprite({{"ApparatusPart", "DragableItem"}, {"TargetApparatus", "Scoop"}},
                         {{"IngredientTypeID", 0}});
    grinder->BindLayoutObject(dragPicture, nullptr);
    grinder->ResetAll();
  }
  void BindPlace(int place, Vector2 at)
  {
    // The place number goes on before the binding, as that number tells the grinder which node
    // gets the object.
    auto bind = [this, place](L::IObject* object) {
      AddInt(*object, "PlaceNR", place);
      grinder->BindLayoutObject(object, nullptr);
    };
    // Offsets from the place's own position: place 2 at x 1 has its hopper at (1, 0.5) and its
    // output at (1, -0.5).
    const std::pair<const char*, float> zones[] = {{"SelectionZone", 0.5f}, {"Input", 0.0f}, {"Output", -0.5f}};
    for (const auto& [part, dy] : zones) {
      auto* zone = Object<L::CDummyObject>({{"ApparatusPart", part}}, {{"ApparatusUpgrade", 0}}, {at.x, at.y + dy},
                                           {0.2f, 0.2f});
      zone->SetSizeRectangle();
      bind(zone);
    }
    for (const char* part : {"Top", "Bottom"})
      bind(Sprite({{"IngredientPart", part}}, {{"ApparatusUpgrade", 0}}));
    for (int portions = 1; portions <= 3; ++portions)
      bind(Sprite({}, {{"IngredientTypeID", portions}, {"ApparatusUpgrade", 0}}));
    bind(Sprite({{"ApparatusPart", "Output"}, {"TargetApparatus", "Scoop"}},
                {{"IngredientTypeID", 0}, {"ApparatusUpgrade", 0}}, {at.x, at.y - 0.5f}));
    auto* scoop = MakeSpineObject(scoopResource);
    objects.emplace_back(scoop);
    AddText(*scoop, "TargetApparatus", "Scoop");
    AddInt(*scoop, "ApparatusUpgrade", 0);
    bind(scoop);
    auto* work = MakeSpineObject(workResource);
    objects.emplace_back(work);
    work->m_pAnimationName->SetValue("Work");
    AddText(*work, "ApparatusState", "Active");
    AddInt(*work, "ApparatusUpgrade", 0);
    bind(work);
  }

  static Vector2 Hopper(int place) { return {float(place - 1) + 0.03f, 0.51f}; }
  static Vector2 Input(int place) { return {float(place - 1) + 0.03f, 0.01f}; }
  static Vector2 Output(int place) { return {float(place - 1) + 0.03f, -0.49f}; }
  CLoc33GrinderNode* Place(int place) const { return grinder->FindGrinderNode(place); }

  // A cup for the scoop, whose level chooses the cups, carried from another appliance.
  CItemNode* Cup()
  {
    // The heap carries cups and beans alike. The second visual, a picture whose TargetApparatus is
    // the scoop, marks the item as a cup.
    CItemNode* cup = Carried(heap, cupItem);
    cup->GetItemData().m_pSecondVisual = cupPicture;
    return cup;
  }
  CItemNode* Beans(CIngredient* what = nullptr)
  {
    CItemNode* portion = Carried(heap, what ? what : beans);
    portion->GetItemData().m_pSecondVisual = nullptr;
    return portion;
  }
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.25f)
      grinder->Update({0.0f, 0.0f}, 0.25f);
  }
  // Grinds a cup on the place and takes it out; it is used at once.
  bool Serve(int place)
  {
    if (!grinder->OnPointerUp(Input(place), Cup()))
      return false;
    // Covers 0.5 s of scoop and 1 s of work, with one step of 0.25 s to spare.
    Run(1.75f);
    IItemNode* slot = nullptr;
    if (grinder->OnTap(Output(place), &slot) != CApparatus::kTapDragStarted)
      return false;
    // Stands in for whoever takes the cup: once the drag node is marked used, a short update lets
    // the grinder free it for the next cup.
    slot->GetItemData().m_eNodeState = ITEM_NODE_USED;
    grinder->Update({0.0f, 0.0f}, 0.01f);
    return true;
  }
  bool LidOpen(int place) const
  {
    for (L::IObject* lid : Place(place)->m_lLidSprites)
      if (std::string(GetPropertyIngredientPart(lid)) == "Top")
        return lid->IsVisible();
    return false;
  }

  CIngredient* beans = nullptr;
  CIngredient* sugar = nullptr;
  CIngredient* cupItem = nullptr;
  CGenericApparatus* heap = nullptr;
  CItemNode* heapPortion = nullptr;
  CLoc33Grinder* grinder = nullptr;
  L::IObject* dragPicture = nullptr;
  L::IObject* cupPicture = Sprite({{"TargetApparatus", "Scoop"}}, {});
  Ulmara::CResourceBase* scoopResource = nullptr;
  Ulmara::CResourceBase* workResource = nullptr;
};

TEST_F(Loc33Grinders, TheFactoryMakesTheGrinderWithItsHelper)
{
  Make();
  EXPECT_EQ(grinder->m_iKind, 5);
  EXPECT_EQ(grinder->m_szHelperApparatus, "Scoop");
  ASSERT_NE(grinder->m_pHelperApparatus, nullptr);
  EXPECT_STREQ(grinder->m_pHelperApparatus->GetName(), "Scoop");
  ASSERT_EQ(grinder->m_lGrinderNodes.size(), 2u);
  EXPECT_EQ(grinder->m_pcDragNode, grinder->m_pGrinderDragNode);
  // The second argument is the level, counted from 0. The grinder has one level, so 5 is out of
  // range and gives 0.
  EXPECT_EQ(grinder->GetLevelValue(0, 0), 2);
  EXPECT_EQ(grinder->GetLevelValue(1, 0), 1);
  EXPECT_EQ(grinder->GetLevelValue(0, 5), 0) << "no such level";
  EXPECT_EQ(grinder->GetPartPosition("HeapItem", 2).x, 1.0f);
  EXPECT_EQ(grinder->GetPartPosition("Output", 3).y, 0.0f) << "no such place";
}

TEST_F(Loc33Grinders, OneBeanDropServesThreeCupsAndTheFourthWaits)
{
  Make();
  ASSERT_TRUE(grinder->OnPointerUp(Input(1), Cup())) << "a cup goes in before any beans";
  // It waits on an empty hopper: its scoop ends, no work starts.
  Run(1.0f);
  // The 0.5 s scoop is over by now, yet with no portion to grind the cup stays in its first stage.
  EXPECT_EQ(Place(1)->GetItemData().m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_EQ(Place(1)->GetItemData().m_iCookStage, 0);
  events.sent.clear();
  ASSERT_TRUE(grinder->OnPointerUp(Hopper(1), Beans()));
  EXPECT_EQ(Place(1)->GetLoadedCount(), 3);
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_TRUE(carried->m_bTakeable) << "the beans are taken out of the heap's hand";
  EXPECT_EQ(Plays(*grinder, APPARATUS_SOUND_OBJ_DROPED), 1);
  ASSERT_FALSE(events.sent.empty());
  EXPECT_EQ(events.sent.front(), (SentEvent{int(EUserEventType::CombinedIngredient), "Grinder", "Beans", 1}));
  // Enough for 1 s of work but not for another 0.5 s scoop before it, so the waiting cup is ground
  // without being scooped again.
  Run(1.25f);
  EXPECT_EQ(Place(1)->GetItemData().m_iCookStage, 2) << "the waiting cup is ground";
  IItemNode* slot = nullptr;
  ASSERT_EQ(grinder->OnTap(Output(1), &slot), CApparatus::kTapDragStarted);
  slot->GetItemData().m_eNodeState = ITEM_NODE_USED;
  grinder->Update({0.0f, 0.0f}, 0.01f);
  EXPECT_TRUE(Serve(1));
  EXPECT_TRUE(Serve(1));
  EXPECT_EQ(Place(1)->GetLoadedCount(), 0);
  ASSERT_TRUE(grinder->OnPointerUp(Input(1), Cup())) << "a fourth cup goes in";
  // Longer than the 1.5 s a cup needs, so time is not what holds the fourth one back.
  Run(2.0f);
  EXPECT_EQ(Place(1)->GetItemData().m_iCookStage, 0) << "and waits for beans";
  EXPECT_FALSE(Place(1)->HasOutputAt(Output(1)));
}

TEST_F(Loc33Grinders, ACupIsTakenOutIntoTheDragNodeWithItsDragPicture)
{
  Make();
  ASSERT_TRUE(grinder->OnPointerUp(Hopper(2), Beans()));
  ASSERT_TRUE(grinder->OnPointerUp(Input(2), Cup()));
  EXPECT_EQ(events.sent.back().id, int(EUserEventType::Placed));
  EXPECT_FALSE(grinder->OnPointerUp(Input(2), Cup())) << "the place is busy";
  Run(1.75f);
  EXPECT_EQ(grinder->OnTap(Output(1), nullptr), CApparatus::kTapNotHandled) << "place 1 holds nothing";
  IItemNode* slot = nullptr;
  ASSERT_EQ(grinder->OnTap(Output(2), &slot), CApparatus::kTapDragStarted);
  ASSERT_EQ(slot, grinder->m_pGrinderDragNode);
  EXPECT_EQ(slot->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  EXPECT_EQ(slot->GetPlaceNumber(), 2);
  EXPECT_EQ(slot->GetItemData().m_pSecondVisual, dragPicture);
  EXPECT_TRUE(dragPicture->IsVisible());
  EXPECT_TRUE(Place(2)->m_bTakeable);
  EXPECT_EQ(Plays(*grinder, APPARATUS_SOUND_OBJ_PICKED_UP), 1);
  // Place 1 is free, so the refusal comes from the cup being held in the grinder's own drag node.
  EXPECT_FALSE(grinder->OnPointerUp(Input(1), slot)) << "its own cup never goes back in";
}

TEST_F(Loc33Grinders, BeansOpenTheLidAndDropOnlyWhileTheHopperHasRoom)
{
  Make();
  struct Case {
    const char* what;
    int loaded;
    bool sugar;
    Vector2 at;
    bool opens;
    bool drops;
  };
  const Case cases[] = {
      {"empty hopper", 0, false, Hopper(1), true, true},
      {"hopper with room", 2, false, Hopper(1), true, true},
      {"full hopper", 3, false, Hopper(1), false, false},
      {"not the base ingredient", 0, true, Hopper(1), false, false},
      {"outside the hopper", 0, false, Input(1), false, false},
  };
  for (const Case& c : cases) {
    Place(1)->SetLoadedCount(c.loaded);
    // Each case starts from a closed lid and no recorded sounds, whatever the case before it left
    // behind.
    Place(1)->CloseLid(true);
    gameSounds->played.clear();
    // The move answers false even when it opens the lid; the lid pictures tell the cases apart.
    EXPECT_FALSE(grinder->OnPointerMove(c.at, Beans(c.sugar ? sugar : nullptr))) << c.what;
    EXPECT_EQ(LidOpen(1), c.opens) << c.what;
    EXPECT_FALSE(LidOpen(2)) << c.what;
    EXPECT_EQ(grinder->OnPointerUp(c.at, Beans(c.sugar ? sugar : nullptr)), c.drops) << c.what;
    // A drop fills the hopper to 3 whatever it held, so 2 becomes 3 and not 5; a refused one
    // leaves the count alone.
    EXPECT_EQ(Place(1)->GetLoadedCount(), c.drops ? 3 : c.loaded) << c.what;
    EXPECT_FALSE(LidOpen(1)) << "closed after the drop: " << c.what;
    EXPECT_EQ(Plays(*grinder, APPARATUS_SOUND_OBJ_DROPED), c.drops ? 1 : 0) << c.what;
  }
}

TEST_F(Loc33Grinders, ALevelRestartEmptiesEveryHopper)
{
  Make();
  for (int place = 1; place <= 2; ++place)
    ASSERT_TRUE(grinder->OnPointerUp(Hopper(place), Beans()));
  grinder->ResetAll();
  for (int place = 1; place <= 2; ++place)
    EXPECT_EQ(Place(place)->GetLoadedCount(), 0) << place;
}

TEST_F(Loc33Grinders, WithReverseOutputTakeTheHigherOfTwoOverlappingCupsIsTaken)
{
  for (bool reverse : {false, true}) {
    Make("Scoop", reverse, reverse ? "Reversed" : "Grinder");
    // Place 2's zones lie over place 1's.
    for (CLoc33GrinderNode* node : grinder->m_lGrinderNodes) {
      node->SetLoadedCount(1);
      // A visible spine followed by StartWork begins the work without a cup drop or a scoop, so
      // 1.25 s is enough.
      node->m_pGrindingSpine->SetVisible(true);
      node->StartWork();
    }
    Run(1.25f);
    // Both places now share one output zone, so the tap hits two finished cups at once. The lower
    // place number wins, unless ReverseOutputTake turns the order round.
    Place(2)->m_pOutputZone = Place(1)->m_pOutputZone;
    IItemNode* slot = nullptr;
    ASSERT_EQ(grinder->OnTap(Output(1), &slot), CApparatus::kTapDragStarted);
    EXPECT_EQ(slot->GetPlaceNumber(), reverse ? 2 : 1) << reverse;
  }
}

TEST_F(Loc33Grinders, ABodyTapStartsCookingOnlyWhenIdle)
{
  Make();
  // The body lies well above the places, whose highest zones are centred at y 0.5, so the tap
  // reaches no place.
  grinder->SetSelectionRect(Zone({0.5f, 2.0f}, {1.0f, 1.0f}));
  EXPECT_EQ(grinder->OnTap({0.5f, 2.0f}, nullptr), CApparatus::kTapUsed);
  EXPECT_EQ(grinder->m_eCookState, CBatchApparatus::COOK_COOKING);
  EXPECT_EQ(tasks->used, std::vector<std::string>{"Grinder"});
  EXPECT_EQ(grinder->OnTap({0.5f, 2.0f}, nullptr), CApparatus::kTapNotHandled) << "already cooking";
  EXPECT_EQ(grinder->OnTap({5.0f, 5.0f}, nullptr), CApparatus::kTapNotHandled);
}

TEST_F(Loc33Grinders, AutomaticModeIdlesTheFeedingHeapsUntilTheNextRefreshWithoutIt)
{
  Make();
  grinder->AttachAutomaticPart("AutoGrinder", "AUTO_GRINDER");
  struct Step {
    bool automatic;
    bool heapWorks;
  };
  // The order matters: the heap has to be idled first for the second step to show that a refresh
  // brings it back.
  for (const Step& s : {Step{true, false}, Step{false, true}}) {
    grinder->GetAutomaticPart()->Set(SAutomaticPart::kAutomaticMode, s.automatic);
    grinder->ResetForLevel();
    // Still a single entry on the second pass, so the reset builds the list anew and does not
    // append to it.
    EXPECT_EQ(grinder->m_vecFeedingHeaps, std::vector<CApparatus*>{heap});
    grinder->RefreshPresentation();
    EXPECT_EQ(heap->m_bEnabled, s.heapWorks) << s.automatic;
    EXPECT_EQ(heapPortion->m_bShown, s.heapWorks) << s.automatic;
  }
  // The loop left the heap working, so it is this check alone that idles it.
  grinder->GetAutomaticPart()->Set(SAutomaticPart::kAutomaticMode, true);
  grinder->RefreshBreakdownEligibility();
  EXPECT_FALSE(heap->m_bEnabled) << "a breakdown check idles them too";
}

// Without a helper nothing counts as a cup; the grinder says so once.
TEST_F(Loc33Grinders, WithoutAHelperNoItemIsACup)
{
  // The cast gives both list entries the same type; a bare nullptr beside a string would not let
  // the compiler deduce one.
  for (const char* helper : {static_cast<const char*>(nullptr), "Nowhere"}) {
    LogLines().clear();
    // The sink listens only while Make runs, so the count covers the messages from building and
    // binding the grinder.
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
    Make(helper, false, helper ? "Lost" : "Unhelped");
    Platform::System::SetLogSink(nullptr);
    EXPECT_EQ(grinder->m_pHelperApparatus, nullptr);
    EXPECT_EQ(std::count_if(LogLines().begin(), LogLines().end(),
                            [](const std::string& line) { return line.find("no helper appliance") != std::string::npos; }),
              1)
        << (helper ? helper : "none");
    // Beans need no helper. The hopper is full and the place free, so the missing helper is what
    // turns the cup away.
    ASSERT_TRUE(grinder->OnPointerUp(Hopper(1), Beans()));
    EXPECT_FALSE(grinder->OnPointerUp(Input(1), Cup())) << (helper ? helper : "none");
  }
}

} // namespace
