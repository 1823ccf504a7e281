/*
 * Runs a two-place fryer through taps and timed updates and compares its lights, state parts and
 * pictures as strings of ones and zeros. SetUp binds a body zone, then for both places a zone,
 * lights, state parts and a scene whose children are the pictures. Time passes only when a test
 * calls Update, with the pointer parked at 9, 9 away from the zones. RunUntil repeats that until
 * Stage reports the wanted value: 2 goes with the green light and the cooked picture, 3 with the
 * red light and the burned one.
 */
#include <fstream>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Apparatus/Location19/ovLoc19Cooker.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovGameData.h"
#include "Tests/Ovenfly/Loc19Support.h"
#include "Tools/LayoutWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A fryer of two places side by side at y 0.5 over a body zone that covers
// them; fries cook in 2 s and burn 3 s later. Each place has its zone at
// level 0, its lights and its "Active" and "Idle" parts, and a picture of
// the fries for each condition.
class Loc19Cookers : public Loc19Kitchen {
protected:
  void SetUp() override
  {
    Loc19Kitchen::SetUp();
    LevelledIngredient("Fries", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Fryer"}, {"BaseIngredient", "Fries"}}, {{"Ingredient", "Fries"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "3"}, {"ActivateTime", "1"}});
    cooker = Create<CLoc19Cooker>("Loc19Cooker", xml);
    // Reaches from -1 to 1 in x and from -0.2 to 0.8 in y. It therefore holds both places and
    // kBody, but kBody lies in neither place zone, and a tap there can only mean the machine.
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.3f}, {2.0f, 1.0f}));
    for (int place = 1; place <= 2; ++place) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}, Spot(place),
                  {0.3f, 0.3f}));
      for (const char* colour : {"Yellow", "Green", "Red"})
        lights[place].push_back(Part(place, colour));
      for (const char* state : {"Active", "Idle"})
        states[place].push_back(Part(place, state));
      L::CSceneObject* scene = OutputScene(place);
      Bind(scene);
      // The children keep the order in which the layout lists them, so the digits of Shown read
      // raw, cooked, burned.
      pictures[place] = GetSceneChildren(scene);
    }
    // Another zone for place 1, at upgrade 7. Binding it must answer false like the rest, and it
    // must not turn up in the level 1 slot that the zone test reads.
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 7}}));
    cooker->RefreshVisuals();
    cooker->ResetAll();
    events.sent.clear();
  }

  // Place 1 gives x -0.5 and place 2 gives -0.5 + 1 = 0.5, the centres of the two place zones.
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  // The place's "Output" scene over a layout of the fries' three pictures.
  L::CSceneObject* OutputScene(int place)
  {
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    // The second place finds the layout that the first one registered, so the loader and the
    // resource list are not added again.
    if (!manager->FindResource("Layout2D:FryerPlace")) {
      manager->AddLoader(new Ulmara::CResourceLayout2D::CLoader(nullptr, &dispatcher));
      Tools::SLayoutFile file;
      for (const char* condition : {"Raw", "Cooked", "Burned"}) {
        Tools::SLayoutObject picture;
        picture.type = "Sprite2D";
        picture.typeId = 1;
        picture.name = condition;
        picture.properties = {{"IngredientCondition", "string", condition}, {"IngredientUpgrade", "int", "0"}};
        file.xmlObjects.push_back(picture);
      }
      // Both streams are temporaries, closed at the end of their statements. The files are thus
      // complete on disk before AddResourceList reads them. The list names the layout without its
      // .2dl ending.
      std::ofstream(TestDir() + "/FryerPlace.2dl") << Tools::MakeLayoutDescriptor(file);
      std::ofstream(TestDir() + "/Fryer.res") << "<R><Layout2D Name='Layout2D:FryerPlace' FileName='FryerPlace'/></R>";
      manager->AddResourceList("Fryer.res", nullptr);
      Ulmara::CResourceBase* layout = manager->FindResource("Layout2D:FryerPlace");
      layout->BeginLoad();
      layout->EndLoad();
      EXPECT_TRUE(layout->IsLoaded());
    }
    auto* scene = Object<L::CSceneObject>({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}},
                                          Spot(place));
    // The asset is set before Update and ApplyReplacements, so the pictures exist when SetUp asks
    // for the scene's children.
    scene->m_pAsset->SetValue(manager->FindResource("Layout2D:FryerPlace"));
    scene->Update();
    scene->ApplyReplacements();
    return scene;
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(cooker->BindLayoutObject(object, nullptr)); }
  L::IObject* Part(int place, const char* state)
  {
    L::IObject* part = Sprite({{"ApparatusState", state}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}});
    Bind(part);
    return part;
  }
  static std::string Shown(const std::vector<L::IObject*>& parts)
  {
    std::string shown;
    for (const L::IObject* part : parts)
      shown += part->IsVisible() ? "1" : "0";
    return shown;
  }
  int Stage(int place) { return cooker->FindPlaceNode(place)->GetItemData().m_iCookStage; }
  // The cap of 100 steps is 25 s, well above the 2 + 3 s to burned, so a stuck place fails and
  // does not hang. The ASSERT leaves only this helper; the calling test carries on after a
  // failure.
  void RunUntil(int place, int stage)
  {
    for (int step = 0; step < 100 && Stage(place) != stage; ++step)
      cooker->Update({9.0f, 9.0f}, 0.25f);
    ASSERT_EQ(Stage(place), stage);
  }

  static constexpr Vector2 kBody{0.0f, 0.0f};
  CLoc19Cooker* cooker = nullptr;
  std::map<int, std::vector<L::IObject*>> lights; // yellow, green, red
  std::map<int, std::vector<L::IObject*>> states; // active, idle
  std::map<int, std::vector<L::IObject*>> pictures; // raw, cooked, burned
  IItemNode* slot = nullptr;
};

TEST_F(Loc19Cookers, ATapOnTheMachineStartsAPortionOnTheFirstFreePlace)
{
  EXPECT_EQ(cooker->m_bIdle, 1);
  EXPECT_EQ(cooker->OnTap({0.0f, 1.5f}, &slot), CApparatus::kTapNotHandled) << "off the machine";
  EXPECT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
  // Spot(1) lies in the body zone too. As the portion there is raw, the tap falls through to the
  // machine and fills place 2.
  EXPECT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapUsed) << "a raw portion is not picked up";
  EXPECT_TRUE(cooker->FindPlaceNode(2)->m_bActive) << "the tap started a portion beside it";
  EXPECT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapNotHandled) << "no place free";
  EXPECT_EQ(cooker->m_bIdle, 0);
  cooker->m_bEnabled = false;
  EXPECT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapNotHandled);
}

TEST_F(Loc19Cookers, TheLightAndPicturesFollowTheConditionAndTheReadyFlagWaitsForEveryRawPortion)
{
  ASSERT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
  cooker->Update({9.0f, 9.0f}, 0.25f);
  EXPECT_EQ(Shown(lights[1]), "100");
  EXPECT_EQ(Shown(states[1]), "10");
  EXPECT_EQ(Shown(pictures[1]), "100");
  EXPECT_EQ(Shown(lights[2]), "000");
  // Place 1 has had 1.25 s of updates when place 2 starts. That gap gives a moment with one
  // portion cooked and the other raw, and it is shorter than the 3 s to burning, so place 1 is
  // still cooked when place 2 catches up.
  cooker->Update({9.0f, 9.0f}, 1.0f);
  ASSERT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
  RunUntil(1, 2);
  EXPECT_EQ(Shown(lights[1]), "010");
  EXPECT_EQ(Shown(states[1]), "01");
  EXPECT_EQ(Shown(pictures[1]), "010");
  EXPECT_EQ(cooker->m_bIdle, 0) << "place 2 is still raw";
  RunUntil(2, 2);
  // Both places still hold fries here: m_bIdle means that nothing is raw, not that the fryer is
  // empty.
  EXPECT_EQ(cooker->m_bIdle, 1);
  RunUntil(1, 3);
  EXPECT_EQ(Shown(lights[1]), "001");
  EXPECT_EQ(Shown(pictures[1]), "001");
}

TEST_F(Loc19Cookers, APickedUpPortionComesBackWithTheLightOfItsCondition)
{
  ASSERT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
  RunUntil(1, 2);
  ASSERT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, cooker->m_pDragNode);
  EXPECT_EQ(Shown(lights[1]), "000");
  EXPECT_EQ(Shown(pictures[1]), "000");
  // The place stays takeable while its portion is dragged, though its light and picture are off
  // until OnItemArrived.
  EXPECT_TRUE(cooker->FindPlaceNode(1)->m_bTakeable);
  cooker->OnItemArrived(1);
  EXPECT_EQ(Shown(lights[1]), "010");
  EXPECT_EQ(Shown(pictures[1]), "010");

  // A returned portion goes on towards burning, and a burned one can be picked up and returned as
  // well.
  RunUntil(1, 3);
  ASSERT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  cooker->OnItemArrived(1);
  EXPECT_EQ(Shown(lights[1]), "001");
}

TEST_F(Loc19Cookers, PlacesArePickedUpOnlyThroughTheZonesOfTheCurrentLevel)
{
  // The first index is the level and the second the place less one, so this is level 1, place 1.
  EXPECT_FALSE(cooker->m_aPlaceZones[1][0]);
  ASSERT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
  RunUntil(1, 2);
  // Without its zone the cooked portion cannot be reached. The same tap now hits only the body and
  // starts a portion on place 2.
  cooker->m_aPlaceZones[0][0].reset();
  EXPECT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapUsed) << "a new portion instead";
  // The position depends on the zone as well: place 1 now answers x 0 where its scene stands at
  // -0.5, while place 2 still answers 0.5.
  EXPECT_EQ(cooker->GetPartPosition("Output", 1).x, 0.0f);
  EXPECT_NEAR(cooker->GetPartPosition("Output", 2).x, Spot(2).x, 1e-5f);
}

TEST_F(Loc19Cookers, ALanguageChangeMakesTheStatePartsOpaqueAgain)
{
  // With an empty list both loops below would pass without checking a part.
  ASSERT_FALSE(cooker->m_lStateParts.empty());
  for (SCookerStatePart& part : cooker->m_lStateParts)
    part.object->SetAlphaI(40);
  game->GetDispatcher()->Send(int(Ulmara::EFrameworkEvent::AppLanguageSet));
  for (const SCookerStatePart& part : cooker->m_lStateParts)
    EXPECT_EQ(part.object->GetAlphaI(), 255);
  game->GetDispatcher()->Send(int(Ulmara::EFrameworkEvent::AppLanguageSet) + 1);
}

} // namespace
