#pragma once
#include <memory>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovBadgeIcon.h"
#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"

namespace Ovenfly {

class CDialogArg;

// The menu the display's menu button opens on the restaurant and interior
// screens: play, kitchen and interior upgrades, offers, options,
// achievements and the restaurant map, with count badges on five buttons.
// The kitchen and interior buttons trade places between the two screens.
class CMainMenuDialog : public CGroupedMenuDialog, public Ulmara::IEventHandler {
public:
  static constexpr const char* kLayoutName = "MainMenu";
  static constexpr float kInteriorBadgePeriod = 1.0f;
  // Element groups of the layout's roles.
  enum EGroup : int {
    Decoration = 0,
    KitchenButton = 1,
    KitchenPart = 2,
    InteriorButton = 3,
    InteriorPart = 4,
    OffersButton = 5,
    OptionsButton = 6,
    AchievementsButton = 7,
    MapButton = 8,
    PlayButton = 9,
    CloseButton = 13,
  };
  enum EButton : int { Close, Kitchen, Interior, Offers, Options, Achievements, Map, Play, kButtonCount };
  enum EBadge : int { KitchenBadge, InteriorBadge, OffersBadge, AchievementsBadge, MapBadge, kBadgeCount };

  explicit CMainMenuDialog(CGameData* gameData);
  ~CMainMenuDialog() override;

  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  void OnShow() override;
  void OnClosed() override;
  void Update(float dt) override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  void OnEvent(const Ulmara::SEvent* event) override;

  // Sets the two travelling buttons for the restaurant (4) or interior (5)
  // screen; other screens change nothing.
  void ApplyScreen(int appState);
  void RefreshBadges();

  CButtonNode* GetButton(EButton button) const { return m_pButtons[button]; }
  const CDialogArg* GetArg(EButton button) const;
  const CBadgeIcon& GetBadge(EBadge badge) const { return *m_badges[badge]; }

protected:
  void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                    std::vector<SRenderElement>& elements) override;
  CButtonNode* ButtonOfGroup(int group) const override;
  void RenderOverElements() override;
  void BeforeBuild() override;
  void AfterBuild() override;

private:
  void AddButton(EButton button, IObject* object);
  int CountInteriorBadge() const;
  void RefreshInteriorBadge();
  // Restaurants that may be unlocked now; with seen, only those not yet seen.
  int CountUnlockableLocations(bool unseenOnly) const;
  void Subscribe(bool subscribe);

  CButtonNode* m_pButtons[kButtonCount] = {}; // owned by the button list
  // Close posts no argument: its slot stays empty.
  std::unique_ptr<CDialogArg> m_args[kButtonCount];
  std::unique_ptr<CBadgeIcon> m_badges[kBadgeCount];
  float m_fInteriorBadgeTimer = 0.0f;
  bool m_bSubscribed = false;
};

} // namespace Ovenfly
