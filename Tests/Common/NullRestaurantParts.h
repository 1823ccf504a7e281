/*
 * Lets a restaurant be set up in a test without effects, customers on screen or level files.
 * Requests and loads return at once, and whatever would hand out an object gives null.
 */
#pragma once
#include "Src/Game/ovRestaurantParts.h"

// The parts a restaurant is loaded with, each doing nothing and making
// nothing; a test's fake overrides only what it fakes.
class NullCoinsEffects : public Ovenfly::ICoinsEffects {
public:
  void ShowCoins(int, int) override {}
  void ShowTips(int, int) override {}
  void SetTableZone(int, Ulmara::Layout::IObject*) override {}
  void SetLayoutRoot(Ulmara::Layout::IObject*) override {}
  void RequestLayoutResource() override {}
  void BindLayout() override {}
  void Reset() override {}
};

// The record is not kept: GetCustomerRecord() is null even right after SetCustomerRecord().
class NullCustomerNode : public Ovenfly::ICustomerNode {
public:
  void Reset() override {}
  void Relayout() override {}
  void SetCustomerRecord(Ovenfly::SCustomerState*) override {}
  Ovenfly::SCustomerState* GetCustomerRecord() const override { return nullptr; }
  void SetCustomerType(Ovenfly::SCustomerType*) override {}
};

// Builds no nodes, so a caller that adds the result to a scene has to allow for null or use a
// fake.
class NullRestaurantNodes : public Ovenfly::IRestaurantNodes {
public:
  Ulmara::ISceneNode* CreateApparatusLayoutNode(Ulmara::CResourceBase*) override { return nullptr; }
  Ulmara::ISceneNode* CreateCustomerNode(const char*, int, Ovenfly::SCustomerState*) override { return nullptr; }
  Ovenfly::CRefillCupcakesPanel* CreateRefillPanel(Ovenfly::CGameData*, Ulmara::Layout::IObject*) override
  {
    return nullptr;
  }
};

// AcquireLevelFile() takes nothing, so a missing or repeated ReleaseLevelFile() has no effect
// here.
class NullRestaurantParts : public Ovenfly::IRestaurantParts {
public:
  void AcquireLevelFile(int) override {}
  void ReleaseLevelFile() override {}
  void LoadLocation() override {}
  void UpdateGeneratingCoins(int) override {}
  void StartLevel(int) override {}
  void RefreshRefillButton() override {}
  void PrepareInteriorScreen() override {}
  void RequestInteriorResources() override {}
  void RecomputeInteriorBonuses() override {}
};
