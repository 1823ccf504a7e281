#pragma once
#include <vector>

#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"

namespace Ovenfly {

// The notice that the support report was copied, stacked over the support
// screen; its OK button closes only the notice.
class CIDCopiedDialog : public CGroupedMenuDialog {
public:
  static constexpr const char* kLayoutName = "SupportSmallFrame";
  enum EGroup : int { OkButton = 1 };

  explicit CIDCopiedDialog(CGameData* gameData);
  ~CIDCopiedDialog() override;

  void OnShow() override;
  void Clear() override;

  CButtonNode* GetOkButton() const { return m_pOk; }

protected:
  void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                    std::vector<SRenderElement>& elements) override;
  CButtonNode* ButtonOfGroup(int group) const override { return group == OkButton ? m_pOk : nullptr; }

private:
  CButtonNode* m_pOk = nullptr; // owned by the button list
};

} // namespace Ovenfly
