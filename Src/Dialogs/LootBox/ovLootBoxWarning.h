#pragma once
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"

namespace Ovenfly {

class CButton;

// After a reveal during a level: a reward changed the restaurant being
// played. Its text is all in its layout; OK closes it.
class CLootBoxWarning : public CBaseDialogNode {
public:
  static constexpr const char* kLayoutName = "LootBoxWarning";

  explicit CLootBoxWarning(CGameData* gameData);
  ~CLootBoxWarning() override;

  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void Clear() override;

  CButton* GetOkButton() const { return m_pOk; }

private:
  CButton* m_pOk = nullptr; // owned by the button list
};

} // namespace Ovenfly
