#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Src/Dialogs/Kit/ovRenderDataArray.h"

namespace Ovenfly {

class CButtonNode;
class CGameData;
class CTickEffect;
struct SAchievementsScroll;

// One achievement of the achievements list: its texts, rewards and progress
// bar, drawn in the look of its state, and its claim button. Sorting swaps
// what the rows show, never their place, arrays or buttons.
class CAchievementsScrollBarItem {
public:
  enum EState : int { Claimed = 1, InProgress = 2, Completed = 3 };
  // Tags of the row's objects.
  enum ETag : int {
    TagText = 0,
    TagRowTop = 3,
    TagTitle = 4,
    TagDescription = 5,
    TagXP = 6,
    TagCoins = 7,
    TagProgress = 8,
    TagBarFill = 9,
    TagSprite = 10,
    TagPlainText = 11,
  };
  static constexpr float kRevealRate = 2.0f;
  static constexpr float kPulseSeconds = 5.0f;

  // What the row shows; it moves between rows when they are sorted.
  struct SContent {
    int32_t state = InProgress;
    int32_t index = 0;
    int32_t rewardCoins = 0;
    int32_t rewardXP = 0;
    int32_t target = 0;
    int32_t progress = 0;
    bool hidden = false;
    std::string titleId;
    std::string descriptionId;
    std::unique_ptr<CTickEffect> tick;
  };

  CAchievementsScrollBarItem(SAchievementsScroll* scroll, int ordinal, SContent content, const Vector2& rowHalf,
                             const Vector2& barHalf, float barX, CGameData* gameData);
  ~CAchievementsScrollBarItem();
  CAchievementsScrollBarItem(const CAchievementsScrollBarItem&) = delete;
  CAchievementsScrollBarItem& operator=(const CAchievementsScrollBarItem&) = delete;

  // Progress, state and claim button from the save record.
  void Refresh();
  void RefreshTexts();
  // Pays the reward of a completed row; false for any other.
  bool Claim();
  void Update(float dt);
  // The row's sprites in the look of its state, bars cut at their progress.
  void RenderSprites();
  // Texts, the claim button and the tick.
  void RenderEffects();
  void SetupTickEffect();
  void SwapContent(CAchievementsScrollBarItem& other);
  // Reveals from the start once the row above is half revealed.
  void ArmReveal(CAchievementsScrollBarItem* previous);

  // progress / target, 1.0 once claimed or for a target of 0.
  float GetRatio() const;
  bool IsClaimedWord() const;
  void AddArray(CRenderDataArray* array, int tag, int state);
  void SetClaimButton(CButtonNode* button) { m_pClaimButton = button; }
  CButtonNode* GetClaimButton() const { return m_pClaimButton; }
  // The whole displacement of the row from where it was built.
  void PlaceAt(const Vector2& displacement);
  void SetCentre(const Vector2& centre) { m_centre = centre; }
  void MoveCentre(float dy) { m_centre.y += dy; }
  // The visibility test; the claim button shows on screen in state 3.
  void UpdateVisibility(const Vector2& contentCentre, const Vector2& contentHalf);

  const SContent& GetContent() const { return m_content; }
  SContent& Content() { return m_content; }
  int GetState() const { return m_content.state; }
  int GetOrdinal() const { return m_iOrdinal; }
  Vector2 GetCentre() const { return m_centre; }
  Vector2 GetRowHalf() const { return m_rowHalf; }
  bool Contains(const Vector2& point) const;
  float GetRevealFactor() const { return m_fRevealFactor; }
  bool IsOnScreen() const { return m_bOnScreen; }
  bool IsPulsing() const { return m_bPulse; }
  // The text a tagged text element shows now; "" without one.
  std::string GetText(int tag) const;

  bool m_bEnabled = true;
  bool m_bPressed = false;

private:
  struct SEntry {
    std::unique_ptr<CRenderDataArray> array;
    int tag;
    int state;
  };
  void SetTagText(int tag, const char* text);
  // The bar's right edge in pixels for the current progress.
  float BarClipRight() const;

  std::vector<SEntry> m_entries;
  SContent m_content;
  CAchievementsScrollBarItem* m_pPrevious = nullptr; // the row above, same list
  CGameData* m_pGameData;                            // not owned
  SAchievementsScroll* m_pScroll;                    // not owned
  CButtonNode* m_pClaimButton = nullptr;             // in the dialog's button list
  bool m_bPulse = false;
  bool m_bOnScreen = true;
  int32_t m_iOrdinal;
  float m_fPulseTimer = 0.0f;
  float m_fTickTime = 0.0f;
  float m_fRevealFactor = 1.0f;
  float m_fBarX;
  Vector2 m_centre;
  Vector2 m_rowHalf;
  Vector2 m_barHalf;
  Vector2 m_placed; // displacement applied to the arrays and the button
};

} // namespace Ovenfly
