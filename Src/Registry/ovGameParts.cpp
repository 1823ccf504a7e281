/*
 * Assembles the set of makers from which the game data later builds its parts. A maker is only
 * stored here, so no manager is created until someone calls it with the game. GameParts sets the
 * makers for parts that WithRequiredParts does not supply, then passes the set through it; a
 * caller that brings its own set, with some makers replaced, can call WithRequiredParts directly
 * and keeps its replacements.
 */
#include "Src/Registry/ovGameParts.h"

#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovPendingPurchases.h"
#include "Src/Dialogs/Kit/ovButtonRenderer.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovRestaurantUIParts.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Interior/ovInteriorUIParts.h"
#include "Src/Dialogs/Shop/ovOfferPopupDelegate.h"
#include "Src/Game/ovBillingHandler.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovSpecialOfferMachines.h"
#include "Src/Managers/ovAchievementManager.h"
#include "Src/Managers/ovChallengeManager.h"
#include "Src/Managers/ovFacebookHelper.h"
#include "Src/Managers/ovNotificationManager.h"
#include "Src/Managers/ovOffersManager.h"
#include "Src/Managers/ovServerManager.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Managers/ovTasksManager.h"
#include "Src/Managers/ovTokenPool.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "Src/Registry/ovDialogTable.h"
#include "Src/Tutorials/ovTutorialsManager.h"

namespace Ovenfly::Registry {
namespace {

// The type argument has to be spelled out at each call, since a lambda does not let the compiler
// deduce T. The test is on the maker itself, so one that is set but returns null counts as filled
// and stays.
template <class T>
void Fill(SGameParts::Maker<T>& maker, SGameParts::Maker<T> real)
{
  if (!maker)
    maker = std::move(real);
}

IDialogManager* MakeDialogManager(CGameData& game) { return new CDialogManager(&game, OfferPopupHooks(), &MakeDialog); }

} // namespace

SGameParts GameParts()
{
  SGameParts parts;
  parts.facebook = [](CGameData& game) { return new CFacebookHelper(&game); };
  parts.socialPool = [](CGameData& game) { return new CTokenPool(&game); };
  parts.offers = [](CGameData& game) { return new COffersManager(&game); };
  parts.server = [](CGameData& game) { return new CServerManager(&game); };
  parts.specialOfferMachines = [](CGameData& game) { return new CSpecialOfferMachines(&game); };
  parts.tutorials = [](CGameData& game) { return new CTutorialsManager(&game); };
  parts.challenges = [](CGameData& game) { return new CChallengeManager(&game); };
  parts.startBillingHandler = [] {
    CBillingHandler& billing = CBillingHandler::GetInstance();
    // The wallet keeps what it is to finish and tries to finish it at once.
    billing.SetWalletHandOver([](const std::string& transactionId, int32_t coins, int32_t gems, int32_t kind) {
      // Recorded before the wallet is looked up, so a purchase that arrives while there is no game
      // data or no currency manager is still kept. g_pGameData is read at each hand-over, not
      // captured once.
      Currency::KeepPendingPurchase({transactionId, coins, gems, kind});
      if (CCurrencyManager* wallet = g_pGameData ? g_pGameData->GetCurrencyManager() : nullptr)
        wallet->FinishPurchases();
    });
    // Registered last, so the hand-over is already in place if a purchase is reported as soon as
    // the handler starts.
    billing.Register();
  };
  return WithRequiredParts(std::move(parts));
}

SGameParts WithRequiredParts(SGameParts parts)
{
  Fill<IRestaurantUIParts>(parts.restaurantUI, [](CGameData&) { return new CRestaurantUIParts(); });
  Fill<IInteriorUIParts>(parts.interiorUI, [](CGameData& game) { return new CInteriorUIParts(&game); });
  Fill<CDictionaryList>(parts.dictionaryList, [](CGameData&) { return new CDictionaryList(); });
  Fill<SLoadedDictionary>(parts.mainDictionary, [](CGameData&) { return new SLoadedDictionary(); });
  Fill<SLoadedDictionary>(parts.secondDictionary, [](CGameData&) { return new SLoadedDictionary(); });
  Fill<IGamePart>(parts.screenShade, [](CGameData&) { return new CShadeNode(); });
  Fill<ILocationData>(parts.locationData, [](CGameData& game) { return new CLocationData(&game); });
  Fill<INotificationManager>(parts.notifications, [](CGameData& game) { return new CNotificationManager(&game); });
  Fill<CCurrencyManager>(parts.currency, [](CGameData&) { return new CCurrencyManager(); });
  // The location data is fetched when this maker runs, so it has to be built before the loader. If
  // it is some other kind of ILocationData, the dynamic_cast gives the loader null.
  Fill<IRestaurantLoader>(parts.restaurantLoader, [](CGameData& game) {
    return new CLocationLoader(&game, dynamic_cast<CLocationData*>(game.GetLocationData()));
  });
  Fill<CMusicPlayer>(parts.musicPlayer, [](CGameData& game) { return new CMusicPlayer(&game); });
  Fill<IDialogManager>(parts.dialogs, &MakeDialogManager);
  Fill<IHUD>(parts.hud, [](CGameData& game) { return new CHUD(&game); });
  // This maker also takes the task list, so its type does not fit Fill; the same rule of keeping a
  // maker already set is written out by hand.
  if (!parts.tasks)
    parts.tasks = [](CGameData& game, IGamePart* taskList) { return new CTasksManager(&game, taskList); };
  Fill<IAchievementManager>(parts.achievements, [](CGameData& game) { return new CAchievementManager(&game); });
  Fill<ISoundLoader>(parts.soundLoader, [](CGameData& game) { return new CSoundLoader(&game); });
  Fill<IGamePart>(parts.buttonRenderer, [](CGameData&) { return new CButtonRenderer(); });
  return parts;
}

} // namespace Ovenfly::Registry
