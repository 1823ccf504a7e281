// The demo's gesture hints in the first level of the restaurants whose
// appliances want more than a tap or a drag (19, 24, 27, 29): each
// restaurant loaded from the content sources with the real tutorials
// manager running the content's tutorial script, its appliances worked
// through their own input entry points. The hint shows over its appliance
// as soon as the gesture works there, plays the gesture's own animation of
// the hint picture, and goes once the gesture is done, which completes the
// tutorial for good.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Script/ulResourceScript.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location24/ovLoc24Wok.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Tutorials/ovTutorialsManager.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;
using Ulmara::Vector2;

// The hints in the order the manager makes them.
constexpr size_t kGestureSwipe = 0, kGestureSwirl = 1;

// A restaurant of the demo with the real tutorials manager over the demo's
// tutorial configuration, scripts and hint layouts.
class DemoGestureHints : public DemoRestaurant {
protected:
  void SetUpDemo() override
  {
    // Over the resource manager the fixture made.
    module = std::make_unique<Ulmara::CScriptModule>();
    Ulmara::g_pScriptModule = module.get();
    Ulmara::FunctionMember<DemoGestureHints, void, const char*> onError(this, &DemoGestureHints::OnScriptError);
    module->GetManager().GetState().SetErrorHandler(&onError);
    module->GetManager().GetState().MakeCurrent();
    WriteXml("XmlFile:Configs.TutorialsID", "TutorialsID.xml", ReadDemo("Configs/TutorialsID.xml"));
    WriteXml("XmlFile:Configs.Tutorials", "Tutorials.xml", ReadDemo("Configs/Tutorials.xml"));
    for (const char* script : {"Welcome", "GestureHint", "FishWrapRoll", "WokStir", "PitaWrapRoll", "DoughRoll"})
      AddScript(script);
    manager->AddResourceList("Configs/Tutorials.res", nullptr);
  }
  void TearDown() override
  {
    DemoRestaurant::TearDown();
    Ulmara::g_pScriptModule = nullptr;
    module.reset();
  }
  SGameParts Parts() override
  {
    SGameParts parts = DemoRestaurant::Parts();
    parts.tutorials = [this](CGameData& central) -> ITutorialsManager* {
      return tutorials = new CTutorialsManager(&central);
    };
    return parts;
  }

  // The content's script as the group of tutorial scripts holds it.
  void AddScript(const std::string& script)
  {
    Ulmara::CResourceScript::CParams params;
    params.scriptManager = &module->GetManager();
    auto* resource = new Ulmara::CResourceScript("Scripts/Tutorials/" + script + ".lua", manager, params);
    manager->AddResource(("Scripts.Tutorials." + script).c_str(), resource);
    Ulmara::CResourceManager::Request(resource, false);
    resource->BeginLoad();
    resource->EndLoad();
  }
  void OnScriptError(const char* text) { scriptErrors.emplace_back(text); }

  // The level loaded as the level screen loads it, before its start.
  void Open(int restaurant)
  {
    // Laid out for the screen the plays use, where the hit areas are made.
    screenWidth = 1280;
    screenHeight = 720;
    Load(1, restaurant);
    ASSERT_TRUE(game->StartLevel(1));
    location->ResetForLevel();
  }
  // The level loaded and started.
  void Start(int restaurant)
  {
    Open(restaurant);
    dispatcher.Send(int(EUserEventType::StartLevel), nullptr);
  }

  // The hint shows the animation at the appliance's part, the only hint on
  // screen; its picture has that animation.
  void ExpectHintOn(size_t hint, const char* animation, CApparatus* appliance, const char* part, int place)
  {
    const STutorialHint& shown = tutorials->GetHint(hint);
    ASSERT_TRUE(shown.visible) << shown.name;
    EXPECT_FALSE(tutorials->GetHint(1 - hint).visible);
    EXPECT_TRUE(shown.node->IsDrawn());
    ASSERT_NE(shown.helpPart, nullptr);
    EXPECT_TRUE(shown.helpPart->IsVisible());
    // On the appliance, near the part it explains, which it may leave in
    // view beside its stroke.
    const Vector2 at = shown.node->m_position;
    const Vector2 on = appliance->GetPartPosition(part, place);
    ASSERT_TRUE(on.x != 0.0f || on.y != 0.0f) << appliance->GetName() << " has no " << part;
    EXPECT_LT(std::hypot(at.x - on.x, at.y - on.y), 0.2f) << "the hint stands off its part";
    // Beside the point, which may lie on its zone's diagonal.
    EXPECT_TRUE(appliance->HitTest({at.x + 0.02f, at.y + 0.02f})) << "the hint stands off " << appliance->GetName();
    Ulmara::CSpineAnimation* spine = SpineOf(shown.helpPart);
    ASSERT_NE(spine, nullptr);
    EXPECT_TRUE(spine->DoesAnimationExist(animation)) << animation;
    EXPECT_STREQ(spine->GetCurrentAnimationName(0), animation);
  }
  void ExpectNoHint()
  {
    EXPECT_FALSE(tutorials->GetHint(kGestureSwipe).visible);
    EXPECT_FALSE(tutorials->GetHint(kGestureSwirl).visible);
  }
  // The gesture done: the hint gone and the tutorial completed for good.
  void ExpectDone(const char* tutorial)
  {
    ExpectNoHint();
    EXPECT_EQ(tutorials->GetRunning(), nullptr);
    EXPECT_TRUE(tutorials->IsTutorialCompleted(tutorial));
    EXPECT_EQ(scriptErrors, std::vector<std::string>{});
  }
  void ExpectRunning(const char* tutorial)
  {
    ASSERT_NE(tutorials->GetRunning(), nullptr) << tutorial;
    EXPECT_EQ(tutorials->GetRunning()->name, tutorial);
  }

  // Takes what the appliance hands out at the point and drops it there.
  void Carry(CApparatus* from, Vector2 at, CApparatus* to, Vector2 on)
  {
    IItemNode* slot = nullptr;
    ASSERT_EQ(from->OnTap(at, &slot), CApparatus::kTapDragStarted) << from->GetName();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(DropOn(to, on, slot)) << from->GetName() << " to " << to->GetName();
  }
  static void Run(std::initializer_list<CApparatus*> appliances, float seconds, Vector2 pointer = {9.0f, 9.0f})
  {
    for (float t = 0.0f; t < seconds; t += 0.05f)
      for (CApparatus* appliance : appliances)
        appliance->Update(pointer, 0.05f);
  }

  std::unique_ptr<Ulmara::CScriptModule> module;
  std::vector<std::string> scriptErrors;
  CTutorialsManager* tutorials = nullptr;
};

// The wrap of restaurant 19 rolls by a swipe once the lettuce and the fish
// are on it: the hint waits until then.
TEST_F(DemoGestureHints, RestaurantNineteensSwipeShowsOnTheFilledWrapAndGoesOnceItRolls)
{
  Start(19);
  CApparatus* sink = Appliance("Sink");
  CApparatus* cooker = Appliance("FishCooker");
  CApparatus* wrapper = Appliance("Wrapper");
  CApparatus* salsa = Appliance("SalsaBowl");
  ASSERT_TRUE(sink && cooker && wrapper && salsa);
  // In layout units, beside the parts' centres, which lie on their zones'
  // diagonals.
  const Vector2 basin{-1.40f, -0.58f}, drained{-1.11f, -0.58f}, fish{-0.74f, -0.54f}, bowl{-0.11f, -0.85f};
  const Vector2 stack{0.32f, -0.84f}, mat{0.32f, -0.56f};
  IItemNode* slot = nullptr;
  // The sink answers no tap as used, even one that washes.
  sink->OnTap(basin, &slot);
  EXPECT_EQ(cooker->OnTap(cooker->GetPartPosition("SelectionZone", 1), &slot), CApparatus::kTapUsed);
  EXPECT_EQ(wrapper->OnTap(stack, &slot), CApparatus::kTapUsed) << "a tortilla on the mat";
  Run({sink, cooker}, 3.0f);
  ExpectNoHint();
  Carry(sink, drained, wrapper, mat);
  ExpectNoHint();
  EXPECT_EQ(tutorials->GetRunning(), nullptr) << "half filled, the wrap does not roll yet";
  Carry(cooker, fish, wrapper, mat);
  ExpectNoHint();
  EXPECT_EQ(tutorials->GetRunning(), nullptr) << "without its salsa, the wrap does not roll yet";
  Carry(salsa, bowl, wrapper, mat);
  ExpectRunning("FishWrapRoll");
  ExpectHintOn(kGestureSwipe, "swipe", wrapper, "SelectionZone", 1);

  EXPECT_EQ(wrapper->OnTap(mat, &slot), CApparatus::kTapUsed);
  wrapper->OnPointerMove({mat.x + 0.3f, mat.y}, nullptr);
  wrapper->OnPointerUp({mat.x + 0.3f, mat.y}, nullptr);
  Run({wrapper}, 1.0f);
  ExpectDone("FishWrapRoll");
}

// The wok of restaurant 24 waits for its first stir from the level's start.
TEST_F(DemoGestureHints, RestaurantTwentyFoursSwirlShowsOnTheWokFromTheStartAndGoesOnceItIsStirred)
{
  Start(24);
  auto* wok = dynamic_cast<CLoc24Wok*>(Appliance("Wok"));
  ASSERT_NE(wok, nullptr);
  ExpectRunning("WokStir");
  ExpectHintOn(kGestureSwirl, "stir", wok, "SelectionZone", -1);
  // The level start is posted again until its dialog closes: the hint plays on.
  wok->Update({9.0f, 9.0f}, 0.05f);
  tutorials->Update(0.3f);
  dispatcher.Send(int(EUserEventType::StartLevel), nullptr);
  EXPECT_GT(SpineOf(tutorials->GetHint(kGestureSwirl).helpPart)->GetAnimationTime(0), 0.2f);

  // Twice round the wok, clockwise.
  const Vector2 centre = wok->GetPartPosition("SelectionZone", -1);
  const auto round = [centre](int step) {
    const float angle = float(M_PI) / 2 - 2 * float(M_PI) * float(step) / 24;
    return Vector2{centre.x + 0.1f * std::cos(angle), centre.y + 0.1f * std::sin(angle)};
  };
  IItemNode* slot = nullptr;
  ASSERT_EQ(wok->OnTap(round(0), &slot), CApparatus::kTapUsed);
  for (int step = 1; step <= 48 && tutorials->GetRunning(); ++step)
    wok->Update(round(step), 0.02f);
  ExpectDone("WokStir");
}

// An appliance the player has switched to automatic makes its gesture
// itself: no hint asks for it.
TEST_F(DemoGestureHints, AWokSwitchedToAutomaticShowsNoHint)
{
  Open(24);
  SLocationSave* block = game->GetCurrentLocationSave();
  ASSERT_NE(block, nullptr);
  bool switched = false;
  for (SApparatusSave& entry : block->apparatus)
    if (entry.saveIndex == location->GetApparatusIndex("Wok")) {
      entry.flags[0] |= SAutomaticPart::kAutomaticMode;
      switched = true;
    }
  ASSERT_TRUE(switched);
  dispatcher.Send(int(EUserEventType::StartLevel), nullptr);
  ExpectNoHint();
  EXPECT_EQ(tutorials->GetRunning(), nullptr);
  EXPECT_FALSE(tutorials->IsTutorialCompleted("WokStir"));
  EXPECT_EQ(scriptErrors, std::vector<std::string>{});
}

// The wrap of restaurant 27 rolls by a swipe once the grilled mackerel is
// on the lavash.
TEST_F(DemoGestureHints, RestaurantTwentySevensSwipeShowsOnTheFilledWrapAndGoesOnceItIsWrapped)
{
  Start(27);
  CApparatus* heap = Appliance("MackerelHeap");
  CApparatus* grill = Appliance("Grill");
  CApparatus* wrapper = Appliance("Wrapper");
  ASSERT_TRUE(heap && grill && wrapper);
  // Beside the parts' centres.
  const Vector2 mackerels{-1.51f, -0.58f}, onGrill{-1.11f, -0.58f}, board{0.94f, -0.79f}, wrap{0.94f, -0.58f};
  IItemNode* slot = nullptr;
  Carry(heap, mackerels, grill, onGrill);
  EXPECT_EQ(wrapper->OnTap(board, &slot), CApparatus::kTapUsed) << "a lavash on the board";
  Run({grill, wrapper}, 8.0f);
  ExpectNoHint();
  EXPECT_EQ(tutorials->GetRunning(), nullptr);
  Carry(grill, onGrill, wrapper, wrap);
  ExpectRunning("PitaWrapRoll");
  ExpectHintOn(kGestureSwipe, "swipe", wrapper, "Output", 1);

  EXPECT_EQ(wrapper->OnTap(wrap, &slot), CApparatus::kTapUsed);
  wrapper->OnPointerMove({wrap.x + 0.33f, wrap.y}, nullptr);
  wrapper->OnPointerUp({wrap.x + 0.33f, wrap.y}, nullptr);
  Run({wrapper}, 2.0f);
  ExpectDone("PitaWrapRoll");
}

// The dough of restaurant 29 rolls by a swipe up the board once it is laid.
TEST_F(DemoGestureHints, RestaurantTwentyNinesSwipeUpShowsOnTheLaidDoughAndGoesOnceItIsRolled)
{
  Start(29);
  CApparatus* pin = Appliance("RollingPin");
  ASSERT_NE(pin, nullptr);
  ExpectNoHint();
  // The dough's bowl, and the board from its foot, beside the parts' centres.
  const Vector2 bowl{-1.6f, -0.59f}, board{-1.18f, -0.9f};
  // The pin stands still only once its opening roll has played.
  Run({pin}, 2.0f);
  ExpectNoHint();
  IItemNode* slot = nullptr;
  pin->OnTap(bowl, &slot);
  ExpectRunning("DoughRoll");
  ExpectHintOn(kGestureSwipe, "swipe_up", pin, "SelectionZone", -1);

  EXPECT_EQ(pin->OnTap(board, &slot), CApparatus::kTapUsed);
  pin->OnPointerMove({board.x, board.y + 0.5f}, nullptr);
  pin->OnPointerUp({board.x, board.y + 0.5f}, nullptr);
  Run({pin}, 3.0f);
  ExpectDone("DoughRoll");
}

} // namespace




