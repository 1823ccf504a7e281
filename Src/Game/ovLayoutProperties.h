#pragma once
#include <vector>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// Getters of the named properties layouts put on their objects. Each reads
// through the property's link chain; an object without the property (or with
// one of another kind) gives the fallback noted.

// false when missing
bool GetPropertyApparatusAutomatic(const Ulmara::Layout::IObject* object);
bool GetPropertyApparatusEmpty(const Ulmara::Layout::IObject* object);
bool GetPropertyLoop(const Ulmara::Layout::IObject* object);
bool GetPropertySelectionZone(const Ulmara::Layout::IObject* object);
bool GetPropertyUIChallengePart(const Ulmara::Layout::IObject* object);
bool GetPropertyVideoAd(const Ulmara::Layout::IObject* object);

// "" when missing; the restaurant number goes into the name as "%02d".
const char* GetPropertyApparatusLoc(const Ulmara::Layout::IObject* object, int restaurant);
const char* GetPropertyIngredientLoc(const Ulmara::Layout::IObject* object, int restaurant);
const char* GetPropertyEnvItemLoc(const Ulmara::Layout::IObject* object, int restaurant);
const char* GetPropertyEnvUpgradeScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyApparatusPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyLocationPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyRenderSubstitute(const Ulmara::Layout::IObject* object);
// "RenderSubstitute" "ApparatusNode": a part its place draws in the place's
// own depth order.
bool IsDrawnByPlace(const Ulmara::Layout::IObject* object);
const char* GetPropertyTargetApparatus(const Ulmara::Layout::IObject* object);
const char* GetPropertyApparatusSound(const Ulmara::Layout::IObject* object);
const char* GetPropertyApparatusState(const Ulmara::Layout::IObject* object);
const char* GetPropertyDish(const Ulmara::Layout::IObject* object);
const char* GetPropertyIngredientCondition(const Ulmara::Layout::IObject* object);
const char* GetPropertyIngredientPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyObjectDepiction(const Ulmara::Layout::IObject* object);
const char* GetPropertyRestaurantSelection(const Ulmara::Layout::IObject* object);
const char* GetPropertySoundID(const Ulmara::Layout::IObject* object);
const char* GetPropertyAchievementsScreenPartState(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIChallengeScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIBadgeIconPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIButtonEvent(const Ulmara::Layout::IObject* object);
const char* GetPropertyUICoinsEffectsLayoutPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIButtonPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIElement(const Ulmara::Layout::IObject* object);
const char* GetPropertyCardinalDirection(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIHUDPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIHUDType(const Ulmara::Layout::IObject* object);
const char* GetPropertyOccasion(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIEnvInfoFrame(const Ulmara::Layout::IObject* object);
const char* GetPropertyUILangSelectionFlag(const Ulmara::Layout::IObject* object);
const char* GetPropertyUILangSelectionState(const Ulmara::Layout::IObject* object);
const char* GetPropertyUILoadingScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUILVLSelectionScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIOptionsSliderPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIRestUnlockRequireState(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIScrollBoxPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIState(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIRefillCupcakesPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyTutorialBox(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIInteractiveHelpPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyNotification(const Ulmara::Layout::IObject* object);
// Text getters that give null when missing.
const char* GetPropertySideCorner(const Ulmara::Layout::IObject* object);
const char* GetPropertyLootBoxRewardType(const Ulmara::Layout::IObject* object);
// Empty when missing.
const char* GetPropertyInfoBottomPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyInfoBottomState(const Ulmara::Layout::IObject* object);
const char* GetPropertyAnimationName(const Ulmara::Layout::IObject* object);

// -1 when missing
int GetPropertyUIID(const Ulmara::Layout::IObject* object);
// A level frame part's frame state name and star count; -1 without one.
const char* GetPropertyUILVLSelectionFrameState(const Ulmara::Layout::IObject* object);
int GetPropertyUILVLSelectionFrameStar(const Ulmara::Layout::IObject* object);
int GetPropertyUISetID(const Ulmara::Layout::IObject* object);
// The restaurant information dialog's roles; "UI_ChallengePuzzlePart" is -1
// when absent.
const char* GetPropertyUIRestInfoScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIRestInfoIncomeState(const Ulmara::Layout::IObject* object);
// The slot machine's parts ("UI_SlotMachineScreenPart"); "" when missing.
const char* GetPropertyUISlotMachineScreenPart(const Ulmara::Layout::IObject* object);
// "" when missing.
const char* GetPropertyUILevelStartScreenPart(const Ulmara::Layout::IObject* object);
// The level-up and restaurant-complete dialogs' parts: "UI_LevelUpXPState",
// "UI_LevelUpXPScreenPart", "UI_LocationCompletedScreenPart" and "AppState"
// ("" when missing); "UI_LevelUpXPLevel", "UI_LevelUpXPFrame" and
// "UI_LevelUpXPButtonNr" (-1 when missing).
const char* GetPropertyUILevelUpXPState(const Ulmara::Layout::IObject* object);
const char* GetPropertyUILevelUpXPScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUILocationCompletedScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyAppState(const Ulmara::Layout::IObject* object);
int GetPropertyUILevelUpXPLevel(const Ulmara::Layout::IObject* object);
int GetPropertyUILevelUpXPFrame(const Ulmara::Layout::IObject* object);
int GetPropertyUILevelUpXPButtonNr(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIHelpInfoDialog(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIStatsBarScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIWinLoseScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIWinLoseScreenState(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIRestUnlockScreenPart(const Ulmara::Layout::IObject* object);
int GetPropertyUIRestInfoSpecialNr(const Ulmara::Layout::IObject* object);
int GetPropertyUIChallengePuzzlePart(const Ulmara::Layout::IObject* object);
int GetPropertyApparatusUpgrade(const Ulmara::Layout::IObject* object);
int GetPropertyIngredientTypeID(const Ulmara::Layout::IObject* object);
int GetPropertyIngredientUpgrade(const Ulmara::Layout::IObject* object);
int GetPropertyLocUpgrades(const Ulmara::Layout::IObject* object);
int GetPropertyPlaceNR(const Ulmara::Layout::IObject* object);
int GetPropertyIngredientPosition(const Ulmara::Layout::IObject* object);
int GetPropertyEnvItemUpgrade(const Ulmara::Layout::IObject* object);
int GetPropertyRenderSubstituteNr(const Ulmara::Layout::IObject* object);
int GetPropertyStateNr(const Ulmara::Layout::IObject* object);
int GetPropertyCount(const Ulmara::Layout::IObject* object);
int GetPropertyUpgradeLevel(const Ulmara::Layout::IObject* object);
int GetPropertyActiveTime(const Ulmara::Layout::IObject* object);
int GetPropertyIdleTime(const Ulmara::Layout::IObject* object);
// false when missing
bool GetPropertyKeepProgress(const Ulmara::Layout::IObject* object);
// "RequestPlace" holds "column/row"; a value that is not two numbers around
// one "/" (or is longer than 11 characters) gives -1 for both.
int GetPropertyRequestPlaceColumn(const Ulmara::Layout::IObject* object);
int GetPropertyRequestPlaceRow(const Ulmara::Layout::IObject* object);

// -1.0 when missing
float GetPropertyDelay(const Ulmara::Layout::IObject* object);
float GetPropertyScalePercent(const Ulmara::Layout::IObject* object);
// All zero when missing.
Ulmara::Vector4 GetPropertyGlowColor(const Ulmara::Layout::IObject* object);

struct SAspectRatio {
  const char* name;
  float ratio;
};
// The entry named exactly so, or null.
const SAspectRatio* FindAspectRatio(const char* name);
// "Raw" 0, "Combined" 1, "Cooked" 2, "Burned" 3; -1 for anything else.
int ParseItemCondition(const char* text);
// The restaurant maps' properties: "RandomStart" (false when missing),
// "LoopDelayInterval" ((0, 0)), "LoopGroupName" and "LoadingScreen" (null),
// "UI_RestSelectionScreenPart" and "Renderer" ("").
bool GetPropertyRandomStart(const Ulmara::Layout::IObject* object);
Ulmara::Vector2 GetPropertyLoopDelayInterval(const Ulmara::Layout::IObject* object);
const char* GetPropertyLoopGroupName(const Ulmara::Layout::IObject* object);
const char* GetPropertyLoadingScreen(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIRestSelectionScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyRenderer(const Ulmara::Layout::IObject* object);

// The progress dialogs' parts: "AchievementsScreenPart", "TaskListScreenPart",
// "TaskListScreenPartState" and "TaskListHelpScreenPart" ("" when missing);
// "TaskListHelpTaskID" and "TaskListHelpLocation" (-1 when missing).
const char* GetPropertyAchievementsScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyTaskListScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyTaskListScreenPartState(const Ulmara::Layout::IObject* object);
const char* GetPropertyTaskListHelpScreenPart(const Ulmara::Layout::IObject* object);
int GetPropertyTaskListHelpTaskID(const Ulmara::Layout::IObject* object);
int GetPropertyTaskListHelpLocation(const Ulmara::Layout::IObject* object);
// The menu dialogs' roles: "UI_MainMenuScreenPart", "UI_PauseMenuScreenPart",
// "UI_AlertBoxButton", "UI_OptionsScreenPart", "UI_ResetConfirmScreenPart"
// and "UI_LangSelectionScreenPart" ("" when missing).
const char* GetPropertyUIMainMenuScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIPauseMenuScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIAlertBoxButton(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIOptionsScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIResetConfirmScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUILangSelectionScreenPart(const Ulmara::Layout::IObject* object);
// The wallet dialogs' roles: "UI_Currency", "UI_RedeemCode" and
// "UI_RedeemRewardType" ("" when missing).
const char* GetPropertyUICurrency(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIRedeemCode(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIRedeemRewardType(const Ulmara::Layout::IObject* object);
const char* GetPropertyUISupportScreenPart(const Ulmara::Layout::IObject* object);
// The notices' parts: "UI_PrivacyPolicyPart" and "UI_UpdateGameVersionPart"
// ("" when missing).
const char* GetPropertyUIPrivacyPolicyPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIUpdateGameVersionPart(const Ulmara::Layout::IObject* object);
// The shop's parts: "UI_InGameShopPart", "UI_BuyDialogFramePart" and
// "UI_BuyDialogScreenPart" ("" when missing); "ScrollableObject" (false).
const char* GetPropertyUIInGameShopPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIBuyDialogFramePart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIBuyDialogScreenPart(const Ulmara::Layout::IObject* object);
bool GetPropertyScrollableObject(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIWelcomeScreenPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIWelcomeScreenState(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIHolidayDialogPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUIChallengeReward(const Ulmara::Layout::IObject* object);
const char* GetPropertyUILootBoxRewardsPart(const Ulmara::Layout::IObject* object);
const char* GetPropertyUILootBoxDisclosurePart(const Ulmara::Layout::IObject* object);

// The root children of a scene object's nested layout; none for other
// objects or while the layout is not there.
const std::vector<Ulmara::Layout::IObject*>& GetSceneChildren(const Ulmara::Layout::IObject* object);
// Whether the back buffer's shape passes the object's "RequiredAspectRatioMin"
// (exclusive) and "RequiredAspectRatioMax" (inclusive); unnamed bounds pass.
bool IsAspectRatioAllowed(const Ulmara::Layout::IObject* object);

} // namespace Ovenfly
