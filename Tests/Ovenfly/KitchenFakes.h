/*
 * Replaces the kitchen's appliances, restaurant look-ups and resources with in-memory versions
 * that a test fills through public fields. KitchenTest builds the central object with a
 * FakeLocation as its restaurant data; its Ingredient and Apparatus helpers create objects, keep
 * them alive and list their raw pointers in that location. Code under test then finds them by name
 * or by index, so the order of creation decides the save indexes. Effects asked of a FakeApparatus
 * are written as text to its call list, in the order they came. The Add functions put typed
 * properties on layout objects.
 */
#pragma once
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulProperty.h"
#include "Framework/Layout/ulPropertyCollection.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovManagers.h"
#include "Tests/Common/NullApparatus.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Common/NullManagers.h"

// An appliance with what the ingredients, places, restaurant data, loader and
// save tables ask of one; the calls that only have effects are noted.
class FakeApparatus : public NullApparatus {
public:
  explicit FakeApparatus(std::string name) : name(std::move(name)) {}
  // The pointer leads into the name field, so it holds only while the appliance lives and its name
  // is unchanged.
  const char* GetName() const override { return name.c_str(); }
  Ovenfly::CIngredient* GetBaseIngredient() const override { return base; }
  int GetUnlockLevel() const override { return unlockLevel; }
  void SetUnlockLevel(int value) override { unlockLevel = value; }
  // Takes the level as it is, without comparing it to highestLevel, and reports success.
  // SetUpgradeLevel(2, true) leaves the note "SetUpgradeLevel 2 forced".
  bool SetUpgradeLevel(int value, bool force) override
  {
    level = value;
    Note("SetUpgradeLevel " + std::to_string(value) + (force ? " forced" : ""));
    return true;
  }
  int GetUpgradeLevel() const override { return level; }
  int GetBaseLevel() const override { return baseLevel; }
  int GetHighestLevel() const override { return highestLevel; }
  float GetCookTime(int value) const override
  {
    // A level without an entry gives -1 and stays absent from the map. With only {1, 2.5} filled
    // in, level 1 gives 2.5 and level 2 gives -1.
    auto it = cookTimes.find(value);
    return it == cookTimes.end() ? -1.0f : it->second;
  }
  bool IsCountLimited() const override { return countLimited; }
  int GetPortionCount() const override { return portions; }
  bool IsRefillable() const override { return refillable; }
  // Writes the same field that GetPortionCount reads, so a test sees the new count there; no note
  // is made.
  void SetCupcakeCounts(int count) override { portions = count; }
  void RefreshVisuals() override { Note("RefreshVisuals"); }
  std::vector<Ovenfly::COutputItem*> GetOutputs() const override { return outputs; }
  void ParseEquipmentXML(const tinyxml2::XMLElement*) override { Note("ParseEquipmentXML"); }
  void CreateItemNodes() override { Note("CreateItemNodes"); }
  void RegisterSpineEvents() override { Note("RegisterSpineEvents"); }
  void Break(bool post) override
  {
    // The base class does its own part first, so the note stands after anything that part notes
    // itself.
    NullApparatus::Break(post);
    Note(post ? "Break posted" : "Break");
  }
  void SetEnabled(bool enabled, int place) override
  {
    // A bool goes through to_string as a number: enabling place 3 is noted as "SetEnabled 1 3".
    Note("SetEnabled " + std::to_string(enabled) + " " + std::to_string(place));
  }
  void SetDiscount(int percent, int value) override
  {
    Note("SetDiscount " + std::to_string(percent) + " " + std::to_string(value));
  }
  void SetNewPrice(int value, int coins, int gems) override
  {
    Note("SetNewPrice " + std::to_string(value) + " " + std::to_string(coins) + " " + std::to_string(gems));
  }
  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D*) override
  {
    // The name may be null and then counts as empty, because adding a null pointer to a
    // std::string is undefined. The object itself must exist.
    Note(std::string("BindLayoutObject ") + (object->GetName() ? object->GetName() : ""));
    return false;
  }
  void UnbindLayout() override { Note("UnbindLayout"); }
  void ReleaseItemEffects() override { Note("ReleaseItemEffects"); }
  void AcquireRepairmanResources() override { Note("AcquireRepairmanResources"); }
  void ReleaseRepairmanResources() override { Note("ReleaseRepairmanResources"); }
  bool HasBreakdownParts() const override { return breakdownParts; }
  // Makes the automatic part when there is none.
  void SetAutomaticFlags(int flags)
  {
    // The part is attached once; later calls only replace its flags.
    if (!GetAutomaticPart())
      AttachAutomaticPart("auto", "");
    GetAutomaticPart()->flags = flags;
  }

  std::string name;
  // Not owned: whoever sets the base ingredient must keep it alive.
  Ovenfly::CIngredient* base = nullptr;
  int unlockLevel = 0;
  int level = 0;
  int baseLevel = 0;
  int highestLevel = 0;
  std::map<int, float> cookTimes;
  bool countLimited = false;
  bool refillable = false;
  int portions = 0;
  std::vector<Ovenfly::COutputItem*> outputs;
  bool breakdownParts = true;
  // One text for each noted call, oldest first, so tests can compare both the calls and their
  // order.
  std::vector<std::string> calls;

private:
  void Note(const std::string& call) { calls.push_back(call); }
};

// The restaurant's look-ups over lists the test fills; save indexes are the
// positions in the lists. The central object owns it.
class FakeLocation : public FakePart<Ovenfly::NullLocationData> {
public:
  using FakePart::FakePart;
  bool IsLoaded() const override { return loaded; }
  Ovenfly::CIngredient* FindIngredient(const char* name) const override
  {
    // Goes through the index look-up, so a search by name and a search by index agree on the same
    // entry, duplicates included.
    const int i = GetIngredientIndex(name);
    return i < 0 ? nullptr : ingredients[size_t(i)];
  }
  Ovenfly::IApparatus* FindApparatus(const char* name) const override
  {
    const int i = GetApparatusIndex(name);
    return i < 0 ? nullptr : apparatus[size_t(i)];
  }
  Ovenfly::IApparatus* FindCupcakeHeap() const override { return heap; }
  int GetIngredientIndex(const char* name) const override
  {
    // The null test in the loop condition sends a null name straight to -1 before strcmp could
    // read it. Names must match exactly, and the first of two equal names wins.
    for (size_t i = 0; name && i < ingredients.size(); ++i)
      if (std::strcmp(ingredients[i]->GetName(), name) == 0)
        return int(i);
    return -1;
  }
  int GetApparatusIndex(const char* name) const override
  {
    for (size_t i = 0; name && i < apparatus.size(); ++i)
      if (std::strcmp(apparatus[i]->GetName(), name) == 0)
        return int(i);
    return -1;
  }
  int GetDishIndex(const char* name) const override
  {
    // Dishes are plain strings here, but a null name needs the same guard, since comparing a
    // std::string with null is undefined.
    for (size_t i = 0; name && i < dishes.size(); ++i)
      if (dishes[i] == name)
        return int(i);
    return -1;
  }
  Ovenfly::CIngredient* GetIngredientAt(int index) const override
  {
    // The sign is tested before the cast: -1 turned into size_t would be a huge number. The -1 of
    // a failed look-up therefore gives null here.
    return index >= 0 && size_t(index) < ingredients.size() ? ingredients[size_t(index)] : nullptr;
  }
  Ovenfly::IApparatus* GetApparatusAt(int index) const override
  {
    return index >= 0 && size_t(index) < apparatus.size() ? apparatus[size_t(index)] : nullptr;
  }
  std::vector<Ovenfly::CIngredient*> GetIngredients() const override { return ingredients; }
  std::vector<Ovenfly::IApparatus*> GetApparatusList() const override { return apparatus; }
  // Requests add up instead of replacing each other: bits 1 and then 4 leave 5.
  void AddPendingRefresh(unsigned bits) override { pendingRefreshes |= bits; }

  bool loaded = true;
  unsigned pendingRefreshes = 0;
  std::vector<Ovenfly::CIngredient*> ingredients;
  std::vector<Ovenfly::IApparatus*> apparatus;
  std::vector<std::string> dishes;
  Ovenfly::IApparatus* heap = nullptr;
};

// Loads nothing; counts what is asked of it.
class PlainResource : public Ulmara::CResourceBase {
public:
  // Load and Release leave the loaded flag alone, so the resource stays in the state the test
  // chose until the test changes the field.
  explicit PlainResource(bool isLoaded = true) : CResourceBase("plain", nullptr), loaded(isLoaded) {}
  void Release() override {}
  void Load() override {}
  void Commit() override {}
  bool IsLoaded() const override { return loaded; }
  Ulmara::CResourceParams* GetParams() override { return &params; }
  bool HasDependencies() const override { return false; }
  bool loaded;
  Ulmara::CResourceParams params;
};

// Game properties on layout objects made in memory.
inline void AddText(Ulmara::Layout::IObject& object, const char* name, const char* value)
{
  // The collection receives the raw pointer and nothing here keeps it. The object must already
  // have a property collection.
  auto* property = new Ulmara::Layout::CStringProperty(name, Ulmara::Layout::PROP_STRING);
  property->SetValue(value);
  object.GetProperties()->AddProperty(property);
}
inline void AddInt(Ulmara::Layout::IObject& object, const char* name, int value)
{
  object.GetProperties()->AddProperty(new Ulmara::Layout::CGenericProperty<int>(name, value));
}
inline void AddBool(Ulmara::Layout::IObject& object, const char* name, bool value)
{
  object.GetProperties()->AddProperty(
      new Ulmara::Layout::CGenericProperty<bool>(name, Ulmara::Layout::PROP_BOOL, value));
}
inline void AddFloat(Ulmara::Layout::IObject& object, const char* name, float value)
{
  object.GetProperties()->AddProperty(
      new Ulmara::Layout::CGenericProperty<float>(name, Ulmara::Layout::PROP_FLOAT, value));
}

// A central object whose restaurant is a FakeLocation.
class KitchenTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    // The factory has to be in place before Make receives the parts. When it runs, it also fills
    // the location pointer, which the helpers below use without a null check.
    Ovenfly::SGameParts parts = AllParts();
    parts.locationData = [this](Ovenfly::CGameData&) -> Ovenfly::ILocationData* {
      return location = new FakeLocation(log, "LocationData");
    };
    Make(true, std::move(parts));
  }

  Ovenfly::CIngredient* Ingredient(const char* name, bool limited = false)
  {
    // Held through unique_ptr, so the address listed in the location stays valid when this vector
    // grows.
    owned.push_back(std::make_unique<Ovenfly::CIngredient>(name, "", limited, false, game.get()));
    location->ingredients.push_back(owned.back().get());
    return owned.back().get();
  }
  FakeApparatus* Apparatus(const char* name)
  {
    appliances.push_back(std::make_unique<FakeApparatus>(name));
    location->apparatus.push_back(appliances.back().get());
    return appliances.back().get();
  }

  // Borrowed from the central object; it must not be used after that object is gone.
  FakeLocation* location = nullptr;
  std::vector<std::unique_ptr<Ovenfly::CIngredient>> owned;
  std::vector<std::unique_ptr<FakeApparatus>> appliances;
};
