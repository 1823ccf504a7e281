#pragma once
#include <map>
#include <string>
#include <vector>

#include "Src/Nodes/ovItemNode.h"

namespace Ulmara::Layout {
class CSpineAnimObject;
}

namespace Ovenfly {

class COutputItem;

// A place of the restaurant 30 smoothie machine: besides cooking and burning
// as a cooker place, it shows a blender glass whose Spine animation takes
// the colour of the chosen fruits in the last second, lets the liquid
// layers rise meanwhile and fades the bottom layer once the smoothie is
// done. The machine names it "SmoothieNode_%d"; the fruits chosen for the
// place wait on the pre-order node "Cooker_%d_preorder".
class CLoc30SmoothieNode : public CItemNode {
public:
  static constexpr int kLevels = 4;
  static constexpr int kZones = kLevels + 1; // the automatic one first

  CLoc30SmoothieNode(const char* name, CApparatus* owner, bool dragNode);

  bool HitTest(const Vector2& point) const override;
  void Reset() override;
  // The automatic zone, or the zone of the object's "ApparatusUpgrade".
  void SetSelectionZone(const Ulmara::Layout::IObject* object) override;
  void Update(const Vector2& pointer, float dt) override;

  // A glass of one base level and machine level, by "IngredientUpgrade"
  // and "ApparatusUpgrade"; others are left out with a log line.
  void AddGlassObject(Ulmara::Layout::IObject* object);
  // The glass and the extras of the current levels.
  void AcquireResources();
  void ReleaseResources();
  void PlayGlassAnimation(const char* name, bool loop);
  void SetGlassVisible(bool visible);
  void AddExtraObject(Ulmara::Layout::IObject* object);
  void SetOutput(COutputItem* output);
  void ClearPresentation();
  Vector2 GetGlassOffset() const;
  void ShowIngredientPart(bool show, const COutputItem* output, const char* part);
  void RefreshIdleParts();
  COutputItem* GetOutput() const { return m_pOutput; }

  CItemNode* m_pPreorderNode = nullptr; // the machine's
  bool m_bFading = false;
  Ulmara::Layout::CSpineAnimObject* m_pGlass = nullptr; // the layout's
  std::vector<Ulmara::Layout::IObject*> m_extraObjects;  // the layout's
  int m_iPreorderCapacity = 2;
  float m_fFillHeight = 0.0f;
  float m_fBreakFill = 0.0f;
  float m_fFirstRiseRate = 0.0f;
  float m_fSecondRiseRate = 0.0f;
  float m_fLeadTime = 1.0f;
  bool m_bFinishing = false;
  float m_fFadeTime = 0.5f;
  float m_fFadeTimer = 0.0f;
  float m_fFadeStartAlpha = 1.0f;
  float m_fFadeEndAlpha = 0.0f;

  static constexpr float kHeightFactor = 0.45f;
  static constexpr float kBreakProgress = 0.8f;
  static constexpr float kBreakLevel = 0.7f;

private:
  int MachineLevel() const;
  int BaseLevel() const;
  bool NamesOutput(const Ulmara::Layout::IObject* object) const;
  bool IsOfPlace(const Ulmara::Layout::IObject* object) const;
  void UpdateWorking(float dt);
  void StartFinishing();
  void RiseLayers(float t);
  void FinishSmoothie();
  void FadeStep(float dt);
  void AdvanceGlass(float dt);

  Vector2 m_aZones[kZones][4] = {};
  Ulmara::Layout::IObject* m_apGlasses[kLevels * kLevels] = {};
  COutputItem* m_pOutput = nullptr;
  std::map<std::string, std::string> m_colours;
};

} // namespace Ovenfly
