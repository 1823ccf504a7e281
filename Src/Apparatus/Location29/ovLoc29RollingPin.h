#pragma once
#include <memory>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// Restaurant 29's rolling pin: taps on the dough heap lay a ball on each
// spot of the board, an upward swipe rolls the pin over them and the
// flattened dough becomes the outputs. In automatic mode it makes one output
// per cycle, timed by the machine's "Working" animation and its spot events.
class CLoc29RollingPin : public CAutoCooker {
public:
  // The dough ball of one place: its Spine picture flattens as the roll
  // line passes it.
  class DoughtBallSpot {
  public:
    explicit DoughtBallSpot(int place) : m_iPlace(place) {}
    virtual ~DoughtBallSpot() = default;
    DoughtBallSpot(const DoughtBallSpot&) = delete;
    DoughtBallSpot& operator=(const DoughtBallSpot&) = delete;

    virtual void SetBallObject(Ulmara::Layout::IObject* object) { m_pBall = object; }
    // Shows the ball standing at the first frame of its flattening.
    virtual void PlaceBall();
    virtual void Clear();
    virtual void SetBallVisible(bool visible);
    virtual void SetEffectObject(Ulmara::Layout::IObject* object) { m_pEffect = object; }
    virtual void Update(float dt);
    virtual void MarkFlattened() { m_bFlattened = true; }
    virtual void StartFlattening();
    virtual void ReleaseResources();
    virtual void AcquireResources();
    virtual void Reset();
    virtual void RegisterSpineEvents();
    virtual void OnAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
    virtual void SetFlattened(bool flattened) { m_bFlattened = flattened; }
    // Shows the ball flat, at the end of its flattening.
    virtual void ShowFlattened();
    virtual bool HasUnflattenedBall() const { return IsBallVisible() && !m_bFlattened; }
    virtual bool IsFlattened() const { return m_bFlattened; }
    virtual bool IsBallVisible() const;
    // The layout goes away: its listener and objects are dropped.
    void Unbind();

    Ulmara::Layout::IObject* m_pBall = nullptr;   // the layout's
    Ulmara::Layout::IObject* m_pEffect = nullptr; // the layout's
    int m_iPlace;
    bool m_bFlattened = false;
    const char* m_szFlattenAnimation = "Flatted";

  private:
    // "Flatted" on track 0 at that time, applied at once.
    void PoseFlatten(float time);
  };

  using CAutoCooker::CAutoCooker;
  ~CLoc29RollingPin() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void StartWorking(bool playSound) override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  CItemData* FindOutputItem(const char* dish, int place) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void TakeItem(CItemNode* place) override;
  void FinishCooking(bool playSound) override;
  void StartCooking(bool playSound) override;

  bool IsRollDirection(const Vector2& point) const;
  bool HasUnflattenedBall() const;
  void UpdateRollLine(float dt);
  void UpdatePinAnimation(float dt);
  void OnSpotEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

  static constexpr float kSwipeDistance = 0.09f;     // squared: 0.3 units
  static constexpr float kSwipeDirection = 0.6427876f; // cos 50 degrees
  static constexpr int kSpotEvents = 3;

  const char* m_szPinAnimation = "Rolling";
  Ulmara::Layout::IObject* m_pPin = nullptr;           // the layout's
  std::vector<std::unique_ptr<DoughtBallSpot>> m_lSpots; // place numbers 1..n
  Ulmara::Layout::IObject* m_pInputArea = nullptr;     // the layout's
  Ulmara::Layout::IObject* m_pTakeArea = nullptr;      // the layout's
  Ulmara::Layout::IObject* m_pAutoTakeArea = nullptr;  // the layout's
  float m_fWorkingLength = 0.0f;
  bool m_bWorkingStarted = false;
  Vector2 m_swipeStart{0.0f, 0.0f};
  bool m_bSwipeArmed = false;
  Vector2 m_rollPoint{0.0f, 0.0f};
  float m_fRollHeight = 0.0f;
  float m_fRollStartY = 0.0f;
  float m_fPinTimer = 0.0f;
  float m_fPinLength = 0.0f;
  std::vector<float> m_lOutputStart; // per spot, automatic mode

protected:
  // The pin makes one output per cycle and waits until it is used.
  bool RestartsAfterBatch() const override { return false; }

private:
  DoughtBallSpot* FindSpot(int place) const;
  int PlaceCount() const;
  // The dough of the first flattened spot goes onto the drag node; false
  // when the tap did not take it.
  bool TakeDough(const Vector2& point, IItemNode** dragSlot);
  void LayDough();
  // The automatic part's "Output" sprites of a place.
  template <class Visit>
  void ForAutomaticOutputs(int place, Visit visit) const;
  void UpdateAutomaticCycle(float dt);
  // Each roll started in the bakery counts its unflattened spots.
  void CountUnflattenedSpots();
  void PresentAutomatic();
  void PresentManual();
};

} // namespace Ovenfly
