#pragma once
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"
#include "Src/Dialogs/Kit/ovPhraseFormat.h"
#include "Src/Game/ovEventArgs.h"

namespace Ovenfly {

// The notice that another restaurant map is still locked: the experience
// level it needs, that map's own parts of the layout, an info button and a
// close button. Once the player's level reaches the requirement it closes
// itself.
class CUnlockRestSelDialog : public CBaseDialogNode, public Ulmara::IEventHandler, public IMapUnlockDialog {
public:
  static constexpr const char* kLayoutName = "RestaurantSelectionUnlock";
  static constexpr const char* kLayoutNodeName = "UnlockRestSelDialog";
  // The experience text when no named map gives a level to fill in.
  static constexpr const char* kNoLevelPhrase = "MAP_REACH_HIGHER_LEVEL";

  explicit CUnlockRestSelDialog(CGameData* gameData);
  ~CUnlockRestSelDialog() override;

  // The locked map by its registered name; the experience text shows the
  // level that map needs, or names no level without such a map.
  void SetMapName(const char* name) override;
  const std::string& GetMapName() const { return m_mapName; }
  // After the map opened the dialog: parts shown or hidden by the player's
  // displayed level; a met requirement closes the dialog at once.
  void Refresh();

  // Dialog base.
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  bool OnPointerUp(const Vector2& point) override;
  bool OnPointerMove(const Vector2& point) override;
  void Clear() override;
  // A language chosen in Options redraws the level's words.
  void OnEvent(const Ulmara::SEvent* event) override;

  // What tests read.
  CButtonNode* GetInfoButton() const { return m_pInfo; }
  CButtonNode* GetCloseButton() const { return m_pClose; }
  IObject* GetExperienceText() const { return m_pExperienceText; }

private:
  // The map's required level; false when no map of that name is registered.
  bool RequiredLevel(int& level) const;
  void ShowExperience();
  void AddObject(IObject* object);

  std::string m_mapName;
  CDialogArg m_infoArg;
  CButtonNode* m_pClose = nullptr; // the base owns the buttons
  CButtonNode* m_pInfo = nullptr;
  IObject* m_pExperienceText = nullptr; // the layout's
  CPhraseFormat m_experienceFormat;
  std::vector<IObject*> m_requirementParts;
  std::vector<IObject*> m_mapParts;
  // "Button_Dummy" objects, given to their buttons once all are built.
  std::vector<IObject*> m_buttonPieces;
};

} // namespace Ovenfly
