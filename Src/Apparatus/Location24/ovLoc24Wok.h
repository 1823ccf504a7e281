#pragma once
#include <memory>
#include <vector>

#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The wok of restaurant 24: stirred in circles it becomes ready for the
// level's ActiveDuration, and while ready every tap takes a cooked portion
// and every used portion is replaced at once. In automatic mode it is always
// ready. Restaurant 24 counts its stirs and the gas it burns.
class CLoc24Wok : public CCooker {
public:
  static constexpr int kCountedLocation = 24;
  static constexpr int kStirsWord = 1343;
  static constexpr int kThermsWord = 1345;
  static constexpr int kAutomaticLevel = 3;

  // Recognises circles drawn with the pointer. The first steps fix the sense
  // of turning and the circle's centre; the following ones add up the angle
  // turned until it is large enough.
  struct SStirGesture {
    enum EResult { STIR_COMPLETE = 0, STIR_FAILED = 1, STIR_GOING = 2 };

    // Angles in radians.
    float AngleRequired = 0.0f;
    float MaxAngle = 0.0f;
    float CircleRadius = 0.0f;
    float CircleDistance = 0.0f;
    float MinStepLength = 0.0f;
    int MaxInvalidSteps = 0;
    int InitializationSteps = 0;

    Vector2 lastStep{0.0f, 0.0f};
    Vector2 lastPoint{0.0f, 0.0f};
    Vector2 startPoint{0.0f, 0.0f};
    Vector2 centre{0.0f, 0.0f};
    float turned = 0.0f;
    float initialTurn = 0.0f;
    int steps = 0;
    int invalidSteps = 0;
    bool negative = false;
    bool active = false;

    // Keeps the centre and the sense of the last gesture.
    void Reset();
    void Start(const Vector2& point);
    // Signed angle from the last step to this one.
    float TurnAngle(const Vector2& step) const;
    int Step(const Vector2& point);
  };

  struct SWokZone {
    Ulmara::Layout::IObject* object = nullptr; // the layout's
    Vector2 offset{0.0f, 0.0f};
  };

  // The pictures shown instead of the wok in automatic mode.
  struct SAutomaticVisuals {
    std::vector<Ulmara::Layout::IObject*> spines;
    Ulmara::Layout::IObject* effect = nullptr;
    std::vector<Ulmara::Layout::IObject*> sprites;

    void Update(float dt);
    void Start();
  };

  using CCooker::CCooker;
  ~CLoc24Wok() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshBreakdownEligibility() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  // 0: the base ingredient's IncomeCoins at that level; 1: the level's
  // ActiveDuration in whole seconds.
  int GetLevelValue(int what, int level) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override { return OnTap(point, dragSlot); }
  void TakeItem(CItemNode* place) override;

  void SetReady(bool ready);
  Ulmara::Layout::IObject* FindIndicator() const;
  Ulmara::Layout::IObject* FindActiveEffect() const;
  const SWokZone* FindTakeZone() const;
  // No skin of that name: the skin stays.
  void SetIndicatorSkin(const char* name);
  Vector2 GetTakePosition() const;
  int GetVisualLevel() const { return IsAutomatic() ? kAutomaticLevel : GetUpgradeLevel(); }
  void AddThermsUse(float dt, int level);
  // The level's entry of a per-level table; 0 for a level the equipment
  // never gave.
  float LevelEntry(const std::vector<float>& table, int level) const;

  std::vector<Ulmara::Layout::IObject*> m_vecIndicators;
  std::vector<Ulmara::Layout::IObject*> m_vecActiveEffects;
  std::vector<Ulmara::Layout::IObject*> m_vecAcquiredObjects;
  std::vector<Ulmara::Layout::IObject*> m_vecIdleSprites;
  std::vector<SWokZone> m_vecTakeZones;
  SAutomaticVisuals m_automaticVisuals;
  std::unique_ptr<SStirGesture> m_pStirGesture; // null without "Stiring"
  float m_fActiveTime = 0.0f;
  std::vector<float> m_vecActiveDuration; // by upgrade level
  std::vector<float> m_vecThermsPerSecond; // by upgrade level
  float m_fThermsTime = 0.0f;

private:
  void Refill(bool cooked);
  CItemNode* FirstPlace() const { return m_lPlaceNodes.empty() ? nullptr : m_lPlaceNodes.front(); }
  void ShowScoopSkin();
};

} // namespace Ovenfly
