#pragma once
#include "Src/Dialogs/Progress/ovResultScreenDialog.h"

namespace Ovenfly {

// The result screen of a level that ended below its goal: pays the income
// at show, counts the earnings and the tips up with coin effects of its own
// and leads back to the restaurant screen, to a replay, the level select,
// the achievements or the help.
class CLoseScreenDialog : public CResultScreenDialog {
public:
  static constexpr const char* kLayoutName = "LoseScreen";
  static constexpr const char* kChallengeLayoutName = "ChallengeLoseScreen";

  explicit CLoseScreenDialog(CGameData* gameData);
  ~CLoseScreenDialog() override;

  void Load(int step) override;
  void OnOpen() override;
  void OnShow() override;
  void Update(float dt) override;
  void ForgetOwnParts() override { m_pBonusCompletedSource = nullptr; }

protected:
  bool AddOwnPart(IObject* object, const std::string& part, const std::string& state) override;

private:
  void ShowNextBonus();

  CCombinedText* m_pBonusCompletedSource = nullptr; // owned by its text object
};

} // namespace Ovenfly
