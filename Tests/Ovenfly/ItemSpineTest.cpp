// A place's Spine pictures and effects: each place animates its own copy of
// a kitchen Spine object, so two places never share a pose, and draws both
// where the layouts above the object put them, as it draws its sprites: a
// nested layout's offset and scale included, moved with the place's item.
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Particles/Particles.h"
#include "Platform/Spine/Skeleton.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;

using ItemSpine = RestaurantTest;

TEST_F(ItemSpine, EachPlaceGetsItsOwnInstanceOfASpineObject)
{
  std::unique_ptr<Ulmara::Layout::CSpineAnimObject> spine(
      SpineObject(SpineResource("Plate", {SpineClip("Patty_Add"), SpineClip("Bun_Add")})));
  ASSERT_NE(spine->GetAnimation(), nullptr);
  CItemData first;
  CItemData second;
  first.AddSpineObject(spine.get());
  second.AddSpineObject(spine.get());
  Ulmara::CSpineAnimation* mine = first.SpineInstance(spine.get());
  Ulmara::CSpineAnimation* theirs = second.SpineInstance(spine.get());
  ASSERT_NE(mine, nullptr);
  EXPECT_NE(mine, spine->GetAnimation()) << "not the object's own instance";
  EXPECT_NE(mine, theirs);
  EXPECT_TRUE(mine->DoesAnimationExist("Bun_Add"));

  mine->SetAnimation("Patty_Add", false, 0);
  EXPECT_STREQ(mine->GetCurrentAnimationName(0), "Patty_Add");
  EXPECT_EQ(theirs->GetCurrentAnimationName(0), nullptr) << "the other place's pose is untouched";

  // Anything but a Spine object with an instance adds nothing.
  Ulmara::Layout::CDummyObject dummy(nullptr);
  first.AddSpineObject(&dummy);
  EXPECT_EQ(first.SpineInstance(&dummy), nullptr);
}

} // namespace

namespace ApparatusNodeSpine {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A pot whose output is a nested layout at (0.5, -0.3), half size, holding
// a ladle skeleton and a marker at the same offset (0.2, 0.1) inside it.
class ApparatusNodeSpines : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    LoadSpineResource(TestDir(), "Ladle", {SpineClip("Stir")});
    Tools::SLayoutObject skeleton;
    skeleton.type = "SpineAnim";
    skeleton.typeId = 9;
    skeleton.name = "Ladle";
    skeleton.properties = {{"Offset", "Vector2", "0.2;0.1"}};
    skeleton.record = Tools::SpineAnimRecord("SpineAnim:Ladle", "", "");
    output = Scene("PotOutput", {skeleton, Picture("Marker", nullptr, {}, {{"Offset", "Vector2", "0.2;0.1"}})},
                   {{"ApparatusPart", "string", "Output"},
                    {"PlaceNR", "int", "1"},
                    {"Offset", "Vector2", "0.5;-0.3"},
                    {"Scale", "Vector2", "0.5;0.5"}});
    for (L::IObject* child : Children(output)) {
      if (auto* spine = dynamic_cast<L::CSpineAnimObject*>(child))
        ladle = spine;
      else
        marker = child;
    }
    pot = Add(new CGenericApparatus("Pot", "", int(EApparatusKind::Cooker), game.get(), &dispatcher));
  }

  // The place's node with the output shown, at rest or carried by that much.
  std::unique_ptr<CItemNode> ShownPlace(bool ownInstance, Vector2 displacement)
  {
    auto node = std::make_unique<CItemNode>("Pot_1", pot, false);
    node->m_iPlace = 1;
    node->m_bShown = node->m_bActive = true;
    node->m_displacement = displacement;
    CItemData& item = node->GetItemData();
    item.ShowObject(output);
    for (SItemObject* record : item.m_objects)
      record->visible = true;
    if (ownInstance)
      item.AddSpineObject(ladle);
    return node;
  }

  L::IObject* output = nullptr;
  L::IObject* marker = nullptr;
  L::CSpineAnimObject* ladle = nullptr;
  CGenericApparatus* pot = nullptr;
};

TEST_F(ApparatusNodeSpines, ASkeletonInANestedOutputIsDrawnWhereTheLayoutPutsItsOtherPictures)
{
  ASSERT_NE(ladle, nullptr);
  ASSERT_NE(marker, nullptr);
  const L::STransform2D& mark = marker->GetWorldTransform();
  ASSERT_NEAR(mark.x, 0.6f, 1e-5f) << "the nested layout moves and halves what it holds";
  ASSERT_NEAR(mark.y, -0.25f, 1e-5f);
  const struct {
    const char* what;
    bool ownInstance;
    Vector2 displacement;
  } cases[] = {{"the ladle's own skeleton, at rest", false, {0.0f, 0.0f}},
               {"the place's instance, at rest", true, {0.0f, 0.0f}},
               {"the place's instance, carried", true, {0.1f, -0.2f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CItemNode> place = ShownPlace(c.ownInstance, c.displacement);
    Ulmara::CSpineAnimation* drawn = place->GetItemData().SpineInstance(ladle);
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn == ladle->GetAnimation(), !c.ownInstance);
    place->Render();
    const float unit = 2.0f / float(drawn->m_iReferenceHeight);
    EXPECT_NEAR(drawn->GetSkeleton()->x * unit, mark.x + c.displacement.x, 1e-4f);
    EXPECT_NEAR(drawn->GetSkeleton()->y * unit, mark.y + c.displacement.y, 1e-4f);
    EXPECT_FLOAT_EQ(drawn->m_fScaleX, mark.scaleX);
    EXPECT_FLOAT_EQ(drawn->m_fScaleY, mark.scaleY);
  }
}

namespace PP = Platform::Particles;

// The same output holding a spark at the marker's offset too, one the place
// draws for its appliance ("RenderSubstitute" "ApparatusNode").
class ApparatusNodeEffects : public ApparatusNodeSpines {
protected:
  void SetUp() override
  {
    ApparatusNodeSpines::SetUp();
    Tools::SLayoutObject object;
    object.type = "Effect";
    object.typeId = 6;
    object.name = "Spark";
    object.properties = {{"Offset", "Vector2", "0.2;0.1"}, {"RenderSubstitute", "string", "ApparatusNode"}};
    object.record = Tools::EffectRecord("Effect:Spark", "Spark");
    output = Scene("SparkOutput", {object},
                   {{"ApparatusPart", "string", "Output"},
                    {"PlaceNR", "int", "1"},
                    {"Offset", "Vector2", "0.5;-0.3"},
                    {"Scale", "Vector2", "0.5;0.5"}});
    effect = dynamic_cast<L::CEffectObject*>(Children(output).front());
    ASSERT_NE(effect, nullptr);
    spark = OvenflyTest::LoadSpark(TestDir());
    ASSERT_TRUE(spark);
    effect->m_pAsset->SetValue(spark.get());
    effect->Update();
    ASSERT_NE(effect->GetEmitter(), nullptr);
  }
  void TearDown() override
  {
    // The object's emitter goes back to the file before it is freed.
    if (effect) {
      effect->m_pAsset->SetValue(nullptr);
      effect->Update();
    }
    ApparatusNodeSpines::TearDown();
  }

  L::CEffectObject* effect = nullptr;
};

TEST_F(ApparatusNodeEffects, AnEffectInANestedOutputIsDrawnWhereTheLayoutPutsItsOtherPictures)
{
  // Where the layout itself poses the spark's emitter, after its world
  // transform: at the marker, at half size.
  effect->ApplyTransformToEmitter();
  const PP::Point laid = PP::Magic_GetEmitterPosition(effect->GetEmitter()->m_iHandle);
  const float laidScale = PP::Magic_GetScale(effect->GetEmitter()->m_iHandle);
  const float pixels = float(effect->GetEffectFile()->m_iReferenceHeight) * 0.5f;
  ASSERT_NEAR(laid.x / pixels, 0.6f, 1e-4f);
  ASSERT_NEAR(-laid.y / pixels, -0.25f, 1e-4f);
  const struct {
    const char* what;
    bool substitute; // drawn with the object's own emitter, which stays where the layout put it
    Vector2 displacement;
  } cases[] = {{"the place's emitter, at rest", false, {0.0f, 0.0f}},
               {"the place's emitter, carried", false, {0.1f, -0.2f}},
               {"the object's own emitter, drawn for the appliance", true, {0.1f, -0.2f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CItemNode> place = ShownPlace(false, c.displacement);
    place->m_bDrawsSubstituteEmitters = c.substitute;
    CItemData& item = place->GetItemData();
    item.ShowObject(effect);
    for (SItemObject* record : item.m_objects)
      record->visible = record->object == effect;
    // The place's own emitter, which the place gives back when it goes.
    Ulmara::MagicParticles::CEmitter* entry = effect->GetEffectFile()->GetEmitter("Spark", true);
    ASSERT_NE(entry, nullptr);
    item.AddEffect(effect, entry);
    Ulmara::MagicParticles::CEmitter* drawn = c.substitute ? effect->GetEmitter() : entry;
    PP::Magic_SetEmitterPosition(drawn->m_iHandle, {0.0f, 0.0f});
    PP::Magic_SetScale(drawn->m_iHandle, 1.0f);
    place->Render();
    const Vector2 moved = c.substitute ? Vector2{0.0f, 0.0f} : c.displacement;
    const PP::Point at = PP::Magic_GetEmitterPosition(drawn->m_iHandle);
    EXPECT_NEAR(at.x, laid.x + moved.x * pixels, 1e-2f);
    EXPECT_NEAR(at.y, laid.y - moved.y * pixels, 1e-2f);
    EXPECT_FLOAT_EQ(PP::Magic_GetScale(drawn->m_iHandle), laidScale);
  }
}

} // namespace ApparatusNodeSpine
