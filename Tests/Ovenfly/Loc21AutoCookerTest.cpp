/*
 * Checks which places of the ice cream cooker are usable, which show a product after a batch, and
 * how the effects of its automatic mode change state. A test calls Build for the machine and its
 * pictures, then Automatic if it needs the automatic part, and then ResetAll, which applies the
 * setup. FinishWithFullPlaces ends a batch directly instead of running its cooking time. Shown and
 * State read the outcome from the layout objects, not from the machine's own fields.
 */
#include <string>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Location21/ovLoc21AutoCooker.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Tests/Ovenfly/Loc21Support.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using MP = Ulmara::MagicParticles::CEmitter;

// Restaurant 21's automatic cooker of four places making ice cream; each
// place has its product picture for level 0.
class Loc21AutoCookers : public Loc21Kitchen {
protected:
  void SetUp() override
  {
    Loc21Kitchen::SetUp();
    LevelledIngredient("IceCream", 1, 0);
  }
  void TearDown() override
  {
    // The effects use the spark resource as their asset, so the objects go before it, and both go
    // before the kitchen is torn down.
    objects.clear();
    spark.reset();
    Loc21Kitchen::TearDown();
  }

  // Level 0 with those place and output counts ("" leaves OutputCount
  // out); level 1 has four places.
  void Build(const char* places, const char* outputCount)
  {
    Tools::ApparatusXml xml{{{"Name", "IceMaker"}, {"BaseIngredient", "IceCream"}}, {{"Ingredient", "IceCream"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", places}, {"CookingTime", "2"}});
    if (*outputCount)
      xml.upgrades.back().push_back({"OutputCount", outputCount});
    xml.upgrades.push_back({{"Level", "1"}, {"PlaceCount", "4"}, {"CookingTime", "2"}});
    machine = Create<CLoc21AutoCooker>("Loc21AutoCooker", xml);
    // One test builds several machines, and Shown must read just the four pictures of the latest.
    outputs.clear();
    for (int place = 1; place <= 4; ++place) {
      outputs.push_back(
          Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}, {"IngredientUpgrade", 0}}));
      Bind(outputs.back());
    }
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(machine->BindLayoutObject(object, nullptr)); }
  void Automatic()
  {
    machine->AttachAutomaticPart("AutoIce", "");
    // The mode is a flag on the attached part, so the part has to exist first. Attaching alone
    // does not switch the mode on.
    machine->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
    auto* spine = MakeSpineObject(LoadSpineResource(TestDir(), "IceMachine", {{"animation", 2.0f}}));
    objects.emplace_back(spine);
    AddBool(*spine, "ApparatusAutomatic", true);
    machine->BindLayoutObject(spine, nullptr);
    spark = OvenflyTest::LoadSpark(TestDir());
    for (const char* state : {"Active", "Finished"}) {
      auto* effect = Object<L::CEffectObject>({{"ApparatusState", state}}, {});
      effect->m_pEmitterName->SetValue("Spark");
      effect->m_pAsset->SetValue(spark.get());
      // Name and asset are both set before Update, because State later reads the emitter that the
      // effect holds.
      effect->Update();
      AddBool(*effect, "ApparatusAutomatic", true);
      Bind(effect);
      effects[state] = effect;
    }
  }
  // Call this after Automatic and with "Active" or "Finished": the map's operator[] would add a
  // null entry for another name, and the call would go through it.
  int State(const char* effect) { return effects[effect]->GetEmitter()->m_iState; }
  // Which places show their product, in place order.
  std::string Shown() const
  {
    std::string shown;
    for (const L::IObject* output : outputs)
      shown += output->IsVisible() ? '1' : '0';
    return shown;
  }
  // Every usable place holds a product; the batch ends.
  void FinishWithFullPlaces()
  {
    // m_bShown marks a usable place, so copying it into m_bActive fills those places and leaves
    // the others empty.
    for (CItemNode* node : machine->m_lPlaceNodes)
      node->m_bActive = node->m_bShown;
    machine->FinishCooking(true);
  }

  CLoc21AutoCooker* machine = nullptr;
  std::vector<L::IObject*> outputs;
  std::unique_ptr<Ulmara::CResourceEffect> spark;
  std::map<std::string, L::CEffectObject*> effects;
};

TEST_F(Loc21AutoCookers, ABatchShowsOnTheLastOutputCountPlacesOrOnPlaceCountPlaces)
{
  // With four places, a count of 2 shows places 3 and 4, and a count of 1 shows place 4. Zero, a
  // negative count and a missing attribute all fall back to PlaceCount, which is 4 here.
  const struct {
    const char* outputCount;
    const char* shown;
  } cases[] = {{"2", "0011"}, {"1", "0001"}, {"0", "1111"}, {"-1", "1111"}, {"", "1111"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outputCount);
    // The pictures of the case before are destroyed here, and Build then makes a new set.
    objects.clear();
    Build("4", c.outputCount);
    machine->ResetAll();
    EXPECT_EQ(Shown(), "0000");
    FinishWithFullPlaces();
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(Loc21AutoCookers, EveryPlaceIsUsableInAutomaticModeOnly)
{
  // PlaceCount 2 makes places 1 and 2 usable by hand. The same machine offers all four once
  // automatic mode is on and it has been reset.
  Build("2", "0");
  machine->ResetAll();
  std::string usable;
  for (const CItemNode* node : machine->m_lPlaceNodes)
    usable += node->m_bShown ? '1' : '0';
  EXPECT_EQ(usable, "1100");
  Automatic();
  machine->ResetAll();
  usable.clear();
  for (const CItemNode* node : machine->m_lPlaceNodes)
    usable += node->m_bShown ? '1' : '0';
  EXPECT_EQ(usable, "1111");
}

TEST_F(Loc21AutoCookers, AutomaticEffectsGoFromActiveToFinished)
{
  Build("4", "0");
  Automatic();
  machine->ResetAll();
  EXPECT_EQ(State("Active"), MP::kStopped);
  machine->StartWorking(true);
  EXPECT_EQ(State("Active"), MP::kPlaying);
  EXPECT_EQ(State("Finished"), MP::kStopped);
  FinishWithFullPlaces();
  EXPECT_EQ(State("Finished"), MP::kPlaying);
  // A stopping emitter emits nothing new but still has particles to draw, so its object has to
  // remain visible.
  EXPECT_EQ(State("Active"), MP::kStopping) << "its particles die out";
  EXPECT_TRUE(effects["Active"]->IsVisible());
}

TEST_F(Loc21AutoCookers, OutsideAutomaticModeTheAutomaticEffectsStayOut)
{
  Build("4", "0");
  Automatic();
  // Clearing the flag keeps the part and the effects attached, which shows that the mode decides
  // whether they play, not the presence of the part.
  machine->GetAutomaticPart()->flags &= ~SAutomaticPart::kAutomaticMode;
  machine->ResetAll();
  machine->StartWorking(true);
  FinishWithFullPlaces();
  EXPECT_EQ(State("Active"), MP::kStopped);
  EXPECT_EQ(State("Finished"), MP::kStopped);
}

} // namespace
