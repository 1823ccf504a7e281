// The manager as scripts see it: one Lua type whose methods are the
// manager's operations of the same names, in the order scripts list them.
#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Src/Tutorials/ovTutorialsManager.h"

namespace Ovenfly {
namespace {

using C = CTutorialsManager;

// The method is a template argument, so each one gets its own call wrapper at compile time and a
// row needs only a name and a function address. Because the parameter is auto, methods with
// different arguments and results fit the same table. An overloaded method does not fit as it
// stands: the compiler cannot tell which version &C::Name means, and a cast to the exact member
// type would be needed to choose one.
template <auto Method>
constexpr Ulmara::SLuaMethodRow TutorialsLuaRow(const char* name)
{
  // C and Method together pick the wrapper, and the name plays no part in that. Two rows with the
  // same method therefore hold the same function address under different names, which is how the
  // two refill aliases in the table work without wrappers of their own. It also means that a
  // wrapper cannot tell from its template arguments which of the names a script used.
  return {name, &Ulmara::LuaMethodCall<C, Method>};
}

} // namespace

// Two names are aliases of the restaurant map's operations: the refill
// controls of a level have their own methods (SetUIActiveGame...).
void CTutorialsManager::RegisterLuaMethods(lua_State* L)
{
  // The string is the name a script calls, and the member pointer is what runs. The compiler
  // checks the pointer but not the string, so a misspelled string still builds and shows up only
  // when a script uses the name. When a C++ method is renamed, change the pointer and leave the
  // string, or existing scripts lose the call. For the aliases, a script calling
  // SetUIActiveRefillCupcakes runs SetUIActiveLocationsObj, and SetUIActiveRefillCupcakesObj runs
  // SetUIActiveLocationsObjNr. The table is static, so it is built once and stays valid after this
  // method returns.
  static const Ulmara::SLuaMethodRow methods[] = {
      TutorialsLuaRow<&C::ShowTutorialBoxWithFormattedText>("ShowTutorialBoxWithFormattedText"),
      TutorialsLuaRow<&C::ShowTutorialBox>("ShowTutorialBox"),
      TutorialsLuaRow<&C::ShowTutorialBox_Flipped>("ShowTutorialBox_Flipped"),
      TutorialsLuaRow<&C::CloseTutorialBox>("CloseTutorialBox"),
      TutorialsLuaRow<&C::HideSwipeAnimation>("HideSwipeAnimation"),
      TutorialsLuaRow<&C::ShowSwipeAnimation>("ShowSwipeAnimation"),
      TutorialsLuaRow<&C::HideSwirlAnimation>("HideSwirlAnimation"),
      TutorialsLuaRow<&C::ShowSwirlAnimation>("ShowSwirlAnimation"),
      TutorialsLuaRow<&C::IsApparatusAutomaticSwitchedON>("IsApparatusAutomaticSwitchedON"),
      TutorialsLuaRow<&C::IsAppstateRestaurantSelection>("IsAppstateRestaurantSelection"),
      TutorialsLuaRow<&C::IsChallengeActive>("IsChallengeActive"),
      TutorialsLuaRow<&C::IsDialogActive>("IsDialogActive"),
      TutorialsLuaRow<&C::IsEnvItemTVUpgraded>("IsEnvItemTVUpgraded"),
      TutorialsLuaRow<&C::IsFirstLevelCompleted>("IsFirstLevelCompleted"),
      TutorialsLuaRow<&C::IsInfoFrameTVOpened>("IsInfoFrameTVOpened"),
      TutorialsLuaRow<&C::IsLevelUpPending>("IsLevelUpPending"),
      TutorialsLuaRow<&C::IsLimitedDishUnlocked>("IsLimitedDishUnlocked"),
      TutorialsLuaRow<&C::IsLoadingTournamentLevels>("IsLoadingTournamentLevels"),
      TutorialsLuaRow<&C::IsLocationIncomeCompleted>("IsLocationIncomeCompleted"),
      TutorialsLuaRow<&C::IsSpecialOfferMachineActive>("IsSpecialOfferMachineActive"),
      TutorialsLuaRow<&C::IsTournamentParticipationAvailable>("IsTournamentParticipationAvailable"),
      TutorialsLuaRow<&C::IsTutorialCompleted>("IsTutorialCompleted"),
      TutorialsLuaRow<&C::IsRestaurantButtonVisible>("IsRestaurantButtonVisible"),
      TutorialsLuaRow<&C::GetActiveDialogID>("GetActiveDialogID"),
      TutorialsLuaRow<&C::GetAchievementsCount>("GetAchievementsCount"),
      TutorialsLuaRow<&C::GetApparatusUpgradeLevel>("GetApparatusUpgradeLevel"),
      TutorialsLuaRow<&C::GetClaimedAchievementsCount>("GetClaimedAchievementsCount"),
      TutorialsLuaRow<&C::GetCompletedKitchenUpgradesCount>("GetCompletedKitchenUpgradesCount"),
      TutorialsLuaRow<&C::GetCurrentStateID>("GetCurrentStateID"),
      TutorialsLuaRow<&C::GetRestaurantScrollPosition>("GetRestaurantScrollPosition"),
      TutorialsLuaRow<&C::GetRestaurantSelectionName>("GetRestaurantSelectionName"),
      TutorialsLuaRow<&C::GetLanguage>("GetLanguage"),
      TutorialsLuaRow<&C::GetLocationNr>("GetLocationNr"),
      TutorialsLuaRow<&C::GetPlayerXPLevel>("GetPlayerXPLevel"),
      TutorialsLuaRow<&C::GetRestaurantInfoLocNr>("GetRestaurantInfoLocNr"),
      TutorialsLuaRow<&C::GetScreenAspect>("GetScreenAspect"),
      TutorialsLuaRow<&C::GetTasksClaimedCount>("GetTasksClaimedCount"),
      TutorialsLuaRow<&C::GetTasksCompletedCount>("GetTasksCompletedCount"),
      TutorialsLuaRow<&C::GetUnlockedLocCount>("GetUnlockedLocCount"),
      TutorialsLuaRow<&C::AllowDeselect>("AllowDeselect"),
      TutorialsLuaRow<&C::AutoClose>("AutoClose"),
      TutorialsLuaRow<&C::DeselectKitchenUpgradeRow>("DeselectKitchenUpgradeRow"),
      TutorialsLuaRow<&C::EnvironmentAutoMove>("EnvironmentAutoMove"),
      TutorialsLuaRow<&C::FinishTutorial>("FinishTutorial"),
      TutorialsLuaRow<&C::MoveRestaurantScrollTo>("MoveRestaurantScrollTo"),
      TutorialsLuaRow<&C::PlaceDishInApparatus>("PlaceDishInApparatus"),
      TutorialsLuaRow<&C::PreventAllApparatusBurning>("PreventAllApparatusBurning"),
      TutorialsLuaRow<&C::PreventApparatusBurning>("PreventApparatusBurning"),
      TutorialsLuaRow<&C::Print>("Print"),
      TutorialsLuaRow<&C::ResumeAllApparatus>("ResumeAllApparatus"),
      TutorialsLuaRow<&C::ResumeAllEnvItems>("ResumeAllEnvItems"),
      TutorialsLuaRow<&C::ResumeApparatus>("ResumeApparatus"),
      TutorialsLuaRow<&C::ResumeEnvItem>("ResumeEnvItem"),
      TutorialsLuaRow<&C::SaveAsCompletedTutorial>("SaveAsCompletedTutorial"),
      TutorialsLuaRow<&C::SelectKitchenUpgradesRow>("SelectKitchenUpgradesRow"),
      TutorialsLuaRow<&C::SetAllCustomersPaused>("SetAllCustomersPaused"),
      TutorialsLuaRow<&C::SetAllCustomersAcceptsDishes>("SetAllCustomersAcceptsDishes"),
      TutorialsLuaRow<&C::SetApparatusActivePlace>("SetApparatusActivePlace"),
      TutorialsLuaRow<&C::SetApparatusPartPaused>("SetApparatusPartPaused"),
      TutorialsLuaRow<&C::SetCustomCookingTime>("SetCustomCookingTime"),
      TutorialsLuaRow<&C::HandleNewAnimationDuration>("HandleNewAnimationDuration"),
      TutorialsLuaRow<&C::ResetAnimationDurations>("ResetAnimationDurations"),
      TutorialsLuaRow<&C::SetElapsedCookingTime>("SetElapsedCookingTime"),
      TutorialsLuaRow<&C::SetCustomerPaused>("SetCustomerPaused"),
      TutorialsLuaRow<&C::SetCustomerAcceptsDishes>("SetCustomerAcceptsDishes"),
      TutorialsLuaRow<&C::SetLevelTimeRunning>("SetLevelTimeRunning"),
      TutorialsLuaRow<&C::SetRestaurantScrollEnabled>("SetRestaurantScrollEnabled"),
      TutorialsLuaRow<&C::SetRestaurantScrollSpeed>("SetRestaurantScrollSpeed"),
      TutorialsLuaRow<&C::SetTutorialCompleted>("SetTutorialCompleted"),
      TutorialsLuaRow<&C::SetTutorialMoveableByAd>("SetTutorialMoveableByAd"),
      TutorialsLuaRow<&C::SetTutorialRunning>("SetTutorialRunning"),
      TutorialsLuaRow<&C::SetEnvScrollEnable>("SetEnvScrollEnable"),
      TutorialsLuaRow<&C::SetUIActive>("SetUIActive"),
      TutorialsLuaRow<&C::DisableCupcakes>("DisableCupcakes"),
      TutorialsLuaRow<&C::SetUIActiveGame>("SetUIActiveGame"),
      TutorialsLuaRow<&C::SetUIActiveGameObj>("SetUIActiveGameObj"),
      TutorialsLuaRow<&C::SetUIActiveHUD>("SetUIActiveHUD"),
      TutorialsLuaRow<&C::SetUIActiveHUDObj>("SetUIActiveHUDObj"),
      TutorialsLuaRow<&C::SetUIActiveLocations>("SetUIActiveLocations"),
      TutorialsLuaRow<&C::SetUIActiveLocationsObj>("SetUIActiveLocationsObj"),
      TutorialsLuaRow<&C::SetUIActiveLocationsObjNr>("SetUIActiveLocationsObjNr"),
      TutorialsLuaRow<&C::SetUIActiveLocationsObj>("SetUIActiveRefillCupcakes"),
      TutorialsLuaRow<&C::SetUIActiveLocationsObjNr>("SetUIActiveRefillCupcakesObj"),
      TutorialsLuaRow<&C::SetUIInfoBottomActiveObj>("SetUIInfoBottomActiveObj"),
      TutorialsLuaRow<&C::SetUIDialogActive>("SetUIDialogActive"),
      TutorialsLuaRow<&C::SetUIDialogActiveObj>("SetUIDialogActiveObj"),
      TutorialsLuaRow<&C::SetUIDialogActiveObjNr>("SetUIDialogActiveObjNr"),
      TutorialsLuaRow<&C::Shade>("Shade"),
      TutorialsLuaRow<&C::ShadeBySize>("ShadeBySize"),
      TutorialsLuaRow<&C::SlideToKitchenUpgradeRow>("SlideToKitchenUpgradeRow"),
      TutorialsLuaRow<&C::StartTutorialDelay>("StartTutorialDelay"),
      TutorialsLuaRow<&C::StartTutorial>("StartTutorial"),
      TutorialsLuaRow<&C::SuspendAllApparatus>("SuspendAllApparatus"),
      TutorialsLuaRow<&C::SuspendAllEnvItems>("SuspendAllEnvItems"),
      TutorialsLuaRow<&C::SuspendApparatus>("SuspendApparatus"),
      TutorialsLuaRow<&C::SuspendApparatusBase>("SuspendApparatusBase"),
      TutorialsLuaRow<&C::SuspendApparatusOutput>("SuspendApparatusOutput"),
      TutorialsLuaRow<&C::GetApparatusInfo>("GetApparatusInfo"),
      TutorialsLuaRow<&C::GetApparatusPos>("GetApparatusPos"),
      TutorialsLuaRow<&C::GetCustomerPos>("GetCustomerPos"),
      TutorialsLuaRow<&C::GetEnvItemPos>("GetEnvItemPos"),
      TutorialsLuaRow<&C::GetUIPositionDialog>("GetUIPositionDialog"),
      TutorialsLuaRow<&C::GetUIPositionGame>("GetUIPositionGame"),
      TutorialsLuaRow<&C::GetUIPositionHUD>("GetUIPositionHUD"),
      TutorialsLuaRow<&C::GetUIPositionRestaurantSelection>("GetUIPositionRestaurantSelection"),
      TutorialsLuaRow<&C::GetVector>("GetVector"),
      TutorialsLuaRow<&C::GetPhrase>("GetPhrase"),
      TutorialsLuaRow<&C::GetRequiredLevelForTournament>("GetRequiredLevelForTournament"),
  };
  // Stops the build when a row is added or dropped without changing this number, so a lost line in
  // the long list cannot go unnoticed. The 108 rows cover 106 different methods, since the two
  // aliases repeat methods that already have a row. A new method needs its row and a count of 109.
  // Only the number is checked: replacing one row by another, or swapping two strings, still
  // passes.
  static_assert(std::size(methods) == 108);
  // The array itself is passed, not a pointer with a separate count, so there is no second number
  // here to keep in step with the table. These rows are what a script can call on the manager
  // object that StartTutorial pushes as its argument, so registration has to come before the first
  // tutorial script uses that object. A manager method without a row stays out of reach of
  // scripts, however public it is in C++.
  Ulmara::SetLuaMethodRows(L, methods);
}

} // namespace Ovenfly
