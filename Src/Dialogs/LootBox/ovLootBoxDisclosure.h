#pragma once
#include "Src/Dialogs/Kit/ovStagedLayout.h"

namespace Ovenfly {

class CButton;

// The loot-box help page: drawn whole from its layout, each root object's
// resource loaded at the second stage. Back closes it.
class CLootBoxDisclosure : public CStagedLayoutDialog {
public:
  static constexpr const char* kLayoutName = "LootBoxDisclosure";

  explicit CLootBoxDisclosure(CGameData* gameData);
  ~CLootBoxDisclosure() override;

  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void Clear() override;

  CButton* GetBackButton() const { return m_pBack; }

private:
  void RequestStagedObjects(const std::vector<IObject*>& roots) override;

  CButton* m_pBack = nullptr; // owned by the button list
};

// The Back and OK buttons of the loot-box dialogs: built from the nested
// layout, closing the dialog.
CButton* AddLootBoxCloseButton(CBaseDialogNode& dialog, IObject* container);

} // namespace Ovenfly
