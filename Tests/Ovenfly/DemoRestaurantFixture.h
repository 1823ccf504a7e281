// The demo's restaurants as the program registers them: the fixture that
// loads one of them from the content sources with the real restaurant
// loader, shared by each restaurant's own test file.
#pragma once
#include "Tests/Common/HeadlessDevice.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulUserObject.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Nodes/ovItemNode.h"
#include "Src/Save/ovSaveData.h"
#include "Tools/Spine/DemoSkeletons.h"
#include "Tools/Spine/GuestSkeleton.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tests/Ovenfly/SavedRecords.h"

namespace DemoContent {

using namespace Ovenfly;

// What the content logged while the fixture ran.
inline std::vector<std::string> g_logged;

// The lines logged but those about the pictures, effects, fonts and sounds
// the layouts name: this test has no loaders for them.
inline std::vector<std::string> Warnings()
{
  std::vector<std::string> lines;
  for (const std::string& line : g_logged)
    if (line.find("no resource \"Texture:") == std::string::npos &&
        line.find("no resource \"Effect:") == std::string::npos &&
        line.find("no resource \"Font:") == std::string::npos &&
        line.find("no resource \"Sound:") == std::string::npos && line.rfind("SaveModule:", 0) != 0)
      lines.push_back(line);
  return lines;
}

inline std::string ReadDemo(const char* path)
{
  std::ifstream file(std::string(SR_SOURCE_DIR) + "/Content/Data/" + path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Whether the kitchen layout draws this in place of one of its objects: an
// item node's render function, or an appliance node, which draws itself.
inline bool DrawsInKitchen(const Ovenfly::CLocationData& location, const Ulmara::Layout::CUserObject::Delegate* drawing)
{
  auto* layout = dynamic_cast<Ulmara::CResourceLayout2D*>(location.m_pLayoutResource);
  if (!drawing || !layout || !layout->GetLayout())
    return false;
  const Ulmara::Layout::CContainerObject* root = layout->GetLayout()->GetRoot();
  for (int i = 0; i < root->GetChildCount(); ++i)
    if (root->GetChild(i)->GetTypeID() == Ulmara::Layout::OBJECT_USEROBJECT &&
        static_cast<Ulmara::Layout::CUserObject*>(root->GetChild(i))->m_pDelegate == drawing)
      return true;
  return false;
}

// A restaurant as the program registers it: the demo's configuration and
// the restaurants' resource list over the content folder, with the real
// restaurant loader and restaurant data.
class DemoRestaurant : public RestaurantTest {
protected:
  // Final: a fixture of its own sets itself up in SetUpDemo, which runs only
  // once everything here has been made, so that a failure here stops the
  // whole set-up instead of leaving a fixture without a resource manager.
  void SetUp() final
  {
    RestaurantTest::SetUp();
    if (HasFatalFailure())
      return;
    g_logged.clear();
    Platform::System::SetLogSink([](const char* line) { g_logged.emplace_back(line); });
    content = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8>(
        (std::string(SR_SOURCE_DIR) + "/Content/Data").c_str());
    content->Mount();
    // The guests' skeleton and the restaurants' own are made from their
    // descriptions when the content is built; here they are made the same
    // way, in a folder mounted beside.
    const std::string made = MakeTestDir("demo_guest");
    if (const std::string failed = MakeSkeletons(made); !failed.empty())
      FAIL() << failed;
    guests = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8>(made.c_str());
    guests->Mount();
    manager = Ulmara::CResourceManager::GetInstance();
    manager->AddLoader(new Ulmara::CResourceDescriptorList::Loader(manager));
    // A kitchen's panels name their phrases' dictionaries.
    manager->AddLoader(new Ulmara::CResourceDictionary::Loader(nullptr, &dispatcher));
    WriteXml("XmlFile:Configs.GameConfig", "GameConfig.xml", ReadDemo("Configs/GameConfig.xml"));
    manager->AddResourceList("Configs/LocationResources.res", nullptr);
    SetUpDemo();
  }
  // What a fixture of its own adds once the demo is set up.
  virtual void SetUpDemo() {}

  // Writes each skeleton into the folder; answers what failed, or nothing.
  std::string MakeSkeletons(const std::string& made)
  {
    std::filesystem::create_directories(made + "/Customers");
    std::vector<std::string> looks;
    std::string error;
    if (!Tools::ParseGuestDescription(ReadDemo("Customers/Guest.json.guest"), looks, error))
      return "Customers/Guest.json.guest: " + error;
    std::ofstream(made + "/Customers/Guest.json") << Tools::GuestSkeletonText(looks);
    std::filesystem::create_directories(made + "/Layouts");
    for (const auto& entry : std::filesystem::directory_iterator(skeletonsFolder)) {
      const std::filesystem::path path = entry.path();
      if (path.stem().extension() != ".json")
        continue;
      std::string json;
      const std::string kind = path.extension().string().substr(1);
      std::ifstream file(path);
      const std::string text{std::istreambuf_iterator<char>(file), {}};
      if (!Tools::MakeDemoSkeleton(kind, text, json, error))
        return path.filename().string() + ": " + error;
      std::ofstream(made + "/Layouts/" + path.stem().string()) << json;
    }
    return {};
  }
  // Where the restaurants' skeleton descriptions are read from.
  std::string skeletonsFolder = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts";

  void TearDown() override
  {
    Platform::System::SetLogSink(nullptr);
    screen.reset();
    if (game)
      game->ReleaseManagers();
    game.reset();
    records.reset();
    RestaurantTest::TearDown();
    guests.reset();
    content.reset();
  }
  Ovenfly::SGameParts Parts() override
  {
    Ovenfly::SGameParts parts = AllParts();
    parts.restaurantLoader = nullptr;
    return parts;
  }

  // Loads the restaurant and starts the level as the restaurant screen does:
  // its layout list first, then the loader frame by frame.
  void Load(int level, int restaurant = 1)
  {
    records = std::make_unique<SavedRecords>(MakeTestDir("demo_restaurant"));
    records->Bind(*game);
    // The records start from a fresh engine: a screen asked for is made after.
    if (screenWidth > 0)
      screen = std::make_unique<HeadlessDevice>(float(screenWidth), float(screenHeight));
    game->Init();
    if (changeRecord && game->GetSaveData())
      changeRecord(*game->GetSaveData());
    game->m_iCurrentLocation = restaurant;
    location = dynamic_cast<CLocationData*>(game->GetLocationData());
    ASSERT_NE(location, nullptr);
    char listName[16];
    std::snprintf(listName, sizeof listName, "%02d_Location", restaurant);
    if (Ulmara::CResourceBase* list = manager->FindResource(listName)) {
      RequestResourceContainers(list);
      RequestResourceLeaves(list);
    }
    QueueRequestedResources();
    CommitQueuedLoads(manager);
    IRestaurantLoader* loader = game->GetRestaurantLoader();
    for (int frame = 0; frame < 20; ++frame) {
      if (loader->LoadLevel(level))
        return;
      CommitQueuedLoads(manager);
    }
    FAIL() << "the level never started";
  }

  // Changes the fresh record before the next Load reads the restaurant.
  std::function<void(Ovenfly::SSaveData&)> changeRecord;
  // A screen of that many pixels for the next Load, which lays the kitchen
  // out for it; none (0) by default.
  int screenWidth = 0, screenHeight = 0;
  std::unique_ptr<HeadlessDevice> screen;

  CApparatus* Appliance(const char* name)
  {
    return dynamic_cast<CApparatus*>(location->FindApparatus(name));
  }
  // The nodes of an appliance's places, its carried item left out.
  static std::vector<CItemNode*> Places(CApparatus* apparatus)
  {
    std::vector<CItemNode*> places;
    for (IItemNode* node : apparatus->m_lItemNodes)
      if (auto* item = dynamic_cast<CItemNode*>(node); item && item->m_iPlace >= 1)
        places.push_back(item);
    return places;
  }
  // How many pictures a guest's bubble shows for a lone request of the dish,
  // drawn as its last maker gives it (-1: no dish, maker or bubble place).
  int BubblePictures(const char* name)
  {
    CDish* dish = location->FindDish(name);
    EXPECT_TRUE(dish && dish->m_pProducer) << name;
    if (!dish || !dish->m_pProducer)
      return -1;
    CRequestBubble::SPlacement* placement =
        location->m_dishBubble.FindPlacement(1, 1, location->GetApparatusIndex(dish->m_pProducer->GetName()));
    EXPECT_TRUE(placement && placement->current) << name;
    if (!placement || !placement->current)
      return -1;
    SCustomerState guest{0.0f, 1.0f, 0, nullptr, 1};
    guest.m_pLocation = location;
    SRequestVisual visual;
    visual.dish = dish;
    guest.AddDishVisual(visual, placement->current, true, 0.0f, 0.0f, 1.0f, 1.0f);
    int shown = 0;
    for (const auto& record : visual.records)
      shown += record->visible;
    return shown;
  }
  // Lets the carried node go so that its picture lands on the point, as a
  // drag ends.
  static bool DropOn(CApparatus* to, Ulmara::Vector2 on, IItemNode* slot)
  {
    auto* carried = dynamic_cast<CItemNode*>(slot);
    return carried && to->OnPointerUp({on.x - carried->m_grabOffset.x, on.y - carried->m_grabOffset.y}, carried);
  }
  // An appliance with its places bound: each place holds its pictures and
  // is drawn by its own node where drawnByPlace (else by the kitchen's
  // sprites); its carried item is drawn too.
  void ExpectPlaces(const char* name, int count, bool drawnByPlace = true)
  {
    CApparatus* apparatus = Appliance(name);
    ASSERT_NE(apparatus, nullptr) << name;
    EXPECT_TRUE(apparatus->m_bAvailable) << name;
    const std::vector<CItemNode*> places = Places(apparatus);
    for (CItemNode* item : places) {
      EXPECT_FALSE(item->GetItemData().m_objects.empty()) << name << " place " << item->m_iPlace;
      EXPECT_EQ(IsDrawnInKitchen(item), drawnByPlace) << name << " place " << item->m_iPlace;
    }
    EXPECT_EQ(int(places.size()), count) << name;
    EXPECT_TRUE(DrawsCarriedItem(name)) << name;
  }
  struct SMaker {
    const char* dish;
    const char* maker;
  };
  // Each dish is made by the appliance that hands it to the guests.
  void ExpectMakers(std::initializer_list<SMaker> makers)
  {
    for (const SMaker& m : makers) {
      const CDish* dish = location->FindDish(m.dish);
      ASSERT_NE(dish, nullptr) << m.dish;
      EXPECT_EQ(dish->m_pProducer, Appliance(m.maker)) << m.dish;
    }
  }
  // The kitchen draws an appliance's carried item where the appliance's
  // drag object stands in its layout; without one it is never drawn.
  bool DrawsCarriedItem(const char* name)
  {
    CApparatus* apparatus = Appliance(name);
    return IsDrawnInKitchen(apparatus ? dynamic_cast<CItemNode*>(apparatus->m_pcDragNode) : nullptr);
  }
  // Whether the kitchen layout holds the node's drawing in place of one of
  // its objects.
  bool IsDrawnInKitchen(CItemNode* drag) { return drag && DrawsInKitchen(*location, drag->GetRenderFunction()); }

  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8> content;
  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8> guests;
  Ulmara::CResourceManager* manager = nullptr;
  std::unique_ptr<SavedRecords> records;
};

} // namespace DemoContent
