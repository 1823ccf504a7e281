#pragma once
#include <memory>
#include <vector>

#include "Framework/Core/ulList.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Menu/ovLangSelectionScrollBar.h"
#include "Src/Dialogs/Menu/ovScrollBarItemLanguage.h"

namespace Ovenfly {

// The languages the build offers, one scrolled row each with the chosen one
// ticked; tapping another row makes it the game language at once.
class CLanguageSelectionDialog : public CBaseDialogNode {
public:
  static constexpr const char* kLayoutName = "LanguageSelection";
  static constexpr const char* kLanguagesFile = "XmlFile:Configs.Languages";
  // The element group drawn by the back button.
  static constexpr int kBackGroup = 1;

  explicit CLanguageSelectionDialog(CGameData* gameData);
  ~CLanguageSelectionDialog() override;

  bool BuildFromLayout() override;
  void OnShow() override;
  void OnClosed() override;
  void Update(float dt) override;
  void Render() override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  bool OnPointerMove(const Vector2& point) override;

  CLangSelectionScrollBar* GetScrollBar() const { return m_pScrollBar.get(); }
  const std::vector<std::unique_ptr<CScrollBarItemLanguage>>& GetRows() const { return m_rows; }
  CButtonNode* GetBackButton() const { return m_pBack; }

private:
  struct SBuild;
  void Measure(IObject* object);
  void ReadRows();
  bool IsOffered(int language) const;
  void BuildElement(IObject* object, const Vector2& offset, const Vector2& scale, SBuild& build);
  void BuildSprite(IObject* object, const Vector2& offset, const Vector2& scale, SBuild& build);
  // The object on every row at the row's height, in the look its state names.
  void AddToRows(IObject* object, const Vector2& offset, const Vector2& scale, int flags);
  void RenderList(Ulmara::CList<CRenderDataArray*>& list);

  std::unique_ptr<CLangSelectionScrollBar> m_pScrollBar;
  Ulmara::CList<CRenderDataArray*> m_general;    // owned
  Ulmara::CList<CRenderDataArray*> m_background; // owned
  std::vector<std::unique_ptr<CScrollBarItemLanguage>> m_rows;
  CButtonNode* m_pBack = nullptr; // in the base's button list
  Vector2 m_rowHalf;
  IObject* m_pTickObject = nullptr; // not owned
};

} // namespace Ovenfly
