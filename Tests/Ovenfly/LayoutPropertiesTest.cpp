/*
 * Builds layout objects in memory, hands them to the free property functions and compares the
 * results, so no layout file is needed. The getter tests fill a PropertyObject by property name
 * and read it back through the matching getter. Condition and aspect names go straight to their
 * lookup functions as text. The aspect filter also depends on the global render device, so its
 * test writes the back buffer size before each check and zeroes it at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "Framework/Layout/ulUserObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "ZarN/ZRenderDevice.h"

namespace {

using namespace Ovenfly;
using namespace Ulmara::Layout;

struct PropertyObject : CUserObject {
  PropertyObject() : CUserObject(nullptr) {}
  void Text(const char* name, const char* value)
  {
    auto* property = new CStringProperty(name, PROP_STRING);
    property->SetValue(value);
    GetProperties()->AddProperty(property);
  }
  // Returns the new property so that a caller can go on to link it to another one.
  CGenericProperty<int>* Int(const char* name, int value)
  {
    auto* property = new CGenericProperty<int>(name, value);
    GetProperties()->AddProperty(property);
    return property;
  }
};

TEST(LayoutProperties, MissingPropertiesGiveTheirFallbacks)
{
  PropertyObject none;
  // The braced list compiles only while these functions share one type; a getter with another
  // signature needs its own check.
  for (auto getter : {GetPropertyUIID, GetPropertyUISetID, GetPropertyApparatusUpgrade, GetPropertyIngredientTypeID,
                      GetPropertyIngredientUpgrade, GetPropertyPlaceNR, GetPropertyRenderSubstituteNr,
                      GetPropertyStateNr, GetPropertyRequestPlaceColumn, GetPropertyRequestPlaceRow,
                      GetPropertyLocUpgrades})
    EXPECT_EQ(getter(&none), -1);
  // EXPECT_STREQ tells a null pointer from an empty string, so these getters must return "" and
  // not null.
  for (auto getter : {GetPropertyApparatusPart, GetPropertyApparatusState, GetPropertyDish, GetPropertyUIElement,
                      GetPropertyUIScrollBoxPart, GetPropertyUIState, GetPropertyIngredientCondition,
                      GetPropertyUIRefillCupcakesPart})
    EXPECT_STREQ(getter(&none), "");
  // Unlike the text getters above, a missing side corner is null, so callers have to test for it.
  EXPECT_EQ(GetPropertySideCorner(&none), nullptr);
  EXPECT_STREQ(GetPropertyApparatusLoc(&none, 3), "");
  for (auto getter : {GetPropertyApparatusAutomatic, GetPropertyLoop, GetPropertySelectionZone,
                      GetPropertyUIChallengePart, GetPropertyVideoAd})
    EXPECT_FALSE(getter(&none));
  EXPECT_EQ(GetPropertyDelay(&none), -1.0f);
  EXPECT_EQ(GetPropertyScalePercent(&none), -1.0f);
  const Ulmara::Vector4 glow = GetPropertyGlowColor(&none);
  EXPECT_EQ(glow.x + glow.y + glow.z + glow.w, 0.0f);
  EXPECT_EQ(GetPropertyPlaceNR(nullptr), -1);

  // A property of another kind under the name reads as missing.
  PropertyObject wrongKind;
  // The text "4" is not converted to a number: the getter wants an integer property.
  wrongKind.Text("PlaceNR", "4");
  EXPECT_EQ(GetPropertyPlaceNR(&wrongKind), -1);
}

TEST(LayoutProperties, PresentPropertiesReadThroughTheirLinksInAnyCase)
{
  PropertyObject source;
  source.Int("PlaceNR", 6);
  PropertyObject object;
  // The object's own value is 2 and the linked one 6, so reading 6 proves that the link wins. The
  // source is declared first and therefore outlives the object that links to it.
  object.Int("placenr", 2)->SetLink(source.FindProperty("PlaceNR"));
  object.Int("UI_ID", -1);
  object.Text("SIDECORNER", "left");
  // The index is part of the name as two digits: 7 finds Loc07, while 70 finds nothing and gives
  // "".
  object.Text("Apparatus_Loc07", "Oven");
  object.Text("Ingredient_Loc05", "Dough");
  object.Text("Ingredient_Loc12", "Cream");
  object.GetProperties()->AddProperty(new CGenericProperty<float>("Delay", PROP_FLOAT, 0.5f));
  object.GetProperties()->AddProperty(new CGenericProperty<bool>("Loop", PROP_BOOL, true));
  // No name is passed for the colour, yet GetPropertyGlowColor is expected to find it.
  object.GetProperties()->AddProperty(new CGenericProperty<Ulmara::Vector4>(0.1f, 0.2f, 0.3f, 0.4f));

  EXPECT_EQ(GetPropertyPlaceNR(&object), 6);
  EXPECT_EQ(GetPropertyUIID(&object), -1);
  EXPECT_STREQ(GetPropertySideCorner(&object), "left");
  EXPECT_STREQ(GetPropertyApparatusLoc(&object, 7), "Oven");
  EXPECT_STREQ(GetPropertyApparatusLoc(&object, 70), "");
  EXPECT_STREQ(GetPropertyIngredientLoc(&object, 5), "Dough");
  EXPECT_STREQ(GetPropertyIngredientLoc(&object, 12), "Cream");
  EXPECT_EQ(GetPropertyDelay(&object), 0.5f);
  EXPECT_TRUE(GetPropertyLoop(&object));
  EXPECT_EQ(GetPropertyGlowColor(&object).z, 0.3f);
}

TEST(LayoutProperties, RequestPlaceReadsColumnAndRow)
{
  struct Case {
    const char* text;
    int column;
    int row;
  };
  // Both numbers must be present or both read as -1, and anything after a second slash is ignored.
  // Nine digits are accepted and ten refused, leading zeros included; nine digits always fit a
  // 32-bit int.
  for (const Case& c : std::initializer_list<Case>{{"1/3", 1, 3},
                                                     {"12/40", 12, 40},
                                                     {"2/3/9", 2, 3},
                                                     {"13", -1, -1},
                                                     {"/3", -1, -1},
                                                     {"3/", -1, -1},
                                                     {"", -1, -1},
                                                     {"0000000001/2", -1, -1},
                                                     {"000000001/2", 1, 2}}) {
    PropertyObject object;
    object.Text("RequestPlace", c.text);
    EXPECT_EQ(GetPropertyRequestPlaceColumn(&object), c.column) << c.text;
    EXPECT_EQ(GetPropertyRequestPlaceRow(&object), c.row) << c.text;
  }
}

TEST(LayoutProperties, ConditionsAndAspectNamesMatchExactly)
{
  EXPECT_EQ(ParseItemCondition("Raw"), 0);
  EXPECT_EQ(ParseItemCondition("Combined"), 1);
  EXPECT_EQ(ParseItemCondition("Cooked"), 2);
  EXPECT_EQ(ParseItemCondition("Burned"), 3);
  EXPECT_EQ(ParseItemCondition("cooked"), -1);
  EXPECT_EQ(ParseItemCondition(nullptr), -1);

  ASSERT_NE(FindAspectRatio("19.5:9"), nullptr);
  EXPECT_FLOAT_EQ(FindAspectRatio("19.5:9")->ratio, 2.1666667f);
  EXPECT_FLOAT_EQ(FindAspectRatio("14:9")->ratio, 1.5555556f);
  // The trailing space makes the name unknown, because names are not trimmed.
  EXPECT_EQ(FindAspectRatio("16:9 "), nullptr);
  EXPECT_EQ(FindAspectRatio("21:9"), nullptr);
  EXPECT_EQ(FindAspectRatio(nullptr), nullptr);
}

TEST(LayoutProperties, AspectFilterShowsBetweenTheNamedBounds)
{
  struct Case {
    const char* min;
    const char* max;
    bool at4x3;
    bool at16x9;
    bool at19x9;
  };
  // The ratios are about 1.333, 1.778 and 2.167, that is 4:3, 16:9 and 19.5:9.
  const int sizes[3][2] = {{1024, 768}, {1920, 1080}, {2340, 1080}};
  // The lower bound is exclusive and the upper inclusive: a minimum of 16:9 hides the object at
  // 1920x1080, a maximum of 16:9 still shows it. An unknown name sets no bound.
  for (const Case& c : std::initializer_list<Case>{{nullptr, nullptr, true, true, true},
                                                     {"16:9", nullptr, false, false, true},
                                                     {nullptr, "16:9", true, true, false},
                                                     {"4:3", "19.5:9", false, true, true},
                                                     {"16:9 ", "4:3 ", true, true, true},
                                                     {"21:9", nullptr, true, true, true}}) {
    PropertyObject object;
    // Null leaves the property out altogether, which differs from adding an empty text.
    if (c.min)
      object.Text("RequiredAspectRatioMin", c.min);
    if (c.max)
      object.Text("RequiredAspectRatioMax", c.max);
    const bool expected[3] = {c.at4x3, c.at16x9, c.at19x9};
    for (int i = 0; i < 3; ++i) {
      Zarn::g_Device.backBufferWidth = sizes[i][0];
      Zarn::g_Device.backBufferHeight = sizes[i][1];
      EXPECT_EQ(IsAspectRatioAllowed(&object), expected[i])
          << (c.min ? c.min : "-") << " " << (c.max ? c.max : "-") << " at " << sizes[i][0];
    }
  }
  // The device is global, so the last size would otherwise carry over into later tests.
  Zarn::g_Device.backBufferWidth = Zarn::g_Device.backBufferHeight = 0;
}

} // namespace
