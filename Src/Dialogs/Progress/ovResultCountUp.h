#pragma once
#include "Framework/Layout/ulIObject.h"

namespace Ulmara::MagicParticles {
class CEmitter;
}

namespace Ovenfly {

using Ulmara::Vector2;
using Ulmara::Layout::IObject;

// The count-up of the result screens: the earnings, then the tips, then the
// bonus counted from 0 to their amounts over the same count time, each with
// its set of three coin effects started one delay apart, while the balance
// texts follow. Nothing is paid here: the screens pay at show, so closing
// during the count loses nothing.
class CResultCountUp {
public:
  enum EPhase : int { Earnings = 0, Tips = 1, Bonus = 2, kPhases = 3 };
  enum EText : int { CurrentBalance = 0, EarnedToday, EarningsText, TipsText, BonusText, kTexts };
  static constexpr int kPlaces = 3;
  static constexpr float kTickInterval = 0.2f;

  struct SCoinEffect {
    bool frozen = false;
    float startTime = 0.0f;
    IObject* object = nullptr; // in the dialog's layout
    Ulmara::MagicParticles::CEmitter* emitter = nullptr;
  };
  struct SStep {
    bool tick = false;     // a tick interval passed in this update
    bool finished = false; // the last phase ended in this update
  };

  // With own copies the count-up duplicates each effect's emitter and frees
  // the copies; otherwise it drives the objects' own emitters.
  explicit CResultCountUp(bool ownCopies) : m_bOwnCopies(ownCopies) {}
  ~CResultCountUp() { Forget(); }
  CResultCountUp(const CResultCountUp&) = delete;
  CResultCountUp& operator=(const CResultCountUp&) = delete;

  // Places 1 to 3 of the earnings or tips set; anything else is ignored.
  // The object is left to the count-up to draw.
  void SetEffect(int phase, int place, IObject* object);
  void SetText(int text, IObject* object) { m_texts[text] = object; }
  IObject* GetText(int text) const { return m_texts[text]; }
  // Drops the effects (freeing own copies) and the texts.
  void Forget();

  // Counting on from nothing, every effect rewound and playing.
  void Open();
  // Effects start 0, D and 2D seconds into their phase; the count time is
  // 2D plus the duration of the third earnings effect.
  void SetTiming(float delay);
  // The amounts of this show; an effect set whose amount is 0 never plays.
  void Begin(int balanceBefore, int earnings, int tips, int bonus);
  SStep Update(float dt);
  // Coins another dialog paid while the screen is open.
  void AddPaid(int amount);
  void Render(const Vector2& offset) const;

  bool IsCounting() const { return m_bCounting; }
  bool IsPhaseDone(int phase) const { return m_bDone[phase]; }
  int GetCounted() const { return m_iCounted; }
  int GetBalanceBefore() const { return m_iBalanceBefore; }
  float GetCountTime() const { return m_fCountTime; }
  float GetEffectDuration() const { return m_fEffectDuration; }
  const SCoinEffect& GetEffect(int phase, int place) const { return m_effects[phase][place - 1]; }

private:
  // True once the phase is done.
  bool RunPhase(int phase, float dt);
  void AdvanceEffects(int phase, float dt);
  void ShowBalance(int value);
  void Write(int text, int value);

  bool m_bOwnCopies;
  bool m_bCounting = false;
  bool m_bDone[kPhases] = {};
  int m_iAmounts[kPhases] = {};
  int m_iCounted = 0;
  int m_iBalanceBefore = 0;
  float m_fPhaseTime = 0.0f;
  float m_fTickTimer = 0.0f;
  float m_fEffectDuration = 0.0f;
  float m_fCountTime = 0.0f;
  SCoinEffect m_effects[2][kPlaces];
  IObject* m_texts[kTexts] = {};
};

} // namespace Ovenfly
