// The game data builds only the parts it is handed; the registry hands the
// real ones, and the dialog manager's registry maker builds each dialog by
// its own class.
#include "Src/Dialogs/Interior/ovInteriorUIParts.h"
#include "Src/Dialogs/Kit/ovRestaurantUIParts.h"
#include "Src/Dialogs/Shop/ovShopDialog.h"
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Dialogs/Wallet/ovCurrencyTimeoutDialog.h"
#include "Src/Dialogs/Shop/ovOfferPopupDialog.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "Src/Registry/ovDialogTable.h"
#include "Src/Registry/ovGameParts.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace GamePartsCheck {

using namespace Ovenfly;

TEST(GameParts, TheGameDataBuildsOnlyThePartsItIsHanded)
{
  // No makers are given, so each of these getters must answer null and not build a default part of
  // its own.
  CGameData bare(nullptr, nullptr, nullptr);
  EXPECT_EQ(bare.GetDictionaryList(), nullptr);
  EXPECT_EQ(bare.GetMainDictionary(), nullptr);
  EXPECT_EQ(bare.GetSecondDictionary(), nullptr);
  EXPECT_EQ(bare.GetScreenShade(), nullptr);
  EXPECT_EQ(bare.GetLocationData(), nullptr);
  EXPECT_EQ(bare.GetRestaurantUI(), nullptr);
  EXPECT_EQ(bare.GetInteriorUI(), nullptr);
}

// The game layer makes the kit's and the interior's parts of its screens
// only through the factories it is handed.
TEST(GameParts, TheRegistryHandsInTheFactoriesOfTheRestaurantsAndTheInteriorsUIParts)
{
  {
    // An empty set of parts goes in, so what the game holds afterwards was filled in by
    // WithRequiredParts.
    CGameData game(nullptr, nullptr, nullptr, Registry::WithRequiredParts({}));
    EXPECT_NE(dynamic_cast<CRestaurantUIParts*>(game.GetRestaurantUI()), nullptr);
    EXPECT_NE(dynamic_cast<CInteriorUIParts*>(game.GetInteriorUI()), nullptr);
    auto* location = dynamic_cast<CLocationData*>(game.GetLocationData());
    ASSERT_NE(location, nullptr);
    EXPECT_NE(location->m_customersRenderers[0], nullptr) << "made from the handed factory";
    EXPECT_NE(location->m_customersRenderers[1], nullptr);
    EXPECT_EQ(game.GetInteriorUI()->FindInfoFrame(), nullptr) << "no dialog manager, no info frame";
  }
  // Just the location data has a maker here. It is the same class as above, so the missing
  // renderers can come only from the missing factory and not from another kind of location.
  SGameParts bare;
  bare.locationData = [](CGameData& central) -> ILocationData* { return new CLocationData(&central); };
  CGameData without(nullptr, nullptr, nullptr, std::move(bare));
  auto* plain = dynamic_cast<CLocationData*>(without.GetLocationData());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->m_customersRenderers[0], nullptr) << "nothing made without the factory";
}

TEST(GameParts, TheRegistryFillsTheRequiredPartsAndKeepsAMakerThatMakesNothing)
{
  SGameParts parts;
  // A maker that returns null is not the same as no maker: the empty places are filled by the
  // registry, while this one is kept, so the screen shade stays null.
  parts.screenShade = [](CGameData&) -> IGamePart* { return nullptr; };
  CGameData game(nullptr, nullptr, nullptr, Registry::WithRequiredParts(std::move(parts)));
  ASSERT_NE(game.GetDictionaryList(), nullptr);
  EXPECT_TRUE(game.GetDictionaryList()->Contains(game.GetMainDictionary()));
  EXPECT_NE(game.GetSecondDictionary(), nullptr);
  EXPECT_NE(dynamic_cast<CLocationData*>(game.GetLocationData()), nullptr);
  EXPECT_EQ(game.GetScreenShade(), nullptr);
}

TEST(GameParts, TheRegistryMakesEachDialogWithAClassOfItsOwnByThatClass)
{
  struct Case {
    int id;
    // std::type_info cannot be copied, so the case holds a reference; the objects behind typeid
    // live until the program ends.
    const std::type_info& type;
  };
  const Case cases[] = {
      {EDialogID::Shop, typeid(Shop::CShopDialog)},
      {EDialogID::KitchenUpgrades, typeid(CUpgradeDialog)},
      {EDialogID::CurrencyTimeout, typeid(CCurrencyTimeoutDialog)},
      {EDialogID::CoinsBigPopup, typeid(COfferPopupDialog)},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CBaseDialogNode> dialog(Registry::MakeDialog(*FindDialogInfo(c.id), nullptr));
    // This has to be fatal, since the next lines read through the pointer, and typeid on a null
    // pointer's object would throw std::bad_typeid.
    ASSERT_NE(dialog, nullptr) << c.id;
    // typeid compares the exact class of the object. A dynamic_cast would also accept a class
    // derived from the expected one.
    EXPECT_EQ(typeid(*dialog), c.type) << c.id;
    EXPECT_EQ(dialog->m_iKind, c.id);
  }
  // Null is the agreed answer for a dialog without its own class, so a caller must check for it
  // before using the result.
  EXPECT_EQ(Registry::MakeDialog(*FindDialogInfo(EDialogID::RecipeBook), nullptr), nullptr)
      << "a dialog without a class of its own is the manager's plain one";
}

} // namespace GamePartsCheck
