#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The cream dispenser of restaurant 7: a dish that is a step towards one
// of its dishes is dropped on a free place, the place pours for the level's
// cooking time, and the dish comes out with the dispenser's base ingredient
// added. Upgrading it upgrades that ingredient too. Restaurant 21's
// dispenser builds on it.
class CLoc7CreamDispenser : public CCooker {
public:
  using CCooker::CCooker;
  ~CLoc7CreamDispenser() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  // 0: the base ingredient's income at that level; 1: the whole seconds of
  // the dispenser's cooking time at that level.
  int GetLevelValue(int what, int level) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetForLevel() override;
  // The dish is done.
  void UpdatePlace(CItemNode* node, int stage) override;
  void ResomeCooker(int place) override;
  void TakeItem(CItemNode* place) override;

  // The sprites of that state at the current level.
  void ShowStateParts(const std::string& state, bool show);
  bool IsAcceptedInput(IItemNode* dragged) const;

  std::map<std::string, std::vector<Ulmara::Layout::IObject*>> m_mStateParts; // the layout's
  float m_fSoundTimer = 0.0f; // until the working sound stops; 0 not running
  // What AcquireResources requested, with the force its release takes; a
  // release lets go of exactly these, whatever the level became since.
  std::vector<std::pair<const Ulmara::Layout::IObject*, bool>> m_lRequested;
};

} // namespace Ovenfly
