#pragma once
#include <array>
#include <memory>

#include "Src/Dialogs/Kit/ovBaseDialogNode.h"

namespace Ulmara::MagicParticles {
class CEmitter;
}

namespace Ovenfly {

struct SEffectElement;

// The coins of days 1 to 8 and the gems of days 7 and 8 of the game
// configuration's "WelcomeBackBonus"; a later "Day" of the same "Nr" wins and
// days outside 1 to 8 are ignored.
struct SWelcomeBonus {
  std::array<int, 8> coins{};
  int gems7 = 0;
  int gems8 = 0;

  // Coins of day 1 to 8; 0 for any other day.
  int CoinsOf(int day) const { return day >= 1 && day <= 8 ? coins[size_t(day - 1)] : 0; }
};
SWelcomeBonus ReadWelcomeBonus();

// The daily welcome-back calendar: a week of day cells, or one view from the
// eighth day on. Grants the day's coins (and gems on day 7 and after) when
// shown, counts them up with a sound, plays a collect effect on today's
// cell and, once closed, lets the holiday daily bonus follow.
class CWelcomeDialog : public CBaseDialogNode {
public:
  static constexpr const char* kLayoutName = "WelcomeScreen";
  static constexpr float kFadeRate = 3.0f;
  static constexpr float kSoundInterval = 0.2f;
  static constexpr float kCloseSaveDelay = 2.0f;
  // Flag of the element that stands for the OK button.
  static constexpr int kButtonFlag = 1;

  explicit CWelcomeDialog(CGameData* gameData);
  ~CWelcomeDialog() override;

  bool OnPointerUp(const Vector2& point) override;
  CRenderDataArray* CreateGroupArray(const std::vector<SRenderElement>* group, int kind) override;
  void BeforeLoad() override;
  void Render() override;
  void OnClosed() override;
  void Update(float dt) override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  bool BuildFromLayout() override;
  void OnShow() override;

  // What tests read.
  const SWelcomeBonus& GetBonus() const { return m_bonus; }
  int GetCurrentDay() const { return m_iDay; }
  float GetCoinsLeft() const { return m_fCoinsLeft; }
  float GetGemsLeft() const { return m_fGemsLeft; }
  float GetAppear() const { return m_fAppear; }
  float GetCollect() const { return m_fCollect; }
  bool IsCollectStarted() const { return m_bCollectStarted; }
  bool IsEffectSettled() const { return m_bEffectSettled; }
  CButtonNode* GetOkButton() const { return m_pOk; }
  IObject* GetCoinCounter() const { return m_pCoinCounter; }
  IObject* GetGemCounter() const { return m_pGemCounter; }
  SEffectElement* GetDayEffect() const { return m_pDayEffect.get(); }
  // Lists A (always drawn), B, C and D (faded).
  const Ulmara::CList<CRenderDataArray*>& GetList(int index) const { return m_lists[size_t(index)]; }

private:
  enum EList : int { ListA, ListB, ListC, ListD, ListNone };
  struct SSorted {
    std::array<std::vector<SRenderElement>, 4> lists;
  };

  void Sort(IObject* object, SSorted& sorted);
  // The object's text per the text rules; answers its list.
  int ApplyTextRules(IObject* object, bool forcedList);
  void Place(IObject* object, int list, SSorted& sorted, Vector2 at = {0.0f, 0.0f});
  void MakeDayEffect(IObject* object);
  void StartCollect();
  void Grant();
  void PlayCounterSound();
  void RenderList(Ulmara::CList<CRenderDataArray*>& list, int alpha);
  void RenderArray(CRenderDataArray* array, int alpha);

  SWelcomeBonus m_bonus;
  int m_iDay = 0;
  std::array<Ulmara::CList<CRenderDataArray*>, 4> m_lists; // owned arrays
  CButtonNode* m_pOk = nullptr;        // owned by the base's list
  IObject* m_pCoinCounter = nullptr;   // the layout's
  IObject* m_pGemCounter = nullptr;    // the layout's
  std::unique_ptr<SEffectElement> m_pDayEffect;
  float m_fCoinsGranted = 0.0f;
  float m_fGemsGranted = 0.0f;
  float m_fCoinsLeft = 0.0f;
  float m_fGemsLeft = 0.0f;
  float m_fCoinSpeed = 0.0f;
  float m_fGemSpeed = 0.0f;
  float m_fCoinFraction = 0.0f;
  float m_fGemFraction = 0.0f;
  float m_fCoinSoundTimer = 0.0f;
  float m_fAppear = 0.0f;
  float m_fCollect = 0.0f;
  bool m_bCollectStarted = false;
  bool m_bEffectSettled = true;
  float m_fEffectTimer = 0.0f;
  float m_fVerticalOffset = 0.0f;
};

// Rewinds the emitter to the start of its working interval, plays it to
// 97 % of its duration in ten steps and pauses it there.
void FastForwardEmitter(Ulmara::MagicParticles::CEmitter* emitter);

} // namespace Ovenfly
