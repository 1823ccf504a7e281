#pragma once
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"
#include "Src/Game/ovGeometry.h"

namespace Ovenfly {

class CButtonNode;
class CEnvironmentItem;
class CHUD;
class CSpriteDataArray;
struct SEffectElement;
struct SSpineElement;
struct STextElement;

// A bonus bar of the info dialog: a frame, the preview of the next level's
// value and the current value, the last two clipped to their share.
struct SInfoBar {
  SScissorRect m_PreviewClip;
  SScissorRect m_CurrentClip;
  CSpriteDataArray* m_pFrame = nullptr;   // owned
  CSpriteDataArray* m_pPreview = nullptr; // owned
  CSpriteDataArray* m_pCurrent = nullptr; // owned
  SRenderTransform m_transform;           // the bar object's, before the dialog's offset
};

// The interior item in detail on the interior-upgrade screen: name, stars,
// the next level's price or the finish-now price with the discount, the XP
// reward, a running upgrade's countdown, the bonus bars and how much of the
// interior is complete. Its elements are tagged with a group (discount,
// timer), a kind (their role) and a parameter, and shown or hidden by those.
class CInfoFrame : public CBaseDialogNode {
public:
  static constexpr const char* kLayoutName = "EnvInfoFrame";
  // Matches any group, kind or parameter.
  static constexpr int kAny = -2;
  // Group flags.
  enum EGroup : int { DiscountGroup = 16384, TimerGroup = 32768 };
  // Kind flags, one per role.
  enum EKind : int {
    Button_Close = 1,
    StarYellow = 2,
    StarWhite = 4,
    Text_Name = 8,
    Text_XPReward = 16,
    Effect_Timer = 32,
    Button_Upgrade = 64,
    StarXP = 128,
    StarXP_Effect = 256,
    Clock = 512,
    Text_FinishNow = 1024,
    Text_UpgradeLevel = 2048,
    Location_Items = 4096,
    Bar_ExitTime = 8192,
    Bar_ExtraClient = 16384,
    Bar_Tips = 32768,
    Bar_TipTime = 65536,
    Coins = 131072,
    Gems = 262144,
    StatsPie = 524288,
    Text_Coins = 1048576,
    Text_CoinsGems = 2097152,
    Text_Gems = 4194304,
    Text_InteriorCompleted = 8388608,
    Text_SaleSticker = 16777216,
    Text_Timer_Discount = 33554432,
    Text_UpgradePercent = 67108864,
    Text_Upgrade = 134217728,
    Text_Timer_Upgrade = 268435456,
    Timer_Upgrade_Part_Fill = 536870912,
  };
  static constexpr int kBarKinds[4] = {Bar_ExitTime, Bar_ExtraClient, Bar_Tips, Bar_TipTime};

  explicit CInfoFrame(CGameData* gameData);
  ~CInfoFrame() override;

  void ShowItem(CEnvironmentItem* item);
  void UpdateBars();
  void UpdateCompletion();
  void RecomputeClipRects();
  // The item's finish-now was paid: no upgrade button, no finish-now text;
  // the item shown again when it is the one shown.
  void OnFinishPaid(CEnvironmentItem* item);
  // The shown item's name in the current language, textures and fonts again.
  void RefreshName();
  // The item the next opening shows (the info button's argument).
  void SetItem(CEnvironmentItem* item) { m_pItem = item; }
  CEnvironmentItem* GetItem() const { return m_pItem; }
  // The completion share of the current restaurant, 0 to 1 (or more when the
  // save counts more levels than steps).
  float GetCompletionShare() const;

  bool ClaimLayoutObject(IObject* first, CRenderDataArray* list, int group, int kind, int parameter) override;
  void BuildContainerRenderData(CRenderDataArray* list, Ulmara::Layout::CLayout2D* layout, IObject* parent) override;
  void AddLayoutObject(CRenderDataArray* list, IObject* object, int group, int kind, int parameter) override;
  void PrepareContainer(std::vector<SObjectTags>& tags, Ulmara::Layout::CLayout2D* layout, IObject* parent) override;
  void Render() override;
  void RequestLayoutResources(bool containersOnly) override;
  void OnClosed() override;
  void Update(float dt) override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  bool BuildFromLayout() override;
  void OnShow() override;
  void ReleaseLayout() override;

  CEnvironmentItem* m_pItem = nullptr; // not owned
  CButtonNode* m_pCloseButton = nullptr;   // the base owns the buttons
  CButtonNode* m_pUpgradeButton = nullptr;
  CGameData* m_pGameData;
  CRenderDataArray m_Root;
  CRenderDataArray* m_pLocationItems = nullptr; // in m_Root
  CRenderDataArray* m_apButtonAfter[2] = {};    // in m_Root: the array each button is drawn after (close, upgrade)
  SInfoBar m_aBars[4];
  STextElement* m_pTextCoins = nullptr;
  STextElement* m_pTextCoinsSale = nullptr;
  STextElement* m_pTextCoinsGems = nullptr;
  STextElement* m_pTextCoinsGemsSale = nullptr;
  STextElement* m_pTextGems = nullptr;
  STextElement* m_pTextName = nullptr;
  STextElement* m_pTextSaleSticker = nullptr;
  STextElement* m_pTextTimerDiscount = nullptr;
  STextElement* m_pTextTimerUpgrade = nullptr;
  STextElement* m_pTextUpgradeLevel = nullptr;
  STextElement* m_pTextUpgradePercent = nullptr;
  STextElement* m_pTextXPReward = nullptr;
  SSpineElement* m_pStatsPie = nullptr;
  SEffectElement* m_pTimerEffect = nullptr;
  SScissorRect m_ItemsClip;
  SScissorRect m_TimerClip;

private:
  int CurrentRestaurant() const;
  CHUD* Hud() const;
  // Visibility by group, kind and parameter (-2: any) over the whole tree.
  void Show(bool visible, int group, int kind, int parameter = -2);
  void ShowPrices(const struct SEnvUpgrade& next);
  void MarkLocationItems();
  // The level whose pictures the dialog shows: the next one, else the current one; 0 for none.
  int DisplayedLevel() const;
  // Whether a location object counts for the shown item at the displayed level.
  bool IsLocationObjectChosen(const IObject* object) const;
  template <class F>
  void ForEachChosenLocationObject(F f);
  void RenderArray(CRenderDataArray* array);
  void RenderSprites(CSpriteDataArray* sprites);
  void DrawButtonsAfter(const CRenderDataArray* array);
  void DeleteBars();
  void ForgetElements();
};

} // namespace Ovenfly
