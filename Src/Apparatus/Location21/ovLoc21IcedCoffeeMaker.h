#pragma once
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location21/ovLoc21CoffeeMaker.h"

namespace Ovenfly {

// The iced-coffee machine of restaurant 21: one cup at a time rides a belt
// (a Spine "belt" animation per machine level). The cup comes in, waits at
// the pouring point ("coffeesquirt") until beans are in and the coffee is
// poured, rides on and is ready at the end ("taken"). The phases before and
// after the pour take what the work time leaves beside the animation.
class CLoc21IcedCoffeeMaker : public CLoc21CoffeeMaker {
public:
  enum EBeltState : int {
    BELT_EMPTY = 0,
    BELT_COMING_IN = 1,
    BELT_RUNNING = 2,
    BELT_POURING = 3,
    BELT_AT_END = 4,
  };
  static constexpr int kLevels = 4;

  using CLoc21CoffeeMaker::CLoc21CoffeeMaker;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  bool ReceiveItemNode(CItemNode* node) override;
  void TakeItem(CItemNode* place) override;

  void OnCoffeeSquirt(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  void OnCupTaken(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

  // The belt object of the current level; null outside levels 0 to 3.
  Ulmara::Layout::IObject* CurrentBelt() const;
  // The shortened work time while one is set, else the cooking time.
  float WorkTime() const;

  Ulmara::Layout::IObject* m_apCupZone[kLevels] = {};
  int m_aiInputCount[kLevels] = {};
  int m_eBeltState = BELT_EMPTY;
  float m_fBeltTime = 1.0f;
  float m_fBeltSpeed = 3.0f;
  float m_fTakenProgress = 0.0f;

private:
  // The belt's "belt" animation posed at that fraction.
  void PoseBelt(float fraction);
  // Fraction of the belt animation at the event's time.
  float EventProgress(const Ulmara::CSpineAnimation::SEventFunctionParams& params) const;
  void RunPouring(float dt);
};

} // namespace Ovenfly
