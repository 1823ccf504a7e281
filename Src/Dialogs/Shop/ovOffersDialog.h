#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"
#include "Src/Dialogs/Shop/ovOfferFrame.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"

namespace Ulmara::MagicParticles {
class CEmitter;
}

namespace Ovenfly {

// What the special-offers dialog reads of the offers: the slots and their
// common end in game-time seconds.
class IOfferSlots {
public:
  virtual ~IOfferSlots() = default;
  virtual bool IsSlotOpen(int slot) const = 0;
  virtual bool HasCoinsBonusOffer() const = 0;
  virtual bool HasGemsBonusOffer() const = 0;
  virtual int64_t GetEndSeconds() const = 0;
};

// The bonus offers on the fixed coin and gem packs: a headline state chosen
// from the open offers, a countdown to their common end and one row of up
// to four pack frames whose buy buttons buy the pack.
class COffersDialog : public CGroupedMenuDialog, public CWalletHostHolder, public Ulmara::IEventHandler {
public:
  static constexpr const char* kLayoutName = "SpecialOffers";
  // The headline states; the layout names them in "UI_SpecialOffersState".
  enum EState : int { Gems2X = 0, Coins2X = 1, CoinsAndGems2X = 2, CoinsOrGems2X = 3, HalfPrice = 4,
                      StarterPack = 5, StarterPackPromo = 6, OfferFinished = 7, AnyState = 8, Offers = 9 };
  // The roles of the layout's objects ("UI_SpecialOffersScreenPart").
  enum EPart : int { TimerTextLeft = 100, TimerTextRight = 101, TimerEffectLeft = 102, TimerEffectRight = 103,
                     TimerPartLeft = 104, TimerPartRight = 105, Frame = 106, ButtonBack = 107, ButtonClose = 108,
                     Ordinary = 109, Sound = 155 };
  // The offers' slots the dialog reads.
  enum ESlot : int { HalfPriceSlot = 12, StarterPackSlot = 13, PromoSlot = 21 };
  static constexpr int kRows = 3, kColumns = 4, kFrameCount = kRows * kColumns;

  explicit COffersDialog(CGameData* gameData);
  ~COffersDialog() override;

  // The offers read, unless a test put its own in (null returns to the game
  // data's offers manager).
  void SetOfferSlots(IOfferSlots* slots) { m_pSlots = slots; }

  void Refresh();
  void FillFrames();
  bool IsPackEligible(int slot) const;
  // The map's special-offers badge: 2 for a starter pack, 4 for a bonus, 0.
  int GetMapBadgeState() const;

  bool BuildFromLayout() override;
  void OnShow() override;
  void Update(float dt) override;
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  void OnEvent(const Ulmara::SEvent* event) override;

  int GetState() const { return m_iState; }
  bool IsActive() const { return m_bActive; }
  const std::string& GetTimerText() const { return m_timerText; }
  COfferFrame& GetFrame(int index) { return m_frames[size_t(index)]; }
  CButtonNode* GetBackButton() const { return m_pBack; }
  CButtonNode* GetCloseButton() const { return m_pClose; }
  // Whether a sprite or text of that part and state is drawn now.
  bool Draws(int part, int state) const;

protected:
  void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                    std::vector<SRenderElement>& elements) override;
  CButtonNode* ButtonOfGroup(int group) const override;
  bool ShowsGroup(int group) const override;
  CRenderDataArray* CreateGroupArray(const std::vector<SRenderElement>* group, int kind) override;
  void BeforeBuild() override;
  void AfterBuild() override;

private:
  struct SCandidate;
  class CFrameMarker;

  const IOfferSlots* Slots() const;
  bool IsOpen(int slot) const;
  void PlacePack(const SCandidate& candidate, int row, int& count);
  std::string PackPrice(int type, int packNumber) const;
  std::string Phrase(const char* key) const;
  void RunTimerEffects(bool left, bool right);
  void Stop();
  bool InPromoZone(const Vector2& point) const;
  int Language() const;

  std::unique_ptr<IOfferSlots> m_pGameSlots;
  IOfferSlots* m_pSlots = nullptr; // not owned
  std::array<COfferFrame, kFrameCount> m_frames;
  CButtonNode* m_pBack = nullptr;  // owned by the button list
  CButtonNode* m_pClose = nullptr; // owned by the button list
  Ulmara::MagicParticles::CEmitter* m_pLeftEffect = nullptr;  // owned by the elements
  Ulmara::MagicParticles::CEmitter* m_pRightEffect = nullptr; // owned by the elements
  std::array<Vector2, 4> m_promoZone{};
  bool m_bHasPromoZone = false;
  std::string m_timerText;
  int m_iState = OfferFinished;
  bool m_bActive = false;
};

} // namespace Ovenfly
