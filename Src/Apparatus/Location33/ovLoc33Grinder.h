#pragma once
#include <string>
#include <vector>

#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

class CLoc33GrinderNode;

// The coffee shop's grinder: beans dropped into a place's hopper refill its
// portions, a cup dropped into the place gets one portion ground into it.
// Cups and the pictures they show belong to the helper appliance named by
// "HelperApparatus", whose level chooses them.
class CLoc33Grinder : public CAutoCooker {
public:
  using CAutoCooker::CAutoCooker;
  ~CLoc33Grinder() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshBreakdownEligibility() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  int GetLevelValue(int what, int level) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void TakeItem(CItemNode* place) override;

  // Only in automatic mode, on the automatic part's Spine picture.
  void PlayAutomaticAnimation(const char* name, bool loop);
  CLoc33GrinderNode* FindGrinderNode(int place) const;

  std::vector<CLoc33GrinderNode*> m_lGrinderNodes; // also in m_lItemNodes, which owns them
  CLoc33GrinderNode* m_pGrinderDragNode = nullptr; // also m_pcDragNode, which owns it
  // The heaps that supply the first output's components; they stand idle
  // in automatic mode. Appliances of the same restaurant, which outlive this.
  std::vector<CApparatus*> m_vecFeedingHeaps;
  std::string m_szHelperApparatus; // empty: none
  CApparatus* m_pHelperApparatus = nullptr;

private:
  // A place that exists at the current level (every place in automatic mode).
  bool InUse(const CItemNode* node) const;
  // In use, shown, active, not taken out and ready.
  bool IsFree(const CItemNode* node) const;
  bool IsBeans(IItemNode* dragged) const;
  bool DropCup(const Vector2& point, IItemNode* dragged);
  bool DropBeans(const Vector2& point, IItemNode* dragged);
  void RefreshFeedingHeaps();
  void ForAutomaticObjects(void (*visit)(const Ulmara::Layout::IObject*)) const;
  void ForDragResources(void (*visit)(const Ulmara::Layout::IObject*)) const;
};

} // namespace Ovenfly
