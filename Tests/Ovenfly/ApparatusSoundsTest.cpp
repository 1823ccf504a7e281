/*
 * Checks the table that finds appliance sounds by appliance, kind, ingredient and place, or by
 * their written name, and plays them through the sound loader. Names first become kind numbers,
 * with -1 for unknown ones. When several sounds match, the one added first wins, so the order of
 * the Sound calls matters. The location is set to 7 before the game is initialised, and the sounds
 * carry the matching _Loc07 properties.
 */
#include "Framework/Layout/ulSoundObject.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Tests/Ovenfly/KitchenFakes.h"

namespace {

using namespace Ovenfly;
using Ulmara::Layout::CSoundObject;

class ApparatusSounds : public KitchenTest {
protected:
  void SetUp() override
  {
    KitchenTest::SetUp();
    game->m_iCurrentLocation = 7;
    game->Init();
    table = std::make_unique<CApparatusSounds>(game.get());
  }
  // A null ingredient or a place of -2 leaves the property out altogether, which Find treats
  // differently from a value that does not match.
  CSoundObject* Sound(const char* apparatus, const char* sound, const char* ingredient = nullptr, int place = -2)
  {
    objects.push_back(std::make_unique<CSoundObject>(nullptr));
    CSoundObject& object = *objects.back();
    AddText(object, "Apparatus_Loc07", apparatus);
    AddText(object, "ApparatusSound", sound);
    if (ingredient)
      AddText(object, "Ingredient_Loc07", ingredient);
    if (place != -2)
      AddInt(object, "PlaceNR", place);
    table->Add(&object);
    return &object;
  }

  // Declared before the table, so the sounds outlive the raw pointers it was given.
  std::vector<std::unique_ptr<CSoundObject>> objects;
  std::unique_ptr<CApparatusSounds> table;
};

TEST_F(ApparatusSounds, TheSeventeenNamesAreTheKinds)
{
  EXPECT_EQ(ApparatusSoundFromString("Apparatus_Started"), APPARATUS_SOUND_STARTED);
  EXPECT_EQ(ApparatusSoundFromString("Apparatus_Obj_Droped_To_Init_Pos"), APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  EXPECT_EQ(ApparatusSoundFromString("Apparatus_Custom_Sound"), 16);
  // Matching is exact: other case, a trailing space, an empty string and null all give -1.
  for (const char* other : {"apparatus_started", "Apparatus_Started ", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(ApparatusSoundFromString(other), -1);
  EXPECT_EQ(ApparatusStateFromString("DelayedActive"), APPARATUS_STATE_DELAYED_ACTIVE);
  EXPECT_EQ(ApparatusStateFromString("None"), APPARATUS_STATE_NONE);
  EXPECT_EQ(ApparatusStateFromString("Busy"), -1);
}

TEST_F(ApparatusSounds, FindMatchesApplianceKindIngredientAndPlace)
{
  CSoundObject* otherAppliance = Sound("Oven", "Apparatus_Started");
  CSoundObject* placeTwo = Sound("Grill", "Apparatus_Started", nullptr, 2);
  CSoundObject* anyPlace = Sound("Grill", "Apparatus_Started");
  CSoundObject* patty = Sound("Grill", "Apparatus_Burned", "Patty", 1);
  CSoundObject* custom = Sound("Grill", "Sizzle", "Patty", 3);
  const struct {
    const char* apparatus;
    int kind;
    const char* ingredient;
    int place;
    CSoundObject* expected;
  } cases[] = {
      {"Oven", APPARATUS_SOUND_STARTED, nullptr, -1, otherAppliance},
      {"Grill", APPARATUS_SOUND_STARTED, nullptr, -1, placeTwo},
      {"Grill", APPARATUS_SOUND_STARTED, nullptr, 2, placeTwo},
      {"Grill", APPARATUS_SOUND_STARTED, nullptr, 3, nullptr},
      {"Grill", APPARATUS_SOUND_STARTED, "", -1, placeTwo},
      {"Grill", APPARATUS_SOUND_STARTED, "Patty", -1, nullptr},
      {"Grill", APPARATUS_SOUND_BURNED, nullptr, 1, patty},
      {"Grill", APPARATUS_SOUND_BURNED, "Patty", 1, patty},
      {"Grill", APPARATUS_SOUND_BURNED, "Bun", 1, nullptr},
      {"grill", APPARATUS_SOUND_STARTED, nullptr, -1, nullptr},
      {nullptr, APPARATUS_SOUND_STARTED, nullptr, -1, nullptr},
  };
  // A place of -1 and a null or empty ingredient put no condition on the search. So case 1 gives
  // placeTwo, which was added before anyPlace, and case 3 gives null, because placeTwo is at 2 and
  // anyPlace has no place. An ingredient that is asked for has to be present: "Patty" finds no
  // started sound in case 5.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(table->Find(c.apparatus, c.kind, c.ingredient, c.place), c.expected) << "case " << i;
  }
  (void)anyPlace;

  // A place asked for skips sounds without "PlaceNR".
  table->Clear();
  Sound("Grill", "Apparatus_Working");
  EXPECT_EQ(table->Find("Grill", APPARATUS_SOUND_WORKING, nullptr, 2), nullptr);
  EXPECT_NE(table->Find("Grill", APPARATUS_SOUND_WORKING, nullptr, -1), nullptr);

  // Clearing empties the table but the fixture still owns the sounds, so they can be added again.
  table->Clear();
  table->Add(custom);
  table->Add(anyPlace);
  // "Sizzle" is not one of the kind names, so this sound is reached by its text; its "Patty" and
  // place 3 are not compared.
  EXPECT_EQ(table->FindNamed("Grill", "Sizzle"), custom) << "ingredient and place do not matter";
  EXPECT_EQ(table->FindNamed("Grill", "Apparatus_Started"), anyPlace);
  EXPECT_EQ(table->FindNamed("Grill", "sizzle"), nullptr);
  EXPECT_EQ(table->FindNamed(nullptr, "Sizzle"), nullptr);
  EXPECT_EQ(table->FindNamed("Grill", nullptr), nullptr);
}

TEST_F(ApparatusSounds, PlayingGoesThroughTheSoundLoader)
{
  CSoundObject* burned = Sound("Grill", "Apparatus_Burned");
  CSoundObject* custom = Sound("Grill", "Sizzle");
  table->Play("Grill", APPARATUS_SOUND_BURNED, nullptr, -1);
  table->Play("Grill", APPARATUS_SOUND_WORKING, nullptr, -1);
  table->PlayNamed("Grill", "Sizzle");
  table->PlayNamed("Grill", "Missing");
  // The two requests without a matching sound must not reach the loader, not even as null entries.
  EXPECT_EQ(sounds->played, (std::vector<CSoundObject*>{burned, custom}));
}

} // namespace
