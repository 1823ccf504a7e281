#pragma once
#include <memory>

#include "Src/AppStates/ovLocationEnvironmentScreen.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Game/ovEventArgs.h"

namespace Ovenfly {

// The strip over the interior-upgrade screen with two ways on: the kitchen
// upgrades of the restaurant and the level selection. Built only on that
// screen, which draws it inside its own scene node.
class CEnvUpgradeDialog : public IEnvUpgradeDialog, public CBaseDialogNode {
public:
  static constexpr const char* kLayoutName = "EnvUpgrade";
  // Tags of the two buttons' elements, also their script values.
  enum EButton : int { ButtonKitchenUpgrades = 1, ButtonPlay = 2 };

  explicit CEnvUpgradeDialog(CGameData* gameData);
  ~CEnvUpgradeDialog() override;

  using CBaseDialogNode::Close;
  using CBaseDialogNode::Load;

  bool BuildFromLayout() override;
  void PublishScriptTable() override;
  void Clear() override;
  void SetUIActiveObj(bool enabled, int element) override;
  void Draw() override;

  // What the interior screen asks of it.
  void Load() override;
  void Open(float topOffset) override;
  void Close() override;
  bool IsUnder(const Vector2& point) override;
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  SReference GetReference() const override;

  CButtonNode* GetFoodUpgradeButton() const { return m_pFoodUpgrade; }
  CButtonNode* GetPlayButton() const { return m_pPlay; }

private:
  CButtonNode* m_pFoodUpgrade = nullptr; // the base owns the buttons
  CButtonNode* m_pPlay = nullptr;
  std::unique_ptr<CDialogArg> m_pFoodUpgradeArg;
  std::unique_ptr<CDialogArg> m_pPlayArg;
  IObject* m_pScrollZone = nullptr; // the layout's
  CRenderDataArray m_root;
};

} // namespace Ovenfly
