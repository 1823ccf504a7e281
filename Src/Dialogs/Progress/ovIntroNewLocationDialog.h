#pragma once
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"

namespace Ovenfly {

// The one-time introduction of restaurant 35 on the mountain map: its visit
// button leads to that map and on to the restaurant's unlock dialog; either
// button settles the introduction for good.
class CIntroNewLocationDialog : public CBaseDialogNode {
public:
  static constexpr const char* kLayoutName = "Introduction";
  static constexpr int kIntroducedRestaurant = 35;

  explicit CIntroNewLocationDialog(CGameData* gameData);
  ~CIntroNewLocationDialog() override;

  // Dialog base.
  bool BuildFromLayout() override;
  void OnShow() override;
  void Render() override;
  void SetOffset(const Vector2& offset) override;
  bool OnPointerUp(const Vector2& point) override;
  void Clear() override;

  // What tests read.
  CButtonNode* GetVisitButton() const { return m_pVisit; }
  CButtonNode* GetCloseButton() const { return m_pClose; }
  CRenderDataArray& GetRenderList() { return m_root; }

private:
  void BuildElement(IObject* object);

  CRenderDataArray m_root;
  CButtonNode* m_pVisit = nullptr; // the base owns the buttons
  CButtonNode* m_pClose = nullptr;
};

} // namespace Ovenfly
