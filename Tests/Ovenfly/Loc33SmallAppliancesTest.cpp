/*
 * Tests the trash bin, the scoop and the heap of this location, and that the factory creates each
 * class under its type name. The bin tests call MakeBin, which parses an ignore list and binds a
 * zone and an animated lid, and then move carried items over it. The scoop test wraps appliances
 * in Noting, whose shared log shows in which order an upgrade releases and reloads them. The heap
 * test switches between an idle and an active table picture.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Resources/TexAnim/ulResourceTexAnim.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location33/ovLoc33AutoCooker.h"
#include "Src/Apparatus/Location33/ovLoc33Heap.h"
#include "Src/Apparatus/Location33/ovLoc33Scoop.h"
#include "Src/Apparatus/Location33/ovLoc33TrashBin.h"
#include "Src/Apparatus/ovApparatusFactory.h"
#include "Src/Game/ovItemData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Notes when its resources come and go into a shared list.
template <class Base>
class Noting : public Base {
public:
  Noting(const char* name, int kind, CGameData* game, std::vector<std::string>& log)
      : Base(name, "", kind, game, game->GetDispatcher()), m_log(log)
  {
  }
  // The note is written before the base call, so anything the base releases in other appliances
  // appears after it in the log.
  void ReleaseResources() override
  {
    // Base is a template parameter, so GetName is found only through this.
    m_log.push_back(std::string(this->GetName()) + " release");
    Base::ReleaseResources();
  }
  void AcquireResources() override
  {
    m_log.push_back(std::string(this->GetName()) + " acquire");
    Base::AcquireResources();
  }
  // A reference, so that several appliances write into one list and their order against each other
  // can be read from it.
  std::vector<std::string>& m_log;
};

class Loc33SmallAppliances : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 33;
  }
  void TearDown() override
  {
    // The bin was bound to objects of the layout and built on the game, so it goes before both.
    bin.reset();
    kitchenLayout.reset();
    Loc20Kitchen::TearDown();
  }

  // A bin over the 0.4 square around (1, -0.5) whose lid has four frames,
  // ignoring items meant for the espresso machine or the steamer.
  void MakeBin()
  {
    bin = std::make_unique<CLoc33TrashBin>("Bin", "", int(EApparatusKind::Trash), game.get(), game->GetDispatcher());
    tinyxml2::XMLDocument document;
    document.Parse("<Apparatus Name='Bin'><IgnoreList><TargetApparatus><Apparatus Name='Espresso'/>"
                   "<Apparatus Name='Steamer'/></TargetApparatus></IgnoreList></Apparatus>");
    bin->ParseEquipmentXML(document.RootElement());
    GiveSound(*bin, APPARATUS_SOUND_OBJ_DRAGED);
    auto* zone = new L::CDummyObject(nullptr);
    // Reaches 0.2 from kBin to each side, that is from 0.8 to 1.2 across and from -0.7 to -0.3 in
    // height. The lid test's lift of 0.3 is enough to cross that edge.
    zone->SetSize({0.4f, 0.4f});
    zone->SetPosition(kBin);
    AddText(*zone, "ApparatusPart", "SelectionZone");
    kitchenLayout->RegisterObject(zone);
    auto* lid = new L::CAnimSpriteObject(nullptr);
    AddText(*lid, "ApparatusPart", "TrashBinAnimation");
    kitchenLayout->RegisterObject(lid);
    lid->m_pAsset->SetValue(LidResource());
    lid->Update();
    // The casts are needed because a braced list in a range loop must hold a single type.
    for (L::IObject* object : {static_cast<L::IObject*>(zone), static_cast<L::IObject*>(lid)})
      bin->BindLayoutObject(object, kitchenLayout.get());
    // Item uses these two, so MakeBin has to run before it.
    fridge = Add(new CGenericApparatus("Fridge", "", 1, game.get(), &dispatcher));
    milk = LevelledIngredient("Milk", 1, 0);
  }
  Ulmara::CResourceBase* LidResource()
  {
    std::string frames;
    // The number of frames written here has to agree with the FrameCount in the text below.
    for (int i = 0; i < 4; ++i)
      frames += "<Frame><Resource Type='Texture'>Texture:None</Resource></Frame>";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the resource reads it.
    std::ofstream(std::filesystem::path(TestDir()) / "Lid33.tax")
        << "<TexAnim><Version>1</Version><Params><FrameCount>4</FrameCount><Duration>1</Duration></Params><Frames>"
        << frames << "</Frames></TexAnim>";
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    auto* resource = new Ulmara::CResourceTexAnim("Lid33.tax", manager, {});
    manager->AddResource("TexAnim:Lid33", resource);
    // Both halves of the load are run by hand, so the resource is ready when the function returns
    // and the lid can use it at once.
    resource->BeginLoad();
    resource->EndLoad();
    EXPECT_TRUE(resource->IsLoaded());
    return resource;
  }
  // A carried item whose picture targets the appliance (none: no picture).
  CItemNode* Item(const char* target)
  {
    CItemNode* item = Carried(fridge, milk);
    // An empty target still gives a picture, with an empty name on it; only a null target leaves
    // the item without one.
    item->GetItemData().m_pSecondVisual = target ? Sprite({{"TargetApparatus", target}}, {}) : nullptr;
    return item;
  }

  static constexpr Vector2 kBin{1.0f, -0.5f};
  std::unique_ptr<L::CLayout2D> kitchenLayout = std::make_unique<L::CLayout2D>(nullptr);
  std::unique_ptr<CLoc33TrashBin> bin;
  CApparatus* fridge = nullptr;
  CIngredient* milk = nullptr;
};

// Scoop and automatic cooker share one kind, so the kind alone cannot tell them apart and the
// class is checked with a cast.
TEST_F(Loc33SmallAppliances, TheFactoryMakesEachUnderItsOwnClass)
{
  struct Row {
    const char* type;
    EApparatusKind kind;
    bool (*made)(IApparatus*);
  };
  const Row rows[] = {
      {"Loc33Scoop", EApparatusKind::AutoCooker, [](IApparatus* a) { return dynamic_cast<CLoc33Scoop*>(a) != nullptr; }},
      {"Loc33Heap", EApparatusKind::Heap, [](IApparatus* a) { return dynamic_cast<CLoc33Heap*>(a) != nullptr; }},
      {"Loc33Trash", EApparatusKind::Trash, [](IApparatus* a) { return dynamic_cast<CLoc33TrashBin*>(a) != nullptr; }},
      {"Loc33AutoCooker", EApparatusKind::AutoCooker,
       [](IApparatus* a) { return dynamic_cast<CLoc33AutoCooker*>(a) != nullptr; }},
  };
  for (const Row& row : rows) {
    const SApparatusFactoryEntry* entry = FindApparatusFactoryEntry(row.type);
    // Has to stop the test, because the entry is dereferenced in the lines below.
    ASSERT_NE(entry, nullptr) << row.type;
    EXPECT_EQ(entry->kind, int(row.kind)) << row.type;
    std::unique_ptr<IApparatus> made(entry->create("Made", "", entry->kind, game.get(), game->GetDispatcher()));
    EXPECT_TRUE(row.made(made.get())) << row.type;
  }
}

// Besides a name that is not on the list, an empty target and a missing picture also count as
// accepted.
TEST_F(Loc33SmallAppliances, TheBinIgnoresItemsForEitherNameOnItsList)
{
  MakeBin();
  EXPECT_EQ(bin->m_lstIgnoredTargets, (std::vector<std::string>{"Espresso", "Steamer"}));
  struct Case {
    const char* target;
    bool accepted;
  };
  const Case cases[] = {{"Espresso", false}, {"Steamer", false}, {"Tabletop", true}, {"", true}, {nullptr, true}};
  for (const Case& c : cases)
    EXPECT_EQ(bin->AcceptsItem(Item(c.target)), c.accepted) << (c.target ? c.target : "no picture");
}

TEST_F(Loc33SmallAppliances, AnIgnoredItemLeavesTheLidClosedAndSilentAndAnAcceptedOneOpensItOnce)
{
  MakeBin();
  const Vector2 over = kBin;
  bin->OnPointerMove(over, Item("Espresso"));
  EXPECT_EQ(bin->m_eState, CTrashBin::LID_CLOSED);
  EXPECT_EQ(Plays(*bin, APPARATUS_SOUND_OBJ_DRAGED), 0);
  EXPECT_FALSE(bin->OnPointerUp(over, Item("Espresso")));
  // Refusing leaves the item in its dragged state, so the bin has not used it up.
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED) << "it goes home";

  CItemNode* accepted = Item("Tabletop");
  bin->OnPointerMove(over, accepted);
  // A repeated move over the open bin must not play the sound again.
  bin->OnPointerMove(over, accepted);
  EXPECT_EQ(bin->m_eState, CTrashBin::LID_OPEN);
  EXPECT_EQ(Plays(*bin, APPARATUS_SOUND_OBJ_DRAGED), 1);
  bin->OnPointerMove({5.0f, 5.0f}, accepted);
  EXPECT_EQ(bin->m_eState, CTrashBin::LID_CLOSED);
}

TEST_F(Loc33SmallAppliances, AHalfOpenLidClosesOnceTheCarriedItemIsAwayFromTheBin)
{
  MakeBin();
  struct Case {
    const char* pointer;
    Vector2 point;
    Vector2 grabOffset;
    int after;
  };
  // A finger carries its item lifted above it; a mouse at its tip.
  const Case cases[] = {
      {"mouse away", {5.0f, 5.0f}, {0.0f, 0.0f}, CTrashBin::LID_CLOSED},
      {"mouse over", kBin, {0.0f, 0.0f}, CTrashBin::LID_HALF_OPEN},
      {"finger over, item lifted off", kBin, {0.0f, 0.3f}, CTrashBin::LID_CLOSED},
      {"finger below, item lifted on", {kBin.x, kBin.y - 0.3f}, {0.0f, 0.3f}, CTrashBin::LID_HALF_OPEN},
  };
  for (const Case& c : cases) {
    // Set by hand in each round, because a row may have closed the lid.
    bin->m_eState = CTrashBin::LID_HALF_OPEN;
    CItemNode* item = Item("Tabletop");
    item->m_grabOffset = c.grabOffset;
    bin->OnPointerMove(c.point, item);
    EXPECT_EQ(bin->m_eState, c.after) << c.pointer;
  }
  EXPECT_EQ(Plays(*bin, APPARATUS_SOUND_OBJ_DRAGED), 0) << "closing is silent";
}

// Of the three connected names, Grinder has a level and is reloaded, Unlevelled exists but was
// never given one and is left alone, and Nowhere is not in the kitchen and is only logged.
TEST_F(Loc33SmallAppliances, AScoopUpgradeReloadsEachConnectedApplianceWithALevelAroundItsOwn)
{
  std::vector<std::string> log;
  auto* withLevel = Add(new Noting<CAutoCooker>("Grinder", 5, game.get(), log));
  ParseInto(*withLevel, Tools::ApparatusXml{{{"Name", "Grinder"}}, {}, {{{"Level", "0"}}}});
  withLevel->SetUpgradeLevel(0, true);
  Add(new Noting<CAutoCooker>("Unlevelled", 5, game.get(), log));
  auto* scoop = Add(new Noting<CLoc33Scoop>("Scoop", 5, game.get(), log));
  tinyxml2::XMLDocument document;
  document.Parse("<Apparatus Name='Scoop'><UpgradeList><Upgrade Level='0' PlaceCount='1' CookingTime='1'/>"
                 "<Upgrade Level='1' PlaceCount='1' CookingTime='1'/></UpgradeList><ConnectedApparatuses>"
                 "<Apparatus Name='Grinder'/><Apparatus Name='Unlevelled'/><Apparatus Name='Nowhere'/>"
                 "</ConnectedApparatuses></Apparatus>");
  scoop->ParseEquipmentXML(document.RootElement());
  EXPECT_EQ(scoop->m_lstConnectedApparatuses, (std::vector<std::string>{"Grinder", "Unlevelled", "Nowhere"}));
  scoop->CreateItemNodes();
  scoop->SetUpgradeLevel(0, true);
  // Building the scoop at level 0 already writes notes, which are not part of the upgrade.
  log.clear();
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  EXPECT_TRUE(scoop->SetUpgradeLevel(1, false));
  // The sink is taken off right after the upgrade, so the captured lines belong to that call.
  Platform::System::SetLogSink(nullptr);
  // The kind's own change releases again, with nothing left to release.
  std::vector<std::string> steps;
  // Repeats next to each other are merged into one step, while the second "Scoop release" stays
  // because the grinder's stands between them.
  for (const std::string& entry : log)
    if (steps.empty() || steps.back() != entry)
      steps.push_back(entry);
  // The grinder is released before the scoop changes and acquired only after the scoop has its new
  // resources.
  EXPECT_EQ(steps, (std::vector<std::string>{"Scoop release", "Grinder release", "Scoop release", "Scoop acquire",
                                             "Grinder acquire"}));
  EXPECT_EQ(scoop->GetUpgradeLevel(), 1);
  EXPECT_EQ(std::count_if(LogLines().begin(), LogLines().end(),
                          [](const std::string& line) { return line.find("\"Nowhere\"") != std::string::npos; }),
            1);
  log.clear();
  // Asking for the level already reached is refused before any resource is touched, so the log
  // stays empty.
  EXPECT_FALSE(scoop->SetUpgradeLevel(1, false)) << "not higher";
  EXPECT_TRUE(log.empty());
}

TEST_F(Loc33SmallAppliances, TheHeapShowsItsActiveTableWhileAPortionIsCarried)
{
  CIngredient* beans = LevelledIngredient("Beans", 1, 0);
  Tools::ApparatusXml xml{{{"Name", "BeanHeap"}, {"BaseIngredient", "Beans"}}};
  Levels(xml, 2, {});
  auto* heap = Create<CLoc33Heap>("Loc33Heap", xml);
  ASSERT_EQ(heap->m_pcBaseIngredient, beans);
  auto table = [this, heap](const char* state, int level) {
    // Both pictures of a level have the same part name and differ in their state, which decides
    // when they are shown.
    L::IObject* part = Sprite({{"ApparatusPart", "TableIngredient"}, {"ApparatusState", state}},
                              {{"ApparatusUpgrade", level}, {"IngredientUpgrade", 0}});
    heap->BindLayoutObject(part, nullptr);
    return part;
  };
  L::IObject* idle = table("Idle", 0);
  L::IObject* active = table("Active", 0);
  L::IObject* otherLevel = table("Active", 1);
  // Hidden from the start, so the check after each step shows that none of them turns on a picture
  // of another level.
  otherLevel->SetVisible(false);
  struct Step {
    const char* what;
    void (*run)(CLoc33Heap*);
    bool idleShown;
  };
  // The steps run on one heap and build on each other: the return needs the pick-up before it, and
  // the last step starts with a portion still carried.
  const Step steps[] = {
      {"refresh", [](CLoc33Heap* h) { h->RefreshPresentation(); }, true},
      {"pick-up", [](CLoc33Heap* h) { h->StartDrag(); }, false},
      {"return", [](CLoc33Heap* h) { h->ReturnPortion({0.0f, 0.0f}); }, true},
      {"pick-up again", [](CLoc33Heap* h) { h->StartDrag(); }, false},
      {"parts shown", [](CLoc33Heap* h) { h->RefreshIngredientParts(true); }, true},
  };
  for (const Step& s : steps) {
    s.run(heap);
    EXPECT_EQ(idle->IsVisible(), s.idleShown) << s.what;
    EXPECT_EQ(active->IsVisible(), !s.idleShown) << s.what;
    EXPECT_FALSE(otherLevel->IsVisible()) << s.what;
  }
}

} // namespace
