/*
 * Reads named properties from layout objects and gives a fixed fallback for a missing one.
 * Numbers, flags and vectors go through Value and strings through Text; both rely on Find, which
 * wants the name and the C++ type to match. Properties that differ by restaurant get their name
 * built from a format and the restaurant's number first. The remaining functions interpret what
 * was read: a "column/row" pair, a condition name, and the aspect ratios that decide whether an
 * object suits the screen.
 */
#include "Src/Game/ovLayoutProperties.h"

#include <cstring>
#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Game/ovFormat.h"
#include "ZarN/ZRenderDevice.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::CGenericProperty;
using Ulmara::Layout::CStringProperty;
using Ulmara::Layout::IObject;

// The layouts refer to these entries by name, so a changed name here turns the limits that use it
// off without any error.
constexpr SAspectRatio kAspectRatios[] = {
    {"4:3", 4.0f / 3.0f},
    {"14:9", 14.0f / 9.0f},
    {"16:9", 16.0f / 9.0f},
    {"19.5:9", 19.5f / 9.0f},
};

// Null for a null object, a missing property and a property of another type alike, which is why
// the getters can be called on any object without a check.
template <class P>
const P* Find(const IObject* object, const char* name)
{
  return object ? dynamic_cast<const P*>(object->FindProperty(name)) : nullptr;
}

// T is taken from the fallback, so the literal a getter passes also picks the property type: -1
// finds int properties, -1.0f float ones and false bool ones. Changing -1 to -1.0f would make
// every stored int look missing.
template <class T>
T Value(const IObject* object, const char* name, T fallback)
{
  const auto* property = Find<CGenericProperty<T>>(object, name);
  return property ? property->GetValue() : fallback;
}

// The default "" lets callers hand the result straight to strcmp or a std::string. Getters that
// pass nullptr instead let the caller tell a missing property from an empty text.
const char* Text(const IObject* object, const char* name, const char* fallback = "")
{
  const auto* property = Find<CStringProperty>(object, name);
  return property ? property->GetValue() : fallback;
}

// The built name serves only for the lookup; the result points at the property's text or at the
// literal "", so it stays usable after name is destroyed.
const char* RestaurantText(const IObject* object, const char* format, int restaurant)
{
  std::string name;
  FormatString(name, format, restaurant);
  return Text(object, name.c_str());
}

// Column and row of "column/row"; false for anything the layouts never hold.
bool ReadRequestPlace(const IObject* object, int& column, int& row)
{
  const char* text = Text(object, "RequestPlace", nullptr);
  // Eleven characters are still accepted, so "12345/67890" passes and anything longer counts as no
  // place.
  if (!text || std::strlen(text) > 11)
    return false;
  // Each number is read as far as its digits go, like the layouts' own reader.
  const char* slash = std::strchr(text, '/');
  // "3/1" gives column 3 and row 1. Without a slash neither number is parsed and both outputs stay
  // unset, so they may be read only after true.
  return slash && TryParseInt(text, column) && TryParseInt(slash + 1, row);
}

} // namespace

// For the flags a missing property and a stored false give the same answer.
bool GetPropertyApparatusAutomatic(const IObject* object) { return Value(object, "ApparatusAutomatic", false); }
bool GetPropertyApparatusEmpty(const IObject* object) { return Value(object, "ApparatusEmpty", false); }
bool GetPropertyLoop(const IObject* object) { return Value(object, "Loop", false); }
bool GetPropertySelectionZone(const IObject* object) { return Value(object, "SelectionZone", false); }
// A flag, unlike UI_ChallengeScreenPart, which is a text; reading either through the other's
// helper would give just the fallback.
bool GetPropertyUIChallengePart(const IObject* object) { return Value(object, "UI_ChallengePart", false); }
bool GetPropertyVideoAd(const IObject* object) { return Value(object, "VideoAd", false); }
bool GetPropertyRandomStart(const IObject* object) { return Value(object, "RandomStart", false); }
// A missing interval comes back as 0 to 0, the same as one stored with two zeros.
Ulmara::Vector2 GetPropertyLoopDelayInterval(const IObject* object)
{
  return Value(object, "LoopDelayInterval", Ulmara::Vector2{0.0f, 0.0f});
}
// Null when missing, so test the result before comparing it.
const char* GetPropertyLoopGroupName(const IObject* object) { return Text(object, "LoopGroupName", nullptr); }
const char* GetPropertyLoadingScreen(const IObject* object) { return Text(object, "LoadingScreen", nullptr); }
const char* GetPropertyUIRestSelectionScreenPart(const IObject* object)
{
  return Text(object, "UI_RestSelectionScreenPart");
}
const char* GetPropertyRenderer(const IObject* object) { return Text(object, "Renderer"); }

// Restaurant 3 reads "Apparatus_Loc03" and restaurant 12 "Apparatus_Loc12", so one object can
// stand for a different apparatus in each restaurant.
const char* GetPropertyApparatusLoc(const IObject* object, int restaurant)
{
  return RestaurantText(object, "Apparatus_Loc%02d", restaurant);
}
// SItemObject passes the result on to find the ingredient's index, with the current location as
// the restaurant; an object with no entry for that restaurant yields "".
const char* GetPropertyIngredientLoc(const IObject* object, int restaurant)
{
  return RestaurantText(object, "Ingredient_Loc%02d", restaurant);
}
// SItemObject compares the result with strcmp, so the fallback must not become null.
const char* GetPropertyApparatusPart(const IObject* object) { return Text(object, "ApparatusPart"); }
const char* GetPropertyLocationPart(const IObject* object) { return Text(object, "LocationPart"); }
const char* GetPropertyRenderSubstitute(const IObject* object) { return Text(object, "RenderSubstitute"); }
// Exact and case-sensitive; an object without the property compares "" and gives false.
bool IsDrawnByPlace(const IObject* object) { return std::strcmp(GetPropertyRenderSubstitute(object), "ApparatusNode") == 0; }
const char* GetPropertyTargetApparatus(const IObject* object) { return Text(object, "TargetApparatus"); }
const char* GetPropertyApparatusSound(const IObject* object) { return Text(object, "ApparatusSound"); }
const char* GetPropertyApparatusState(const IObject* object) { return Text(object, "ApparatusState"); }
// SItemObject assigns this to a std::string, which must not be given a null pointer; the ""
// fallback covers objects without a dish.
const char* GetPropertyDish(const IObject* object) { return Text(object, "Dish"); }
// The usual reader is ParseItemCondition, which turns the "" of a missing property into -1.
const char* GetPropertyIngredientCondition(const IObject* object) { return Text(object, "IngredientCondition"); }
const char* GetPropertyIngredientPart(const IObject* object) { return Text(object, "IngredientPart"); }
const char* GetPropertyObjectDepiction(const IObject* object) { return Text(object, "ObjectDepiction"); }
const char* GetPropertyRestaurantSelection(const IObject* object) { return Text(object, "RestaurantSelection"); }
const char* GetPropertySoundID(const IObject* object) { return Text(object, "SoundID"); }
const char* GetPropertyAchievementsScreenPartState(const IObject* object)
{
  return Text(object, "AchievementsScreenPartState");
}
const char* GetPropertyUIChallengeScreenPart(const IObject* object) { return Text(object, "UI_ChallengeScreenPart"); }
const char* GetPropertyUIBadgeIconPart(const IObject* object) { return Text(object, "UI_BadgeIconPart"); }
const char* GetPropertyUIButtonEvent(const IObject* object) { return Text(object, "UI_ButtonEvent"); }
const char* GetPropertyUICoinsEffectsLayoutPart(const IObject* object)
{
  return Text(object, "UI_CoinsEffectsLayoutPart");
}
const char* GetPropertyUIButtonPart(const IObject* object) { return Text(object, "UI_ButtonPart"); }
const char* GetPropertyUIElement(const IObject* object) { return Text(object, "UI_Element"); }
const char* GetPropertyTutorialBox(const IObject* object) { return Text(object, "TutorialBox"); }
const char* GetPropertyUIInteractiveHelpPart(const IObject* object) { return Text(object, "UI_InteractiveHelpPart"); }
const char* GetPropertyNotification(const IObject* object) { return Text(object, "Notification"); }
const char* GetPropertyCardinalDirection(const IObject* object) { return Text(object, "CardinalDirection"); }
const char* GetPropertyUIHUDPart(const IObject* object) { return Text(object, "UI_HUDPart"); }
const char* GetPropertyUIHUDType(const IObject* object) { return Text(object, "UI_HUDType"); }
const char* GetPropertyOccasion(const IObject* object) { return Text(object, "Occasion"); }
const char* GetPropertyUIEnvInfoFrame(const IObject* object) { return Text(object, "UI_EnvInfoFrame"); }
const char* GetPropertyUILangSelectionFlag(const IObject* object) { return Text(object, "UI_LangSelectionFlag"); }
const char* GetPropertyUILangSelectionState(const IObject* object) { return Text(object, "UI_LangSelectionState"); }
const char* GetPropertyUILoadingScreenPart(const IObject* object) { return Text(object, "UI_LoadingScreenPart"); }
const char* GetPropertyUILVLSelectionScreenPart(const IObject* object)
{
  return Text(object, "UI_LVLSelectionScreenPart");
}
const char* GetPropertyUIOptionsSliderPart(const IObject* object) { return Text(object, "UI_OptionsSliderPart"); }
const char* GetPropertyUIRestUnlockRequireState(const IObject* object)
{
  return Text(object, "UI_RestUnlockRequireState");
}
// The property name has an underscore before "Part" that the function name lacks; the string is
// what has to match the layouts.
const char* GetPropertyUIScrollBoxPart(const IObject* object) { return Text(object, "UI_ScrollBox_Part"); }
const char* GetPropertyUIState(const IObject* object) { return Text(object, "UI_State"); }
const char* GetPropertyUIRefillCupcakesPart(const IObject* object) { return Text(object, "UI_RefillCupcakesPart"); }
const char* GetPropertyEnvUpgradeScreenPart(const IObject* object) { return Text(object, "EnvUpgradeScreenPart"); }
// Uses the same two-digit numbering as the apparatus and ingredient names, so restaurant 7 reads
// "EnvItem_Loc07".
const char* GetPropertyEnvItemLoc(const IObject* object, int restaurant)
{
  return RestaurantText(object, "EnvItem_Loc%02d", restaurant);
}
// Null when missing, unlike the texts around it.
const char* GetPropertySideCorner(const IObject* object) { return Text(object, "SideCorner", nullptr); }
// Null when missing, while GetPropertyUIRedeemRewardType gives ""; code that handles both reward
// types needs a null check for this one.
const char* GetPropertyLootBoxRewardType(const IObject* object)
{
  return Text(object, "LootBoxRewardType", nullptr);
}
const char* GetPropertyInfoBottomPart(const IObject* object) { return Text(object, "InfoBottomPart"); }
const char* GetPropertyInfoBottomState(const IObject* object) { return Text(object, "InfoBottomState"); }
const char* GetPropertyAnimationName(const IObject* object) { return Text(object, "AnimationName"); }

// The fallback -1 leaves 0 free as a real ID, so test for a negative result and not for zero.
int GetPropertyUIID(const IObject* object) { return Value(object, "UI_ID", -1); }
const char* GetPropertyUILVLSelectionFrameState(const IObject* object)
{
  return Text(object, "UI_LVLSelectionFrameState");
}
// Read as a number, while the frame's state above is a text; a star stored as text would come back
// as -1.
int GetPropertyUILVLSelectionFrameStar(const IObject* object) { return Value(object, "UI_LVLSelectionFrameStar", -1); }
int GetPropertyUISetID(const IObject* object) { return Value(object, "UI_SetID", -1); }
const char* GetPropertyAchievementsScreenPart(const IObject* object) { return Text(object, "AchievementsScreenPart"); }
const char* GetPropertyTaskListScreenPart(const IObject* object) { return Text(object, "TaskListScreenPart"); }
const char* GetPropertyTaskListScreenPartState(const IObject* object)
{
  return Text(object, "TaskListScreenPartState");
}
const char* GetPropertyTaskListHelpScreenPart(const IObject* object) { return Text(object, "TaskListHelpScreenPart"); }
// A task ID of 0 stays distinct from a missing one, which gives -1; the same holds for the
// location below.
int GetPropertyTaskListHelpTaskID(const IObject* object) { return Value(object, "TaskListHelpTaskID", -1); }
int GetPropertyTaskListHelpLocation(const IObject* object) { return Value(object, "TaskListHelpLocation", -1); }
const char* GetPropertyUIMainMenuScreenPart(const IObject* object) { return Text(object, "UI_MainMenuScreenPart"); }
const char* GetPropertyUIPauseMenuScreenPart(const IObject* object) { return Text(object, "UI_PauseMenuScreenPart"); }
const char* GetPropertyUIAlertBoxButton(const IObject* object) { return Text(object, "UI_AlertBoxButton"); }
const char* GetPropertyUICurrency(const IObject* object) { return Text(object, "UI_Currency"); }
const char* GetPropertyUIRedeemCode(const IObject* object) { return Text(object, "UI_RedeemCode"); }
const char* GetPropertyUIRedeemRewardType(const IObject* object) { return Text(object, "UI_RedeemRewardType"); }
const char* GetPropertyUIInGameShopPart(const IObject* object) { return Text(object, "UI_InGameShopPart"); }
const char* GetPropertyUIBuyDialogFramePart(const IObject* object) { return Text(object, "UI_BuyDialogFramePart"); }
const char* GetPropertyUIBuyDialogScreenPart(const IObject* object) { return Text(object, "UI_BuyDialogScreenPart"); }
bool GetPropertyScrollableObject(const IObject* object) { return Value(object, "ScrollableObject", false); }
const char* GetPropertyUIWelcomeScreenPart(const IObject* object) { return Text(object, "UI_WelcomeScreenPart"); }
const char* GetPropertyUIWelcomeScreenState(const IObject* object) { return Text(object, "UI_WelcomeScreenState"); }
const char* GetPropertyUIHolidayDialogPart(const IObject* object) { return Text(object, "UI_HolidayDialogPart"); }
const char* GetPropertyUIChallengeReward(const IObject* object) { return Text(object, "UI_ChallengeReward"); }
const char* GetPropertyUILootBoxRewardsPart(const IObject* object) { return Text(object, "UI_LootBoxRewardsPart"); }
const char* GetPropertyUILootBoxDisclosurePart(const IObject* object)
{
  return Text(object, "UI_LootBoxDisclosurePart");
}
const char* GetPropertyUIOptionsScreenPart(const IObject* object) { return Text(object, "UI_OptionsScreenPart"); }
const char* GetPropertyUIResetConfirmScreenPart(const IObject* object)
{
  return Text(object, "UI_ResetConfirmScreenPart");
}
const char* GetPropertyUILangSelectionScreenPart(const IObject* object)
{
  return Text(object, "UI_LangSelectionScreenPart");
}
const char* GetPropertyUIRestInfoScreenPart(const IObject* object) { return Text(object, "UI_RestInfoScreenPart"); }
const char* GetPropertyUISlotMachineScreenPart(const IObject* object) { return Text(object, "UI_SlotMachineScreenPart"); }
const char* GetPropertyUIRestInfoIncomeState(const IObject* object) { return Text(object, "UI_RestInfoIncomeState"); }
const char* GetPropertyUILevelStartScreenPart(const IObject* object)
{
  return Text(object, "UI_LevelStartScreenPart");
}
const char* GetPropertyUILevelUpXPState(const IObject* object) { return Text(object, "UI_LevelUpXPState"); }
const char* GetPropertyUILevelUpXPScreenPart(const IObject* object) { return Text(object, "UI_LevelUpXPScreenPart"); }
const char* GetPropertyUILocationCompletedScreenPart(const IObject* object)
{
  return Text(object, "UI_LocationCompletedScreenPart");
}
const char* GetPropertyAppState(const IObject* object) { return Text(object, "AppState"); }
// The level, frame and button number are ints with -1 for missing, whereas the state and screen
// part of the same screen are texts with "".
int GetPropertyUILevelUpXPLevel(const IObject* object) { return Value(object, "UI_LevelUpXPLevel", -1); }
int GetPropertyUILevelUpXPFrame(const IObject* object) { return Value(object, "UI_LevelUpXPFrame", -1); }
int GetPropertyUILevelUpXPButtonNr(const IObject* object) { return Value(object, "UI_LevelUpXPButtonNr", -1); }
const char* GetPropertyUIHelpInfoDialog(const IObject* object) { return Text(object, "UI_HelpInfoDialog"); }
const char* GetPropertyUIStatsBarScreenPart(const IObject* object) { return Text(object, "UI_StatsBarScreenPart"); }
const char* GetPropertyUIWinLoseScreenPart(const IObject* object) { return Text(object, "UI_WinLoseScreenPart"); }
const char* GetPropertyUIWinLoseScreenState(const IObject* object) { return Text(object, "UI_WinLoseScreenState"); }
const char* GetPropertyUIRestUnlockScreenPart(const IObject* object) { return Text(object, "UI_RestUnlockScreenPart"); }
const char* GetPropertyUISupportScreenPart(const IObject* object) { return Text(object, "UI_SupportScreenPart"); }
const char* GetPropertyUIPrivacyPolicyPart(const IObject* object) { return Text(object, "UI_PrivacyPolicyPart"); }
const char* GetPropertyUIUpdateGameVersionPart(const IObject* object)
{
  return Text(object, "UI_UpdateGameVersionPart");
}
// Falls back to 0 where the other int getters give -1, so a missing number cannot be told from a
// stored 0.
int GetPropertyUIRestInfoSpecialNr(const IObject* object) { return Value(object, "UI_RestInfoSpecialNr", 0); }
// An int in spite of the "Part" in its name, which elsewhere mostly marks a text.
int GetPropertyUIChallengePuzzlePart(const IObject* object) { return Value(object, "UI_ChallengePuzzlePart", -1); }
// The -1 agrees with the default in SItemObject, so a record made without an object and one whose
// object lacks the property look alike.
int GetPropertyApparatusUpgrade(const IObject* object) { return Value(object, "ApparatusUpgrade", -1); }
int GetPropertyIngredientTypeID(const IObject* object) { return Value(object, "IngredientTypeID", -1); }
int GetPropertyIngredientUpgrade(const IObject* object) { return Value(object, "IngredientUpgrade", -1); }
int GetPropertyLocUpgrades(const IObject* object) { return Value(object, "LocUpgrades", -1); }
// SItemObject stores the result as placeNr, where -1 again means that the object names no place.
int GetPropertyPlaceNR(const IObject* object) { return Value(object, "PlaceNR", -1); }
int GetPropertyEnvItemUpgrade(const IObject* object) { return Value(object, "EnvItemUpgrade", -1); }
// ArrangeIngredientPositions asks only whether this property exists: an object holding any value,
// even -1, is a carrier there, so this result alone does not tell carriers from other objects.
int GetPropertyIngredientPosition(const IObject* object) { return Value(object, "IngredientPosition", -1); }
int GetPropertyRenderSubstituteNr(const IObject* object) { return Value(object, "RenderSubstituteNr", -1); }
int GetPropertyStateNr(const IObject* object) { return Value(object, "StateNr", -1); }
int GetPropertyCount(const IObject* object) { return Value(object, "Count", -1); }
int GetPropertyUpgradeLevel(const IObject* object) { return Value(object, "UpgradeLevel", -1); }
// Whole numbers only: a time stored as a float property is not found and gives -1.
int GetPropertyActiveTime(const IObject* object) { return Value(object, "ActiveTime", -1); }
int GetPropertyIdleTime(const IObject* object) { return Value(object, "IdleTime", -1); }
bool GetPropertyKeepProgress(const IObject* object) { return Value(object, "KeepProgress", false); }

// Needs the whole pair to be readable: "4/2" gives 4, but a lone "4" gives -1 although its column
// could be read. The locals have no start value and are used only after ReadRequestPlace returns
// true.
int GetPropertyRequestPlaceColumn(const IObject* object)
{
  int column, row;
  return ReadRequestPlace(object, column, row) ? column : -1;
}

// Reads the text again on its own, so "4/2" gives 2, and the row is -1 in the same cases as the
// column.
int GetPropertyRequestPlaceRow(const IObject* object)
{
  int column, row;
  return ReadRequestPlace(object, column, row) ? row : -1;
}

// The same -1.0 that SItemObject starts with, so a stored delay of 0 still counts as a delay.
float GetPropertyDelay(const IObject* object) { return Value(object, "Delay", -1.0f); }
float GetPropertyScalePercent(const IObject* object) { return Value(object, "ScalePercent", -1.0f); }
// A missing colour gives a value-initialised vector, which the caller cannot tell from the same
// value stored in the layout.
Ulmara::Vector4 GetPropertyGlowColor(const IObject* object) { return Value(object, "GlowColor", Ulmara::Vector4{}); }

// The name has to match the table exactly: "4:3" is found, "4/3" is not. Null, "" and unknown
// names give null, which IsAspectRatioAllowed takes as no limit. The result points into the
// constant table, so it stays valid and is not to be freed.
const SAspectRatio* FindAspectRatio(const char* name)
{
  if (!name)
    return nullptr;
  for (const SAspectRatio& entry : kAspectRatios)
    if (std::strcmp(entry.name, name) == 0)
      return &entry;
  return nullptr;
}

int ParseItemCondition(const char* text)
{
  // The position in this list is the number stored in SItemObject::condition, so "Cooked" is 2;
  // reordering the names would change what existing comparisons mean. The loop's bound of 4 has to
  // grow with the list.
  static const char* const kConditions[] = {"Raw", "Combined", "Cooked", "Burned"};
  if (text)
    for (int i = 0; i < 4; ++i)
      if (std::strcmp(kConditions[i], text) == 0)
        return i;
  // Reached for null, for "" and for unknown or differently cased names such as "raw".
  return -1;
}

// The minimum itself is excluded and the maximum included. On a 1920 by 1080 screen an object with
// the minimum "16:9" is refused and one with the maximum "16:9" is allowed, so two variants that
// share a limit never show together. An object without either property suits every screen.
bool IsAspectRatioAllowed(const IObject* object)
{
  // Measures the whole back buffer and not the game's viewport, so the result can differ from
  // CurrentScreenAspect when the picture is barred.
  const float aspect = float(unsigned(Zarn::g_Device.backBufferWidth)) / float(unsigned(Zarn::g_Device.backBufferHeight));
  if (const SAspectRatio* min = FindAspectRatio(Text(object, "RequiredAspectRatioMin")); min && min->ratio >= aspect)
    return false;
  if (const SAspectRatio* max = FindAspectRatio(Text(object, "RequiredAspectRatioMax")); max && aspect > max->ratio)
    return false;
  return true;
}

// Gives the top-level children of the layout a scene object shows; an object of another kind, a
// scene without a layout and a layout without a root all give an empty list. The result is a
// reference to the layout's own list, so adding or removing children while looping over it is not
// allowed.
const std::vector<IObject*>& GetSceneChildren(const IObject* object)
{
  // Static because the function returns a reference: a plain local would be gone before the caller
  // could read it.
  static const std::vector<IObject*> none;
  auto* scene = dynamic_cast<const Ulmara::Layout::CSceneObject*>(object);
  const Ulmara::Layout::CLayout2D* layout = scene ? scene->GetLayout() : nullptr;
  return layout && layout->GetRoot() ? layout->GetRoot()->GetChildren() : none;
}

} // namespace Ovenfly
