// Every order of every demo level laid out in its guest's bubble as the
// restaurant builds it: each dish of the order gets pictures of its own,
// each component of a dish is shown and nothing of another dish is, and
// every picture lies inside the bubble's drawn body, clear of its rim, its
// tail and the patience meter's groove.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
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
#include "Tools/Image/SvgRasterizer.h"

#include <tinyxml2.h>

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
};

std::ostream& operator<<(std::ostream& out, const SBox& box)
{
  return out << "(" << box.minX << ", " << box.minY << ")-(" << box.maxX << ", " << box.maxY << ")";
}

// The bubble's frame picture about its place (the patience meter's fill is
// drawn on its groove).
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

// Where the frame picture draws its body: its white pixels in the rows the
// white spans most of the picture's width, so the rim, the tail below and
// the groove are left out, less a clearance along their edges. Every kitchen's bubble (Layouts/RequestBubble.2dl)
// draws Textures/Bubble.bmp.svg.
class CBubbleBody {
public:
  bool Load(const SBox& frame, std::string& error)
  {
    m_frame = frame;
    if (!Tools::RasterizeSvg(std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/Textures/Bubble.bmp.svg", m_picture,
                             error))
      return false;
    m_body.assign(size_t(m_picture.width) * size_t(m_picture.height), 0);
    for (int y = 0; y < m_picture.height; ++y) {
      int white = 0;
      for (int x = 0; x < m_picture.width; ++x)
        white += IsWhite(x, y) ? 1 : 0;
      if (white * 2 > m_picture.width)
        for (int x = 0; x < m_picture.width; ++x)
          m_body[size_t(y) * size_t(m_picture.width) + size_t(x)] = IsWhite(x, y) ? 1 : 0;
    }
    // A dish keeps a little white between itself and the rim, or it reads
    // as drawn across it.
    for (int pass = 0; pass < kClearance; ++pass) {
      std::vector<uint8_t> inner = m_body;
      for (int y = 0; y < m_picture.height; ++y)
        for (int x = 0; x < m_picture.width; ++x) {
          const bool edge = x == 0 || y == 0 || x + 1 == m_picture.width || y + 1 == m_picture.height ||
                            !At(x - 1, y) || !At(x + 1, y) || !At(x, y - 1) || !At(x, y + 1);
          if (edge)
            inner[size_t(y) * size_t(m_picture.width) + size_t(x)] = 0;
        }
      m_body = std::move(inner);
    }
    return true;
  }

  // Whether every pixel of the frame picture under the box is the body's.
  bool Holds(const SBox& box) const
  {
    const float unitX = (m_frame.maxX - m_frame.minX) / float(m_picture.width);
    const float unitY = (m_frame.maxY - m_frame.minY) / float(m_picture.height);
    // Pixels whose centres the box covers; the picture's rows run down.
    const int left = int(std::ceil((box.minX - m_frame.minX) / unitX - 0.5f));
    const int right = int(std::floor((box.maxX - m_frame.minX) / unitX - 0.5f));
    const int top = int(std::ceil((m_frame.maxY - box.maxY) / unitY - 0.5f));
    const int bottom = int(std::floor((m_frame.maxY - box.minY) / unitY - 0.5f));
    if (left < 0 || top < 0 || right >= m_picture.width || bottom >= m_picture.height)
      return false;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        if (!m_body[size_t(y) * size_t(m_picture.width) + size_t(x)])
          return false;
    return true;
  }

  // The frame picture's pixel under a point in layout units; false off it.
  bool BodyAt(float x, float y) const
  {
    const float px = (x - m_frame.minX) / (m_frame.maxX - m_frame.minX) * float(m_picture.width);
    const float py = (m_frame.maxY - y) / (m_frame.maxY - m_frame.minY) * float(m_picture.height);
    if (px < 0.0f || py < 0.0f || px >= float(m_picture.width) || py >= float(m_picture.height))
      return false;
    return m_body[size_t(py) * size_t(m_picture.width) + size_t(px)] != 0;
  }

private:
  static constexpr int kClearance = 2;

  bool At(int x, int y) const { return m_body[size_t(y) * size_t(m_picture.width) + size_t(x)] != 0; }
  bool IsWhite(int x, int y) const
  {
    const uint8_t* p = m_picture.At(x, y);
    return p[0] >= 250 && p[1] >= 250 && p[2] >= 250 && p[3] >= 250;
  }

  SBox m_frame;
  Tools::SImage m_picture;
  std::vector<uint8_t> m_body;
};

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

// The picture file each sprite of a restaurant's layouts shows, by the
// sprite's name: its kitchen layout and the layouts it names, the order
// bubbles' first. The fixture loads no textures, so the sprites cannot say.
std::map<std::string, std::string> SpritePictures(int restaurant)
{
  std::vector<std::string> files;
  {
    char kitchen[32];
    std::snprintf(kitchen, sizeof kitchen, "%02d_Location", restaurant);
    files.emplace_back(kitchen);
  }
  std::vector<std::map<std::string, std::string>> each(1);
  for (size_t next = 0; next < files.size(); ++next, each.emplace_back()) {
    tinyxml2::XMLDocument document;
    if (document.Parse(DemoContent::ReadDemo(("Layouts/" + files[next] + ".2dl").c_str()).c_str()) !=
        tinyxml2::XML_SUCCESS)
      continue;
    std::map<std::string, std::string> textures;
    std::vector<std::string> nested;
    for (const tinyxml2::XMLElement* resources = document.RootElement()->FirstChildElement("Resources"); resources;
         resources = resources->NextSiblingElement("Resources"))
      for (const auto* directory = resources->FirstChildElement("Directory"); directory;
           directory = directory->NextSiblingElement("Directory"))
        for (const auto* resource = directory->FirstChildElement(); resource;
             resource = resource->NextSiblingElement()) {
          const char* name = resource->Attribute("Name");
          const char* file = resource->Attribute("FileName");
          if (!name || !file)
            continue;
          if (std::strcmp(resource->Name(), "Texture") == 0)
            textures[name] = file;
          else if (std::strcmp(resource->Name(), "Layout2D") == 0 &&
                   std::find(files.begin(), files.end(), file) == files.end())
            nested.emplace_back(file);
        }
    std::stable_partition(nested.begin(), nested.end(),
                          [](const std::string& file) { return file.rfind("Request", 0) == 0; });
    files.insert(files.end(), nested.begin(), nested.end());
    if (const auto* objects = document.RootElement()->FirstChildElement("Objects"))
      for (const auto* object = objects->FirstChildElement("Object"); object;
           object = object->NextSiblingElement("Object")) {
        const char* name = object->Attribute("Name");
        const auto* source = object->FirstChildElement("ImageSource");
        const auto* asset = source && source->FirstChildElement("Properties")
                                ? source->FirstChildElement("Properties")->FirstChildElement("Asset")
                                : nullptr;
        if (!name || !asset || !asset->GetText() || !textures.count(asset->GetText()))
          continue;
        const std::string part = std::strrchr(name, '/') ? std::strrchr(name, '/') + 1 : name;
        each[next].try_emplace(part, textures[asset->GetText()]);
      }
  }
  // A name the bubbles' layouts give wins over the kitchen's own.
  std::map<std::string, std::string> pictures;
  for (const bool request : {true, false})
    for (size_t i = 0; i < files.size(); ++i)
      if ((files[i].rfind("Request", 0) == 0) == request)
        pictures.insert(each[i].begin(), each[i].end());
  return pictures;
}

// A sprite's picture drawn from its source; null when it has none.
const Tools::SImage* DishPicture(const std::map<std::string, std::string>& files, const L::CSpriteObject& sprite)
{
  static std::map<std::string, Tools::SImage> pictures;
  const auto file = files.find(sprite.GetName() ? sprite.GetName() : "");
  if (file == files.end())
    return nullptr;
  auto [it, added] = pictures.try_emplace(file->second);
  if (added) {
    std::string error;
    if (!Tools::RasterizeSvg(std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/Textures/" + file->second + ".bmp.svg",
                             it->second, error))
      it->second = {};
  }
  return it->second.width > 0 ? &it->second : nullptr;
}

// How many of a sprite's opaque pixels, placed as the bubble draws them,
// fall outside the bubble's body; -1 when its picture has no source.
int PixelsOffTheBody(const SItemObject& record, const CBubbleBody& body,
                     const std::map<std::string, std::string>& files)
{
  const auto* sprite = dynamic_cast<const L::CSpriteObject*>(record.object);
  L::SSpriteQuad quad;
  const Tools::SImage* picture = sprite ? DishPicture(files, *sprite) : nullptr;
  if (!picture || !PlaceEntrySprite(record, {0.0f, 0.0f}, 1.0f, quad))
    return -1;
  // Corners: top left, top right, bottom right, bottom left; the picture's
  // top row is drawn at the top unless the sprite flips it.
  const bool flipX = quad.uv[0].x > quad.uv[1].x, flipY = quad.uv[0].y < quad.uv[3].y;
  const Ulmara::Vector2 origin = quad.positions[0];
  const Ulmara::Vector2 across{quad.positions[1].x - origin.x, quad.positions[1].y - origin.y};
  const Ulmara::Vector2 down{quad.positions[3].x - origin.x, quad.positions[3].y - origin.y};
  int off = 0;
  for (int y = 0; y < picture->height; ++y)
    for (int x = 0; x < picture->width; ++x) {
      if (picture->At(x, y)[3] < 160)
        continue;
      float s = (float(x) + 0.5f) / float(picture->width), t = (float(y) + 0.5f) / float(picture->height);
      s = flipX ? 1.0f - s : s;
      t = flipY ? 1.0f - t : t;
      off += body.BodyAt(origin.x + across.x * s + down.x * t, origin.y + across.y * s + down.y * t) ? 0 : 1;
    }
  return off;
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

// What a shown picture draws that is not of the dish: an ingredient the dish
// has no component of, or another dish named on the picture; "" when it is
// the dish's.
std::string ForeignPicture(const SRequestVisual& visual, const SItemObject& record, int restaurant)
{
  if (!record.dish.empty() && record.dish != visual.dish->GetName())
    return "dish " + record.dish;
  const char* ingredient = GetPropertyIngredientLoc(record.object, restaurant);
  if (!*ingredient || record.dish == visual.dish->GetName())
    return "";
  for (const SItemRecord& component : visual.dish->m_components)
    if (component.item && std::strcmp(component.item->GetName(), ingredient) == 0)
      return "";
  return ingredient;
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
  CBubbleBody body;
  std::string error;
  ASSERT_TRUE(body.Load(frame, error)) << error;
  const std::map<std::string, std::string> files = SpritePictures(file.restaurant);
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
        if (component.item) {
          EXPECT_FALSE(LeavesOut(*visual, component.item, file.restaurant))
              << dish->GetName() << " in place " << visual->slot << " does not show " << component.item->GetName();
        }
      }
      for (const auto& record : visual->records) {
        if (!record->visible || !record->object)
          continue;
        const std::string foreign = ForeignPicture(*visual, *record, file.restaurant);
        EXPECT_EQ(foreign, "") << dish->GetName() << " in place " << visual->slot << " shows "
                               << record->object->GetName() << ", a picture of another dish's " << foreign;
        // Each entry lays its dish out on pictures of its own.
        for (const auto& other : guest->m_requestVisuals)
          if (other != visual) {
            for (const auto& theirs : other->records)
              EXPECT_NE(theirs->object, record->object)
                  << dish->GetName() << " in place " << visual->slot << " shares " << record->object->GetName()
                  << " with " << other->dish->GetName() << " in place " << other->slot;
          }
        const SBox box = PictureBox(*record);
        EXPECT_FALSE(box.Empty()) << dish->GetName() << ": " << record->object->GetName() << " draws nothing";
        // A sprite is measured by the pixels it draws, anything else by
        // its box.
        const int off = PixelsOffTheBody(*record, body, files);
        EXPECT_TRUE(off < 0 ? body.Holds(box) : off == 0)
            << dish->GetName() << " in place " << visual->slot << ": " << record->object->GetName() << " at " << box
            << " draws " << (off < 0 ? std::string("its box") : std::to_string(off) + " pixels")
            << " off the body of the bubble " << frame << " (its rim, tail or patience groove)";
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
