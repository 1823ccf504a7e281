// The demo's map as its layout gives it: each restaurant with a level is a
// house of its own, open and locked (a picture no other restaurant's house
// uses), with its name under it.
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace DemoMapHouses {

// Restaurants are taken from the level file names, so one without a level file is not looked for
// on the map. The set folds a restaurant's levels together: Level_1_Loc02.xml and
// Level_2_Loc02.xml both give 2.
std::set<int> DemoRestaurants()
{
  std::set<int> restaurants;
  const std::regex name(R"(Level_\d+_Loc(\d+)\.xml)");
  for (const auto& entry : std::filesystem::directory_iterator(std::string(SR_SOURCE_DIR) + "/Content/Data/Configs")) {
    std::smatch match;
    // The match holds iterators into this string, so the name needs a variable that lives until
    // match[1] has been read.
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, match, name))
      restaurants.insert(std::stoi(match[1]));
  }
  return restaurants;
}

// Missing Properties, a missing property and an empty one all come back as "", not null, so
// callers can hand the result straight to atoi, sscanf or a std::string. The text belongs to the
// document and is valid only while that lives.
const char* Property(const tinyxml2::XMLElement* object, const char* name)
{
  const tinyxml2::XMLElement* properties = object->FirstChildElement("Properties");
  const tinyxml2::XMLElement* property = properties ? properties->FirstChildElement(name) : nullptr;
  return property && property->GetText() ? property->GetText() : "";
}

struct SMapPoint {
  float x = 0.0f, y = 0.0f;
};

// Reads "x;y", so "0.5;-1.25" gives x 0.5 and y -1.25. An object without an Offset stays at 0, 0,
// since sscanf then writes nothing.
SMapPoint Offset(const tinyxml2::XMLElement* object)
{
  SMapPoint at;
  std::sscanf(Property(object, "Offset"), "%f;%f", &at.x, &at.y);
  return at;
}

// The asset a sprite draws or a phrase text shows.
std::string SourceAsset(const tinyxml2::XMLElement* object, const char* source)
{
  const tinyxml2::XMLElement* element = object->FirstChildElement(source);
  return element ? Property(element, "Asset") : "";
}

TEST(DemoMap, EachRestaurantIsAHouseOfItsOwnWithItsNameUnderIt)
{
  tinyxml2::XMLDocument document;
  ASSERT_EQ(document.Parse(DemoContent::ReadDemo("Layouts/RestaurantSelection.2dl").c_str()), tinyxml2::XML_SUCCESS);
  // Texture name to file name. Houses are compared by file, because two texture names can point at
  // the same picture.
  std::map<std::string, std::string> files;
  for (const auto* directory = document.RootElement()->FirstChildElement("Resources")->FirstChildElement("Directory");
       directory; directory = directory->NextSiblingElement("Directory"))
    for (const auto* texture = directory->FirstChildElement("Texture"); texture;
         texture = texture->NextSiblingElement("Texture"))
      files[texture->Attribute("Name")] = texture->Attribute("FileName");

  // Which restaurants draw each picture, open or locked.
  std::map<std::string, std::set<int>> drawnBy;
  std::map<int, SMapPoint> houses;
  std::map<int, const tinyxml2::XMLElement*> names;
  const std::set<int> restaurants = DemoRestaurants();
  const tinyxml2::XMLElement* objects = document.RootElement()->FirstChildElement("Objects");
  for (const auto* object = objects->FirstChildElement("Object"); object;
       object = object->NextSiblingElement("Object")) {
    // An object without a PlaceNR reads as 0 and is dropped below, unless a restaurant has that
    // number.
    const int place = std::atoi(Property(object, "PlaceNR"));
    if (!restaurants.count(place))
      continue;
    const std::string role = Property(object, "UI_RestSelectionScreenPart");
    // All three states count towards the picture's users, but only the open house gives the
    // position the name is measured against.
    if (role == "Restaurant_Unlocked" || role == "Restaurant_Locked" || role == "Restaurant_ForSale") {
      const std::string texture = SourceAsset(object, "ImageSource");
      // Checked before the lookup below, which would otherwise add an empty file name for an
      // unknown texture.
      ASSERT_TRUE(files.count(texture)) << object->Attribute("Name") << " draws " << texture;
      drawnBy[files[texture]].insert(place);
      if (role == "Restaurant_Unlocked")
        houses[place] = Offset(object);
    } else if (std::string(object->Attribute("Type")) == "Text" &&
               SourceAsset(object, "TextSource") == "Dictionary:RestaurantNames") {
      names[place] = object;
    }
  }

  // The sets hold restaurants, not objects, so one restaurant may use a picture for several of its
  // states; a second restaurant on the same file makes the size 2 and fails.
  for (const auto& [file, places] : drawnBy)
    EXPECT_EQ(places.size(), 1u) << file << " is the house of " << places.size() << " restaurants";
  for (const int restaurant : restaurants) {
    SCOPED_TRACE("restaurant " + std::to_string(restaurant));
    // These two checks end the test, as the lookups after them would insert a house at 0, 0 or a
    // null name that is then dereferenced.
    ASSERT_TRUE(houses.count(restaurant)) << "no open house";
    ASSERT_TRUE(names.count(restaurant)) << "no name";
    const tinyxml2::XMLElement* name = names[restaurant];
    char phrase[16];
    // Two digits at least: restaurant 3 expects LOCATION_03.
    std::snprintf(phrase, sizeof phrase, "LOCATION_%02d", restaurant);
    EXPECT_STREQ(Property(name->FirstChildElement("TextSource"), "PhraseID"), phrase);
    // Under the house (0.8 square about its place), above its play button.
    const SMapPoint house = houses[restaurant], at = Offset(name);
    EXPECT_NEAR(at.x, house.x, 0.01f);
    // Here y grows upwards and 0.4 is half the house's height. For a house at y 1.0 the name must
    // lie strictly between 0.5 and 0.6.
    EXPECT_LT(at.y, house.y - 0.4f);
    EXPECT_GT(at.y, house.y - 0.5f);
  }
}

// The map's houses are not held with the map but by their restaurants, each
// for the state it shows (open, locked or for sale): the pictures of the
// other states stay unloaded.
TEST(DemoMap, OnlyTheHousesOfTheShownStatesAreLoaded)
{
  tinyxml2::XMLDocument document;
  ASSERT_EQ(document.Parse(DemoContent::ReadDemo("Layouts/RestaurantSelection.2dl").c_str()), tinyxml2::XML_SUCCESS);
  std::map<std::string, bool> onRequest; // by name: loaded only when asked for by itself
  // Given a second argument, tinyxml2's Attribute returns null unless the value equals it, so a
  // texture with no Load attribute, or with another value, is recorded as false.
  for (const auto* directory = document.RootElement()->FirstChildElement("Resources")->FirstChildElement("Directory");
       directory; directory = directory->NextSiblingElement("Directory"))
    for (const auto* texture = directory->FirstChildElement("Texture"); texture;
         texture = texture->NextSiblingElement("Texture"))
      onRequest[texture->Attribute("Name")] = texture->Attribute("Load", "False") != nullptr;

  std::set<std::string> houses;
  const tinyxml2::XMLElement* objects = document.RootElement()->FirstChildElement("Objects");
  for (const auto* object = objects->FirstChildElement("Object"); object;
       object = object->NextSiblingElement("Object")) {
    const std::string texture = SourceAsset(object, "ImageSource");
    if (texture.empty())
      continue;
    const std::string role = Property(object, "UI_RestSelectionScreenPart");
    // A prefix test, so every state's picture is gathered, whichever restaurant it belongs to.
    if (role.rfind("Restaurant_", 0) == 0)
      houses.insert(texture);
  }
  // Without this the loop below would pass on a map where no house was found.
  ASSERT_GE(houses.size(), 2u);
  // A house texture missing from the resources also fails here, since the lookup then yields
  // false.
  for (const std::string& texture : houses)
    EXPECT_TRUE(onRequest[texture]) << texture << " is loaded with the map";
}

} // namespace DemoMapHouses
