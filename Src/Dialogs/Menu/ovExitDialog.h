#pragma once
#include <vector>

#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"
#include "Src/Game/ovSocialBridges.h"

namespace Ovenfly {

// Asks whether to quit the game. While it is open nothing is auto-saved and
// the display's menu, task and add-currency buttons rest; yes posts
// ExitGame, which only the restaurant map acts on.
class CExitDialog : public CGroupedMenuDialog, public IFollowAnswerDialog {
public:
  static constexpr const char* kLayoutName = "ExitSmallFrame";
  enum EGroup : int { YesButton = 1, NoButton = 2 };
  // The save blocker the dialog holds; the level screen uses the other.
  static constexpr int kSaveBlocker = 1;

  explicit CExitDialog(CGameData* gameData);
  ~CExitDialog() override;

  void OnShow() override;
  void OnClosed() override;
  void Clear() override;

  void SetFollowAnswered() override { m_bFollowAnswered = true; }
  // The amount and its kind are the game configuration's "FollowRewardCoins"
  // or "FollowRewardGems"; coins win when both are set.
  void GrantFollowReward() override;
  bool IsFollowAnswered() const { return m_bFollowAnswered; }

  CButtonNode* GetYesButton() const { return m_pYes; }
  CButtonNode* GetNoButton() const { return m_pNo; }

protected:
  void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                    std::vector<SRenderElement>& elements) override;
  CButtonNode* ButtonOfGroup(int group) const override;

private:
  // Saving and the display's four buttons, held while the question is open.
  void Hold(bool hold);

  CButtonNode* m_pYes = nullptr; // owned by the button list
  CButtonNode* m_pNo = nullptr;  // owned by the button list
  bool m_bFollowAnswered = false;
};

} // namespace Ovenfly
