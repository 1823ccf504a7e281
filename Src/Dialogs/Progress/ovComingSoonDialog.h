#pragma once
#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"

namespace Ovenfly {

// The notice for a restaurant or a whole restaurant map not yet in the game.
// Until the player followed the game's page on the social network it offers
// a button that opens the page.
class CComingSoonDialog : public CBaseDialogNode, public Ulmara::IEventHandler, public IComingSoonDialog {
public:
  static constexpr const char* kRestaurantLayout = "RestaurantComingSoon";
  static constexpr const char* kMapLayout = "ComingSoon";
  static constexpr const char* kLayoutNodeName = "ComingSoonDialog";

  explicit CComingSoonDialog(CGameData* gameData);
  ~CComingSoonDialog() override;

  // Choose the layout and post the opening.
  void ShowForRestaurant() override;
  void ShowForMap() override;
  // The layout the next opening uses.
  void SetLayout(const char* name);

  // Dialog base.
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void OnShow() override;
  bool OnPointerUp(const Vector2& point) override;
  void Clear() override;
  void OnEvent(const Ulmara::SEvent* event) override;

  // What tests read.
  CButtonNode* GetFollowButton() const { return m_pFollowButton; }
  IObject* GetFollowContainer() const { return m_pFollowContainer; }
  IObject* GetFollowText() const { return m_pFollowText; }

private:
  void AddObject(IObject* object);
  // Shown exactly while the page was not followed.
  void RefreshFollowParts();
  void Open();

  IObject* m_pFollowContainer = nullptr; // the layout's
  IObject* m_pFollowText = nullptr;
  CButtonNode* m_pFollowButton = nullptr; // the base owns the buttons
  CButtonNode* m_pClose = nullptr;
  IObject* m_pFollowPiece = nullptr; // a dummy that may come before the button
};

} // namespace Ovenfly
