/*
 * Builds SItemObject records straight from layout objects and checks what they take over when
 * made, how their transform is worked out again and what a copy carries along. A record reads the
 * object's properties, size, colour and sprite frame in its constructor, so the tests prepare the
 * sprite first and call Record() afterwards. Later transform calls start again from the stored
 * scale and turn, not from the last drawn result.
 */
#include <numbers>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A sprite of 0.2 x 0.1 at (1, 0), drawn at half its "Scale", offset by
// (0, 0.5) and turned by a quarter; the record adds its own scale of 2.
class ItemObjects : public KitchenTest {
protected:
  void SetUp() override
  {
    KitchenTest::SetUp();
    sprite.SetSize({0.2f, 0.1f});
    sprite.SetPosition({1.0f, 0.0f});
    sprite.SetScaleProperty({0.5f, 0.5f});
    sprite.SetOffset({0.0f, 0.5f});
    sprite.SetColorProperty(Ulmara::RGBA(10, 20, 30, 40));
  }
  SItemObject Record() { return SItemObject(true, &sprite, 1, {0.25f, 0.0f}, {2.0f, 2.0f}, kQuarter); }

  static constexpr float kQuarter = std::numbers::pi_v<float> / 2;
  L::CSpriteObject sprite{nullptr};
};

TEST_F(ItemObjects, MissingPropertiesCacheMinusOneAndReadPropertiesAreKept)
{
  struct Case {
    std::vector<std::pair<const char*, const char*>> texts;
    std::vector<std::pair<const char*, int>> ints;
    int placeNr, condition, dishUpgrade, draggable;
    std::string dish;
  };
  // "Cooked" is a known condition and becomes 2. "Steamed" is not, and leaves the same -1 as an
  // object without the property.
  const Case cases[] = {
      {{}, {}, -1, -1, -1, -1, ""},
      {{{"IngredientCondition", "Cooked"}, {"Dish", "Soup"}}, {{"PlaceNR", 3}, {"DishUpgrade", 2}}, 3, 2, 2, -1, "Soup"},
      {{{"IngredientCondition", "Steamed"}}, {}, -1, -1, -1, -1, ""},
  };
  for (const Case& c : cases) {
    // A fresh object for each row, so that no property of an earlier row is left on it.
    L::CSpriteObject object(nullptr);
    for (const auto& [name, value] : c.texts)
      AddText(object, name, value);
    for (const auto& [name, value] : c.ints)
      AddInt(object, name, value);
    const SItemObject record(false, &object, 1, {}, {1.0f, 1.0f}, 0.0f);
    EXPECT_EQ(record.placeNr, c.placeNr);
    EXPECT_EQ(record.condition, c.condition);
    EXPECT_EQ(record.dishUpgrade, c.dishUpgrade);
    EXPECT_EQ(record.draggable, c.draggable);
    EXPECT_EQ(record.apparatusUpgrade, -1);
    EXPECT_EQ(record.dish, c.dish);
  }
  L::CSpriteObject draggable(nullptr);
  AddBool(draggable, "draggableobject", true);
  EXPECT_EQ(SItemObject(false, &draggable, 1, {}, {1.0f, 1.0f}, 0.0f).draggable, 1) << "found whatever its case";

  // A null object is allowed: the record falls back to a delay of -1 and to zero size and alpha.
  const SItemObject empty(true, nullptr, 0, {1.0f, 1.0f}, {1.0f, 1.0f}, 0.0f);
  EXPECT_FLOAT_EQ(empty.delay, -1.0f);
  EXPECT_EQ(empty.width, 0.0f);
  EXPECT_EQ(empty.colour.a, 0);
}

TEST_F(ItemObjects, TheTransformScalesTurnsAndMovesTheObject)
{
  SItemObject record = Record();
  // (1, 0) doubled and turned a quarter: (0, -2) from the origin.
  EXPECT_NEAR(record.drawnPosition.x, 0.25f, 1e-5f);
  EXPECT_NEAR(record.drawnPosition.y, -2.0f, 1e-5f);
  EXPECT_EQ(record.basePosition.y, record.drawnPosition.y);
  // The size takes the record's scale alone, 0.2 * 2 = 0.4. The drawn scale also takes the
  // sprite's own: 0.5 * 2 = 1.
  EXPECT_FLOAT_EQ(record.width, 0.4f);
  EXPECT_FLOAT_EQ(record.scale.x, 1.0f);
  EXPECT_EQ(record.colour.g, 20);

  // The factor joins the stored scale: 2 * 0.5 = 1. So (1, 0) is only turned, to (0, -1), and the
  // width is 0.2 * 1.
  record.UpdateTransformScaled(0.5f);
  EXPECT_NEAR(record.drawnPosition.y, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(record.width, 0.2f);
  EXPECT_FLOAT_EQ(record.scale.x, 0.5f);
  EXPECT_EQ(record.ownScale.x, 2.0f) << "the stored own scale stays";

  // Placed by its offset (0, 0.5) instead: doubled and turned, (1, 0).
  record.UpdateTransform({3.0f, 3.0f});
  EXPECT_EQ(record.origin.x, 3.0f);
  EXPECT_NEAR(record.drawnPosition.x, 4.0f, 1e-5f);
  EXPECT_NEAR(record.drawnPosition.y, 3.0f, 1e-5f);
  // Again 0.2 * 2, so the factor 0.5 of the call before has not stuck.
  EXPECT_FLOAT_EQ(record.width, 0.4f);
}

TEST_F(ItemObjects, ACopyKeepsPropertiesAndTransformButNotItsEmitters)
{
  // Must come before Record(), which reads the property once into the record.
  AddInt(sprite, "ApparatusUpgrade", 1);
  SItemObject record = Record();
  record.marker = 1;
  // Filled with values other than the defaults, so that the zeros expected in the copy show the
  // slots start empty.
  record.emitterSlots[2] = {{0.0f, 0.0f, 0.0f, 4.0f}, 77};
  // Moves the origin off the (0.25, 0) it was made with: the copy must take the present transform.
  record.UpdateTransform({1.0f, 1.0f});

  const SItemObject copy(record);
  EXPECT_EQ(copy.object, &sprite);
  EXPECT_EQ(copy.apparatusUpgrade, 1);
  EXPECT_EQ(copy.drawnPosition.x, record.drawnPosition.x);
  EXPECT_EQ(copy.origin.x, 1.0f);
  EXPECT_EQ(copy.marker, 0);
  for (const SItemObject::SEmitterSlot& slot : copy.emitterSlots) {
    EXPECT_EQ(slot.emitter, 0u);
    EXPECT_EQ(slot.values[3], 0.0f);
  }
}

TEST_F(ItemObjects, ASpriteRecordHoldsTheSpritesFrameWhichACopyTakesAgain)
{
  Zarn::VideoMemory::CTexture first, second;
  auto* picture = new WhitePicture(&first);
  sprite.SetImageSource(picture);
  sprite.UpdateGeometry();
  const SItemObject record = Record();
  EXPECT_EQ(record.spriteFrame, &sprite.GetQuad());
  EXPECT_EQ(record.spriteTexture, &first);

  picture->texture = &second;
  sprite.UpdateGeometry();
  const SItemObject copy(record);
  EXPECT_EQ(copy.spriteFrame, &sprite.GetQuad());
  EXPECT_EQ(copy.spriteTexture, &second) << "the frame the sprite shows now";
  EXPECT_EQ(record.spriteTexture, &first);
  // The sprite belongs to the fixture and outlives both local textures, so its image is taken off
  // before they go.
  sprite.SetImageSource(nullptr);

  L::CDummyObject dummy(nullptr);
  // Neither a dummy nor a null object has a sprite frame to take, and both must leave the pointers
  // null.
  for (L::IObject* object : {static_cast<L::IObject*>(&dummy), static_cast<L::IObject*>(nullptr)}) {
    const SItemObject other(true, object, 0, {}, {1.0f, 1.0f}, 0.0f);
    EXPECT_EQ(other.spriteFrame, nullptr);
    EXPECT_EQ(other.spriteTexture, nullptr);
  }
}

} // namespace
