#pragma once
#include <vector>

#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"

namespace Ovenfly {

// The page a "UI_HelpInfoDialog" value names.
int HelpInfoPageOf(const char* value);

// A one-button notice: the first container of its layout becomes the OK
// button that closes it (event 23), everything else is drawn as laid out.
// The help notice shows one page of its layout; callers set `page` before
// opening it, and it keeps its value between openings.
class CHelpInfoDialog : public CGroupedMenuDialog, public IHelpDialog {
public:
  static constexpr const char* kLayoutName = "HelpInfoDialog";

  explicit CHelpInfoDialog(CGameData* gameData);
  ~CHelpInfoDialog() override;

  void SetPage(int value) override { page = value; }

  // Dialog base.
  void Clear() override;
  void OnShow() override;

  CButtonNode* GetOkButton() const { return m_pOkButton; }

  int page = AnyPage;

protected:
  CHelpInfoDialog(const char* nodeName, int kind, const char* layoutName, CGameData* gameData);

  // One layout object into the element list, tagged with its page, at the
  // accumulated position and scale of the containers around it.
  void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                    std::vector<SRenderElement>& elements) override;
  CButtonNode* ButtonOfGroup(int group) const override;
  bool ShowsGroup(int group) const override { return ShowsPage(group); }
  // Whether every object meets the layout-object filter, or only the root's.
  virtual bool FiltersEveryObject() const { return true; }
  // The page an element is tagged with.
  virtual int PageOf(const IObject* object) const;
  // Whether a sprite or text element of that page is drawn.
  virtual bool ShowsPage(int elementPage) const { return elementPage == page || elementPage == AnyPage; }

private:
  CButtonNode* m_pOkButton = nullptr; // owned by the button list
};

} // namespace Ovenfly
