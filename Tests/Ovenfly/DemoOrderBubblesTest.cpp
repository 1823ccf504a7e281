// Every order of every demo level laid out in its guest's bubble as the
// restaurant builds it: each dish of the order gets its pictures, each
// component of a dish is shown, and every picture lies inside the bubble.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/Spine/Skeleton.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Nodes/ovCustomerNode.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace DemoOrderBubbles {

using namespace Ovenfly;
namespace L = Ulmara::Layout;

struct SLevelFile {
  int restaurant;
  int level;
};

// The levels the demo ships, from their file names.
std::vector<SLevelFile> DemoLevels()
{
  std::vector<SLevelFile> levels;
  const std::regex name(R"(Level_(\d+)_Loc(\d+)\.xml)");
  for (const auto& entry : std::filesystem::directory_iterator(std::string(SR_SOURCE_DIR) + "/Content/Data/Configs")) {
    std::smatch match;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, match, name))
      levels.push_back({std::stoi(match[2]), std::stoi(match[1])});
  }
  std::sort(levels.begin(), levels.end(), [](const SLevelFile& a, const SLevelFile& b) {
    return a.restaurant != b.restaurant ? a.restaurant < b.restaurant : a.level < b.level;
  });
  return levels;
}

struct SBox {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  void Add(float x, float y)
  {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  bool Empty() const { return minX > maxX; }
  bool Inside(const SBox& outer) const
  {
    constexpr float kSlack = 1e-4f;
    return minX >= outer.minX - kSlack && maxX <= outer.maxX + kSlack && minY >= outer.minY - kSlack &&
           maxY <= outer.maxY + kSlack;
  }
};

std::ostream& operator<<(std::ostream& out, const SBox& box)
{
  return out << "(" << box.minX << ", " << box.minY << ")-(" << box.maxX << ", " << box.maxY << ")";
}

// The bubble's frame about its place: every frame sprite but the patience
// meter, which the dishes need not reach.
SBox FrameBox(const CRequestBubble& bubble)
{
  SBox box;
  for (const L::IObject* object : bubble.m_baseObjects) {
    if (!dynamic_cast<const L::CSpriteObject*>(object) || std::strstr(object->GetName(), "Fill"))
      continue;
    const Ulmara::Vector2 at = object->GetPosition();
    const Ulmara::Vector2 size = object->GetSize();
    box.Add(at.x - size.x * 0.5f, at.y - size.y * 0.5f);
    box.Add(at.x + size.x * 0.5f, at.y + size.y * 0.5f);
  }
  return box;
}

// Where a shown picture draws in a bubble at the place's origin, fully grown.
SBox PictureBox(const SItemObject& record)
{
  SBox box;
  L::SSpriteQuad quad;
  if (PlaceEntrySprite(record, {0.0f, 0.0f}, 1.0f, quad)) {
    for (const Ulmara::Vector2& corner : quad.positions)
      box.Add(corner.x, corner.y);
  } else if (PoseEntrySpine(record, {0.0f, 0.0f}, 1.0f)) {
    Ulmara::CSpineAnimation* animation = static_cast<L::CSpineAnimObject*>(record.object)->GetAnimation();
    Ulmara::Vector2 low, high;
    animation->GetBounds(low, high);
    const float unit = 2.0f / float(animation->m_iReferenceHeight);
    const float x = animation->GetSkeleton()->x * unit, y = animation->GetSkeleton()->y * unit;
    if (low.x <= high.x) {
      box.Add(x + low.x, y + low.y);
      box.Add(x + high.x, y + high.y);
    }
  }
  return box;
}

// Whether the bubble leaves the component out: its pictures have one for the
// component's ingredient that stays hidden, and no shown picture draws the
// whole dish instead (a Spine picture lays every component out on itself; a
// picture of no ingredient, or named after the dish, is the dish). A
// component the pictures have nothing for, such as the filling of a wrap, is
// drawn by the dish's look.
bool LeavesOut(const SRequestVisual& visual, const COutputItem* item, int restaurant)
{
  bool hidden = false;
  for (const auto& record : visual.records) {
    if (!record->object)
      continue;
    const char* ingredient = GetPropertyIngredientLoc(record->object, restaurant);
    const bool names = std::strcmp(ingredient, item->GetName()) == 0;
    if (!record->visible) {
      hidden = hidden || names;
      continue;
    }
    if (names || !*ingredient || record->object->GetTypeID() == L::OBJECT_SPINEANIM ||
        record->dish == visual.dish->GetName())
      return false;
  }
  return hidden;
}

void PrintTo(const SLevelFile& file, std::ostream* out)
{
  *out << "restaurant " << file.restaurant << " level " << file.level;
}

class DemoOrderBubble : public DemoContent::DemoRestaurant, public ::testing::WithParamInterface<SLevelFile> {};

TEST_P(DemoOrderBubble, ShowsEveryDishOfEveryOrderWholeAndInsideTheBubble)
{
  const SLevelFile file = GetParam();
  Load(file.level, file.restaurant);
  ASSERT_FALSE(HasFatalFailure());
  SCustomerState* guest = location->FindCustomerByPlace(1);
  ASSERT_NE(guest, nullptr);
  const SBox frame = FrameBox(location->m_dishBubble);
  ASSERT_FALSE(frame.Empty()) << "the bubble has no frame";
  ASSERT_FALSE(location->m_levelCustomers.empty());
  for (const auto& customer : location->m_levelCustomers) {
    std::ostringstream order;
    for (const SCustomerRequest& request : customer->m_requests)
      order << (request.dish ? request.dish->GetName() : "(none)") << " ";
    SCOPED_TRACE("order " + order.str());
    guest->m_pCustomer = customer.get();
    guest->BuildRequestVisuals();
    EXPECT_EQ(guest->m_requestVisuals.size(), size_t(customer->CountOpenRequests()))
        << "a dish of the order has no place in the bubble";
    for (const auto& visual : guest->m_requestVisuals) {
      const CDish* dish = visual->dish;
      EXPECT_TRUE(std::any_of(visual->records.begin(), visual->records.end(),
                              [](const auto& record) { return record->visible && record->object; }))
          << dish->GetName() << " in place " << visual->slot << " shows nothing";
      for (const SItemRecord& component : dish->m_components) {
        if (component.item)
          EXPECT_FALSE(LeavesOut(*visual, component.item, file.restaurant))
              << dish->GetName() << " in place " << visual->slot << " does not show " << component.item->GetName();
      }
      for (const auto& record : visual->records) {
        if (!record->visible || !record->object)
          continue;
        const SBox box = PictureBox(*record);
        EXPECT_FALSE(box.Empty()) << dish->GetName() << ": " << record->object->GetName() << " draws nothing";
        EXPECT_TRUE(box.Inside(frame)) << dish->GetName() << " in place " << visual->slot << ": "
                                       << record->object->GetName() << " at " << box << " outside the bubble "
                                       << frame;
      }
    }
  }
  guest->m_pCustomer = nullptr;
  guest->ClearRequestVisuals();
}

INSTANTIATE_TEST_SUITE_P(Levels, DemoOrderBubble, ::testing::ValuesIn(DemoLevels()),
                         [](const ::testing::TestParamInfo<SLevelFile>& info) {
                           return "Restaurant" + std::to_string(info.param.restaurant) + "Level" +
                                  std::to_string(info.param.level);
                         });

} // namespace DemoOrderBubbles
