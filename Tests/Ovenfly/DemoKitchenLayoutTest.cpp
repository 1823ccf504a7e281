// Every demo kitchen laid out as the restaurant loads it, on the widest
// (16:9) and the narrowest (4:3) screen the game shows: each appliance's
// pictures (its body, places, outputs and animations; not the item carried
// at the pointer) stand on the screen, clear of the wall's shelf, of the
// guests' tables and of every other appliance.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include <tinyxml2.h>

#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/Spine/Skeleton.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace DemoKitchenLayout {

using namespace Ovenfly;
namespace L = Ulmara::Layout;

// The demo's restaurants, each with the first of its levels, on a screen of
// that many pixels.
struct SKitchen {
  int restaurant;
  int level;
  int width = 1280, height = 720;
};

std::vector<SKitchen> DemoKitchens(int width, int height)
{
  std::map<int, int> first;
  const std::regex name(R"(Level_(\d+)_Loc(\d+)\.xml)");
  for (const auto& entry : std::filesystem::directory_iterator(std::string(SR_SOURCE_DIR) + "/Content/Data/Configs")) {
    std::smatch match;
    const std::string file = entry.path().filename().string();
    if (!std::regex_match(file, match, name))
      continue;
    const int restaurant = std::stoi(match[2]), level = std::stoi(match[1]);
    auto [at, added] = first.emplace(restaurant, level);
    if (!added)
      at->second = std::min(at->second, level);
  }
  std::vector<SKitchen> kitchens;
  for (const auto& [restaurant, level] : first)
    kitchens.push_back({restaurant, level, width, height});
  return kitchens;
}

struct SKitchenBox {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  void Add(float x, float y)
  {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  void Add(const SKitchenBox& other)
  {
    if (!other.Empty()) {
      Add(other.minX, other.minY);
      Add(other.maxX, other.maxY);
    }
  }
  bool Empty() const { return minX > maxX; }
  // Boxes that only touch, or cross by less than a pixel, do not overlap.
  bool Overlaps(const SKitchenBox& other) const
  {
    constexpr float kPixel = 2.0f / 720.0f;
    return std::min(maxX, other.maxX) - std::max(minX, other.minX) > kPixel &&
           std::min(maxY, other.maxY) - std::max(minY, other.minY) > kPixel;
  }
  bool Inside(const SKitchenBox& outer) const
  {
    constexpr float kSlack = 1e-3f;
    return minX >= outer.minX - kSlack && maxX <= outer.maxX + kSlack && minY >= outer.minY - kSlack &&
           maxY <= outer.maxY + kSlack;
  }
};

std::ostream& operator<<(std::ostream& out, const SKitchenBox& box)
{
  return out << "(" << box.minX << ", " << box.minY << ")-(" << box.maxX << ", " << box.maxY << ")";
}

// Whether the appliance stands on the container, which draws beneath it.
bool StandsOn(const CLocationData& location, const std::string& child, const std::string& container)
{
  const IApparatus* holder = location.FindApparatus(container.c_str());
  const IApparatus* standing = location.FindApparatus(child.c_str());
  return holder && standing &&
         std::find(holder->m_children.begin(), holder->m_children.end(), standing) != holder->m_children.end();
}

// Where an object draws, as the renderer places it: a sprite's box about its
// place, a skeleton's attachments in its setup pose at its scale, a scene's
// objects (at the scene's scale); nothing for the rest.
SKitchenBox DrawnBox(const L::IObject* object)
{
  SKitchenBox box;
  if (dynamic_cast<const L::CSpriteObject*>(object)) {
    // As the sprite's quad is placed: its picture's size at the scale it
    // has on screen, its own times that of the scenes it stands in.
    const L::STransform2D& world = object->GetWorldTransform();
    const Ulmara::Vector2 base = object->GetBaseSize();
    const float halfWidth = std::fabs(world.scaleX * base.x) * 0.5f;
    const float halfHeight = std::fabs(world.scaleY * base.y) * 0.5f;
    box.Add(world.x - halfWidth, world.y - halfHeight);
    box.Add(world.x + halfWidth, world.y + halfHeight);
  } else if (const auto* spine = dynamic_cast<const L::CSpineAnimObject*>(object)) {
    Ulmara::CSpineAnimation* animation = spine->GetAnimation();
    if (animation && animation->GetSkeleton()) {
      Ulmara::Vector2 low, high;
      animation->GetBounds(low, high);
      const float unit = 2.0f / float(animation->m_iReferenceHeight);
      const float x = animation->GetSkeleton()->x * unit, y = animation->GetSkeleton()->y * unit;
      // The bounds are the skeleton's own; it is drawn at the object's scale
      // about its place.
      const float sx = animation->m_fScaleX, sy = animation->m_fScaleY;
      if (low.x <= high.x) {
        box.Add(x + low.x * sx, y + low.y * sy);
        box.Add(x + high.x * sx, y + high.y * sy);
      }
    }
  } else if (const auto* scene = dynamic_cast<const L::CSceneObject*>(object)) {
    if (scene->GetLayout() && scene->GetLayout()->GetRoot()) {
      const L::CContainerObject* root = scene->GetLayout()->GetRoot();
      for (int i = 0; i < root->GetChildCount(); ++i)
        box.Add(DrawnBox(root->GetChild(i)));
    }
  }
  return box;
}

// The shelf the kitchen wall's picture (Textures/KitchenWall.bmp.svg, 1296
// by 504) draws at its right, pots and brackets included, in its pixels.
constexpr float kWallWidth = 1296.0f, kWallHeight = 504.0f;
constexpr float kShelfLeft = 1010.0f, kShelfTop = 264.0f, kShelfRight = 1260.0f, kShelfBottom = 364.0f;

SKitchenBox ShelfOn(const SKitchenBox& wall)
{
  const float sx = (wall.maxX - wall.minX) / kWallWidth, sy = (wall.maxY - wall.minY) / kWallHeight;
  SKitchenBox shelf;
  shelf.Add(wall.minX + kShelfLeft * sx, wall.maxY - kShelfBottom * sy);
  shelf.Add(wall.minX + kShelfRight * sx, wall.maxY - kShelfTop * sy);
  return shelf;
}

void PrintTo(const SKitchen& kitchen, std::ostream* out)
{
  *out << "restaurant " << kitchen.restaurant << " at " << kitchen.width << " x " << kitchen.height;
}

class DemoKitchen : public DemoContent::DemoRestaurant, public ::testing::WithParamInterface<SKitchen> {};

TEST_P(DemoKitchen, EveryApplianceStandsOnScreenClearOfTheShelfTheTablesAndTheOtherAppliances)
{
  const SKitchen kitchen = GetParam();
  screenWidth = kitchen.width;
  screenHeight = kitchen.height;
  Load(kitchen.level, kitchen.restaurant);
  ASSERT_FALSE(HasFatalFailure());
  auto* layout = dynamic_cast<Ulmara::CResourceLayout2D*>(location->m_pLayoutResource);
  ASSERT_TRUE(layout && layout->GetLayout());
  const L::CContainerObject* root = layout->GetLayout()->GetRoot();

  // The layout names each object "owner/part"; the kitchen keeps the part
  // only, so the owners are read from the layout's file, in its order.
  std::vector<std::string> names;
  {
    char file[32];
    std::snprintf(file, sizeof file, "Layouts/%02d_Location.2dl", kitchen.restaurant);
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(DemoContent::ReadDemo(file).c_str()), tinyxml2::XML_SUCCESS) << file;
    const tinyxml2::XMLElement* objects = document.RootElement()->FirstChildElement("Objects");
    ASSERT_NE(objects, nullptr) << file;
    for (const auto* object = objects->FirstChildElement("Object"); object;
         object = object->NextSiblingElement("Object"))
      names.emplace_back(object->Attribute("Name") ? object->Attribute("Name") : "");
  }

  SKitchenBox wall;
  std::vector<std::pair<std::string, SKitchenBox>> tables;
  std::map<std::string, std::vector<SKitchenBox>> appliances;
  size_t next = 0;
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const L::IObject* object = root->GetChild(i);
    // Stand-ins the kitchen put beside the layout's objects.
    if (object->GetTypeID() == L::OBJECT_USEROBJECT)
      continue;
    ASSERT_LT(next, names.size());
    const std::string& name = names[next++];
    const size_t slash = name.find('/');
    const std::string owner = name.substr(0, slash), part = name.substr(slash + 1);
    ASSERT_EQ(part, object->GetName() ? object->GetName() : "") << "the kitchen's objects out of the layout's order";
    if (owner == "Kitchen") {
      if (part == "Wall")
        wall = DrawnBox(object);
      else if (part.rfind("Table", 0) == 0)
        tables.emplace_back(part, DrawnBox(object));
      continue;
    }
    // The carried item is drawn at the pointer, wherever the player takes it.
    if (!location->FindApparatus(owner.c_str()) || part.find("Dragged") != std::string::npos)
      continue;
    const SKitchenBox box = DrawnBox(object);
    if (!box.Empty())
      appliances[owner].push_back(box);
  }
  ASSERT_FALSE(wall.Empty()) << "the kitchen has no wall";
  ASSERT_FALSE(tables.empty()) << "the kitchen has no guest tables";
  ASSERT_FALSE(appliances.empty()) << "the kitchen has no appliances";
  const SKitchenBox shelf = ShelfOn(wall);
  SKitchenBox visible;
  const float aspect = float(kitchen.width) / float(kitchen.height);
  visible.Add(-aspect, -1.0f);
  visible.Add(aspect, 1.0f);

  // Each picture on its own: an appliance's parts may stand apart, such as
  // a pour above the machine it fills.
  for (auto at = appliances.begin(); at != appliances.end(); ++at) {
    const auto& [name, boxes] = *at;
    for (const SKitchenBox& box : boxes) {
      EXPECT_TRUE(box.Inside(visible)) << name << " at " << box << " leaves the screen";
      EXPECT_FALSE(box.Overlaps(shelf)) << name << " at " << box << " covers the wall's shelf at " << shelf;
      for (const auto& [table, tableBox] : tables)
        EXPECT_FALSE(box.Overlaps(tableBox)) << name << " at " << box << " covers " << table << " at " << tableBox;
      for (auto other = std::next(at); other != appliances.end(); ++other)
        for (const SKitchenBox& otherBox : other->second)
          EXPECT_TRUE(!box.Overlaps(otherBox) || StandsOn(*location, name, other->first) ||
                      StandsOn(*location, other->first, name))
              << name << " at " << box << " overlaps " << other->first << " at " << otherBox;
    }
  }
}

std::string KitchenName(const ::testing::TestParamInfo<SKitchen>& info)
{
  return "Restaurant" + std::to_string(info.param.restaurant);
}

INSTANTIATE_TEST_SUITE_P(Restaurants, DemoKitchen, ::testing::ValuesIn(DemoKitchens(1280, 720)), KitchenName);
INSTANTIATE_TEST_SUITE_P(RestaurantsAt4x3, DemoKitchen, ::testing::ValuesIn(DemoKitchens(960, 720)), KitchenName);

} // namespace DemoKitchenLayout
