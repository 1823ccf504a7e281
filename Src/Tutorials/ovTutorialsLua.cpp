// The manager as scripts see it: one Lua type whose methods are the
// manager's operations of the same names, in the order scripts list them.
#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Src/Tutorials/ovTutorialsManager.h"

namespace Ovenfly {
namespace {

using C = CTutorialsManager;

template <auto Method>
constexpr Ulmara::SLuaMethodRow Row(const char* name)
{
  return {name, &Ulmara::LuaMethodCall<C, Method>};
}

} // namespace

// Two names are aliases of the restaurant map's operations: the refill
// controls of a level have their own methods (SetUIActiveGame...).
void CTutorialsManager::RegisterLuaMethods(lua_State* L)
{
  static const Ulmara::SLuaMethodRow methods[] = {
      Row<&C::ShowTutorialBoxWithFormattedText>("ShowTutorialBoxWithFormattedText"),
      Row<&C::ShowTutorialBox>("ShowTutorialBox"),
      Row<&C::ShowTutorialBox_Flipped>("ShowTutorialBox_Flipped"),
      Row<&C::CloseTutorialBox>("CloseTutorialBox"),
      Row<&C::HideSwipeAnimation>("HideSwipeAnimation"),
      Row<&C::ShowSwipeAnimation>("ShowSwipeAnimation"),
      Row<&C::HideSwirlAnimation>("HideSwirlAnimation"),
      Row<&C::ShowSwirlAnimation>("ShowSwirlAnimation"),
      Row<&C::IsApparatusAutomaticSwitchedON>("IsApparatusAutomaticSwitchedON"),
      Row<&C::IsAppstateRestaurantSelection>("IsAppstateRestaurantSelection"),
      Row<&C::IsChallengeActive>("IsChallengeActive"),
      Row<&C::IsDialogActive>("IsDialogActive"),
      Row<&C::IsEnvItemTVUpgraded>("IsEnvItemTVUpgraded"),
      Row<&C::IsFirstLevelCompleted>("IsFirstLevelCompleted"),
      Row<&C::IsInfoFrameTVOpened>("IsInfoFrameTVOpened"),
      Row<&C::IsLevelUpPending>("IsLevelUpPending"),
      Row<&C::IsLimitedDishUnlocked>("IsLimitedDishUnlocked"),
      Row<&C::IsLoadingTournamentLevels>("IsLoadingTournamentLevels"),
      Row<&C::IsLocationIncomeCompleted>("IsLocationIncomeCompleted"),
      Row<&C::IsSpecialOfferMachineActive>("IsSpecialOfferMachineActive"),
      Row<&C::IsTournamentParticipationAvailable>("IsTournamentParticipationAvailable"),
      Row<&C::IsTutorialCompleted>("IsTutorialCompleted"),
      Row<&C::IsRestaurantButtonVisible>("IsRestaurantButtonVisible"),
      Row<&C::GetActiveDialogID>("GetActiveDialogID"),
      Row<&C::GetAchievementsCount>("GetAchievementsCount"),
      Row<&C::GetApparatusUpgradeLevel>("GetApparatusUpgradeLevel"),
      Row<&C::GetClaimedAchievementsCount>("GetClaimedAchievementsCount"),
      Row<&C::GetCompletedKitchenUpgradesCount>("GetCompletedKitchenUpgradesCount"),
      Row<&C::GetCurrentStateID>("GetCurrentStateID"),
      Row<&C::GetRestaurantScrollPosition>("GetRestaurantScrollPosition"),
      Row<&C::GetRestaurantSelectionName>("GetRestaurantSelectionName"),
      Row<&C::GetLanguage>("GetLanguage"),
      Row<&C::GetLocationNr>("GetLocationNr"),
      Row<&C::GetPlayerXPLevel>("GetPlayerXPLevel"),
      Row<&C::GetRestaurantInfoLocNr>("GetRestaurantInfoLocNr"),
      Row<&C::GetScreenAspect>("GetScreenAspect"),
      Row<&C::GetTasksClaimedCount>("GetTasksClaimedCount"),
      Row<&C::GetTasksCompletedCount>("GetTasksCompletedCount"),
      Row<&C::GetUnlockedLocCount>("GetUnlockedLocCount"),
      Row<&C::AllowDeselect>("AllowDeselect"),
      Row<&C::AutoClose>("AutoClose"),
      Row<&C::DeselectKitchenUpgradeRow>("DeselectKitchenUpgradeRow"),
      Row<&C::EnvironmentAutoMove>("EnvironmentAutoMove"),
      Row<&C::FinishTutorial>("FinishTutorial"),
      Row<&C::MoveRestaurantScrollTo>("MoveRestaurantScrollTo"),
      Row<&C::PlaceDishInApparatus>("PlaceDishInApparatus"),
      Row<&C::PreventAllApparatusBurning>("PreventAllApparatusBurning"),
      Row<&C::PreventApparatusBurning>("PreventApparatusBurning"),
      Row<&C::Print>("Print"),
      Row<&C::ResumeAllApparatus>("ResumeAllApparatus"),
      Row<&C::ResumeAllEnvItems>("ResumeAllEnvItems"),
      Row<&C::ResumeApparatus>("ResumeApparatus"),
      Row<&C::ResumeEnvItem>("ResumeEnvItem"),
      Row<&C::SaveAsCompletedTutorial>("SaveAsCompletedTutorial"),
      Row<&C::SelectKitchenUpgradesRow>("SelectKitchenUpgradesRow"),
      Row<&C::SetAllCustomersPaused>("SetAllCustomersPaused"),
      Row<&C::SetAllCustomersAcceptsDishes>("SetAllCustomersAcceptsDishes"),
      Row<&C::SetApparatusActivePlace>("SetApparatusActivePlace"),
      Row<&C::SetApparatusPartPaused>("SetApparatusPartPaused"),
      Row<&C::SetCustomCookingTime>("SetCustomCookingTime"),
      Row<&C::HandleNewAnimationDuration>("HandleNewAnimationDuration"),
      Row<&C::ResetAnimationDurations>("ResetAnimationDurations"),
      Row<&C::SetElapsedCookingTime>("SetElapsedCookingTime"),
      Row<&C::SetCustomerPaused>("SetCustomerPaused"),
      Row<&C::SetCustomerAcceptsDishes>("SetCustomerAcceptsDishes"),
      Row<&C::SetLevelTimeRunning>("SetLevelTimeRunning"),
      Row<&C::SetRestaurantScrollEnabled>("SetRestaurantScrollEnabled"),
      Row<&C::SetRestaurantScrollSpeed>("SetRestaurantScrollSpeed"),
      Row<&C::SetTutorialCompleted>("SetTutorialCompleted"),
      Row<&C::SetTutorialMoveableByAd>("SetTutorialMoveableByAd"),
      Row<&C::SetTutorialRunning>("SetTutorialRunning"),
      Row<&C::SetEnvScrollEnable>("SetEnvScrollEnable"),
      Row<&C::SetUIActive>("SetUIActive"),
      Row<&C::DisableCupcakes>("DisableCupcakes"),
      Row<&C::SetUIActiveGame>("SetUIActiveGame"),
      Row<&C::SetUIActiveGameObj>("SetUIActiveGameObj"),
      Row<&C::SetUIActiveHUD>("SetUIActiveHUD"),
      Row<&C::SetUIActiveHUDObj>("SetUIActiveHUDObj"),
      Row<&C::SetUIActiveLocations>("SetUIActiveLocations"),
      Row<&C::SetUIActiveLocationsObj>("SetUIActiveLocationsObj"),
      Row<&C::SetUIActiveLocationsObjNr>("SetUIActiveLocationsObjNr"),
      Row<&C::SetUIActiveLocationsObj>("SetUIActiveRefillCupcakes"),
      Row<&C::SetUIActiveLocationsObjNr>("SetUIActiveRefillCupcakesObj"),
      Row<&C::SetUIInfoBottomActiveObj>("SetUIInfoBottomActiveObj"),
      Row<&C::SetUIDialogActive>("SetUIDialogActive"),
      Row<&C::SetUIDialogActiveObj>("SetUIDialogActiveObj"),
      Row<&C::SetUIDialogActiveObjNr>("SetUIDialogActiveObjNr"),
      Row<&C::Shade>("Shade"),
      Row<&C::ShadeBySize>("ShadeBySize"),
      Row<&C::SlideToKitchenUpgradeRow>("SlideToKitchenUpgradeRow"),
      Row<&C::StartTutorialDelay>("StartTutorialDelay"),
      Row<&C::StartTutorial>("StartTutorial"),
      Row<&C::SuspendAllApparatus>("SuspendAllApparatus"),
      Row<&C::SuspendAllEnvItems>("SuspendAllEnvItems"),
      Row<&C::SuspendApparatus>("SuspendApparatus"),
      Row<&C::SuspendApparatusBase>("SuspendApparatusBase"),
      Row<&C::SuspendApparatusOutput>("SuspendApparatusOutput"),
      Row<&C::GetApparatusInfo>("GetApparatusInfo"),
      Row<&C::GetApparatusPos>("GetApparatusPos"),
      Row<&C::GetCustomerPos>("GetCustomerPos"),
      Row<&C::GetEnvItemPos>("GetEnvItemPos"),
      Row<&C::GetUIPositionDialog>("GetUIPositionDialog"),
      Row<&C::GetUIPositionGame>("GetUIPositionGame"),
      Row<&C::GetUIPositionHUD>("GetUIPositionHUD"),
      Row<&C::GetUIPositionRestaurantSelection>("GetUIPositionRestaurantSelection"),
      Row<&C::GetVector>("GetVector"),
      Row<&C::GetPhrase>("GetPhrase"),
      Row<&C::GetRequiredLevelForTournament>("GetRequiredLevelForTournament"),
  };
  static_assert(std::size(methods) == 108);
  Ulmara::SetLuaMethodRows(L, methods);
}

} // namespace Ovenfly
