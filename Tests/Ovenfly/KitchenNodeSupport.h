#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovItemData.h"
#include "Src/Nodes/ovItemNode.h"
#include "Tests/Ovenfly/ApparatusTestSupport.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Common/NullManagers.h"

// One appliance event as sent: its id, appliance, item and place.
struct SentEvent {
  int id;
  std::string apparatus;
  std::string item;
  int place;
  bool operator==(const SentEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SentEvent& e)
{
  return out << e.id << " " << e.apparatus << " " << e.item << " " << e.place;
}

// Notes every appliance event the dispatcher sends.
class ApparatusEvents : public Ulmara::IEventHandler {
public:
  void OnEvent(const Ulmara::SEvent* event) override
  {
    if (auto* arg = dynamic_cast<Ovenfly::CApparatusArg*>(event->args))
      sent.push_back({event->id, arg->m_szApparatus, arg->m_szItem, arg->m_iPlace});
  }
  std::vector<int> Ids() const
  {
    std::vector<int> ids;
    for (const SentEvent& e : sent)
      ids.push_back(e.id);
    return ids;
  }
  std::vector<SentEvent> sent;
};

// Notes what the item nodes tell their appliance and, as a cooker, what
// its places do.
class NotingApparatus : public Ovenfly::CGenericApparatus, public Ovenfly::ICookerPlaces {
public:
  using CGenericApparatus::CGenericApparatus;
  void OnItemArrived(int place) override { notes.push_back("Arrived " + std::to_string(place)); }
  void OnItemUsed(int place) override { notes.push_back("Used " + std::to_string(place)); }
  void UpdatePlace(Ovenfly::CItemNode*, int stage) override { notes.push_back("UpdatePlace " + std::to_string(stage)); }
  void ShowPlaceIndicator(int place) override { notes.push_back("Show " + std::to_string(place)); }
  void HidePlaceIndicator(int place) override { notes.push_back("Hide " + std::to_string(place)); }
  void ResomeCooker(int place) override { notes.push_back("Resome " + std::to_string(place)); }
  std::vector<std::string> notes;
};

// Tasks that note the dishes made and the forgotten tables.
class NotingTasks : public FakePart<Ovenfly::NullTasksManager> {
public:
  using FakePart::FakePart;
  void ResetTakeMoneyOrder() override { ++resets; }
  void OnApparatusUsed(const char* apparatus) override { used.push_back(apparatus); }
  void OnDishMade(const char* dish, Ovenfly::COutputItem*) override { dishes.push_back(dish); }
  void MarkPlaceUsed(int place) override { places.push_back(place); }
  int resets = 0;
  std::vector<int> places;
  std::vector<std::string> used;
  std::vector<std::string> dishes;
};

// Achievements that note game events and the burned-item achievement.
class NotingAchievements : public FakeAchievements {
public:
  using FakeAchievements::FakeAchievements;
  void OnGameEvent(int kind) override { events.push_back(kind); }
  void OnMainDishMade() override { ++rechecks; }
  int GetBurnedItemMinutes() const override { return burnedMinutes; }
  bool IsBurnedItemDone() const override { return burnedDone; }
  void SetBurnedItemDone() override { burnedDone = true; }
  void CompleteAchievement(int id) override { completed.push_back(id); }
  std::vector<int> events;
  int rechecks = 0;
  int burnedMinutes = 0;
  bool burnedDone = true;
  std::vector<int> completed;
};

// The appliance test with noting tasks and achievements, the appliance
// events recorded and layout objects made in memory.
class KitchenNodeTest : public ApparatusTest {
protected:
  void AdjustParts(Ovenfly::SGameParts& parts) override
  {
    parts.tasks = [this](Ovenfly::CGameData&, Ovenfly::IGamePart*) -> Ovenfly::ITasksManager* {
      return tasks = new NotingTasks(log, "Tasks");
    };
    parts.achievements = [this](Ovenfly::CGameData&) -> Ovenfly::IAchievementManager* {
      return achievements = new NotingAchievements(log, "Achievements");
    };
  }
  void SetUp() override
  {
    ApparatusTest::SetUp();
    dispatcher.AddGlobalHandler(&events);
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&events);
    ApparatusTest::TearDown();
  }

  // A sound object in every row of the appliance's table for that id.
  void GiveSound(Ovenfly::CApparatus& apparatus, int id)
  {
    sounds.push_back(std::make_unique<Ulmara::Layout::CSoundObject>(nullptr));
    for (auto& row : apparatus.m_apcSound)
      row[id] = sounds.back().get();
  }
  // How often the appliance's sound of that id (current row) was played.
  int Plays(const Ovenfly::CApparatus& apparatus, int id) const
  {
    const int level = apparatus.GetUpgradeLevel() > 0 ? apparatus.GetUpgradeLevel() : 0;
    const Ulmara::SSoundHandle* handle = &apparatus.m_asSoundHandle[level][id];
    return int(std::count(gameSounds->played.begin(), gameSounds->played.end(), handle));
  }
  // A layout object made in memory with game properties, kept until the
  // test ends.
  template <class T>
  T* Object(std::vector<std::pair<const char*, const char*>> texts, std::vector<std::pair<const char*, int>> ints,
            Ulmara::Vector2 position = {0.0f, 0.0f}, Ulmara::Vector2 size = {0.1f, 0.1f})
  {
    auto object = std::make_unique<T>(nullptr);
    for (const auto& [name, value] : texts)
      AddText(*object, name, value);
    for (const auto& [name, value] : ints)
      AddInt(*object, name, value);
    object->SetSize(size);
    object->SetPosition(position);
    T* raw = object.get();
    objects.push_back(std::move(object));
    return raw;
  }
  // A dummy of that size at a position, turned by an angle in radians.
  Ulmara::Layout::CDummyObject* Zone(Ulmara::Vector2 position, Ulmara::Vector2 size, float angle = 0.0f)
  {
    auto zone = std::make_unique<Ulmara::Layout::CDummyObject>(nullptr);
    zone->SetSize(size);
    zone->SetAngle(angle);
    zone->SetPosition(position);
    zones.push_back(std::move(zone));
    return zones.back().get();
  }
  // The node as the player carries that item: rid of what it held before,
  // and dragged.
  static Ovenfly::CItemNode& Carrying(Ovenfly::CItemNode& node, Ovenfly::COutputItem* item)
  {
    Ovenfly::CItemData& data = node.GetItemData();
    data.Reset();
    data.m_held.clear();
    data.SetOutputItem(item, true);
    data.m_eNodeState = Ovenfly::ITEM_NODE_DRAGGED;
    return node;
  }
  // A selection zone of that place whose mesh is one triangle around its
  // centre (a centre on a triangle's edge would be outside).
  Ulmara::Layout::CDummyObject* CentredZone(Ulmara::Vector2 position, Ulmara::Vector2 size, int place)
  {
    Ulmara::Layout::CDummyObject* zone = Zone(position, size);
    std::vector<Ulmara::SVertex> mesh(3, Ulmara::SVertex{});
    const float corners[3][2] = {{-0.2f, -0.2f}, {0.4f, -0.2f}, {-0.2f, 0.4f}};
    for (int i = 0; i < 3; ++i) {
      mesh[i].x = corners[i][0];
      mesh[i].y = corners[i][1];
    }
    zone->SetMesh(mesh);
    AddText(*zone, "ApparatusPart", "SelectionZone");
    AddInt(*zone, "PlaceNR", place);
    zone->SetOffset(position);
    zone->UpdateTransform();
    return zone;
  }

  ApparatusEvents events;
  NotingTasks* tasks = nullptr;
  NotingAchievements* achievements = nullptr;
  std::vector<std::unique_ptr<Ulmara::Layout::CSoundObject>> sounds;
  std::vector<std::unique_ptr<Ulmara::Layout::CDummyObject>> zones;
  std::vector<std::unique_ptr<Ulmara::Layout::IObject>> objects;
};
