// The parts of the game configuration the central object keeps, and the
// loading-screen hints.
#include "Src/Game/ovGameData.h"

#include "Platform/System/Log.h"
#include "Src/Game/ovGameConfig.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovXmlRead.h"

#include <cstring>
#include <tinyxml2.h>

namespace Ovenfly {
namespace {

using tinyxml2::XMLElement;

// A container the configuration must have; a missing one reads as empty.
const XMLElement* Container(const XMLElement* parent, const char* name)
{
  // A null parent is reported like a missing child, so callers that already know the parent is
  // missing skip the call to avoid a second message.
  const XMLElement* element = parent ? parent->FirstChildElement(name) : nullptr;
  if (!element)
    Platform::System::LogTagged("GameConfig", "%s missing; read as empty", name);
  return element;
}

const XMLElement* GameConfigRoot() { return RequireXmlDocument(kGameConfig)->FirstChildElement(); }

// Any text other than the two tested, an empty one included, counts as a restaurant selection
// hint.
int HintPlace(const std::string& type)
{
  if (type == "MainMenu")
    return SHint::MainMenu;
  if (type == "Location")
    return SHint::Location;
  return SHint::RestaurantSelection;
}

} // namespace

void CGameData::ReadLocationRequirements()
{
  Xml::ForEachChild(Container(GameConfigRoot(), "LocationRequirements"), "Location", [this](const XMLElement* e) {
    SLocation location;
    location.Nr = Xml::Int(e, "Nr");
    location.RealNr = Xml::Int(e, "RealNr");
    location.XPLevel = Xml::Int(e, "XPLevel");
    location.CostCoins = Xml::Int(e, "CostCoins");
    location.CostGems = Xml::Int(e, "CostGems");
    location.TVSaveIndex = Xml::Int(e, "TVSaveIndex");
    location.CostOfferCoins = Xml::Int(e, "CostOfferCoins");
    location.CostOfferGems = Xml::Int(e, "CostOfferGems");
    // The lookup uses the named state's kind plus one, so the entry stored is not the named
    // state's own. Reordering the state kinds would change which entry a location gets.
    location.appState = GetAppStateEntry(AppStateKindFromName(e->Attribute("AppState")) + 1);
    AddSLocation(location);
  });
}

void CGameData::ReadCupcakeTables()
{
  const XMLElement* root = GameConfigRoot();
  // Resets the rows first, so a level the configuration leaves out holds default values and
  // nothing from an earlier read.
  for (SCupcakesRefill& row : m_cupcakesRefill)
    row = SCupcakesRefill{};
  Xml::ForEachChild(Container(root, "CupcakesRefillCount"), "Upgrade", [this](const XMLElement* e) {
    const int level = Xml::Int(e, "Level");
    // The table has rows for levels 1 to 3 only.
    if (level < 1 || level > 3) {
      Platform::System::LogTagged("GameConfig", "CupcakesRefillCount: Upgrade of Level %d ignored", level);
      return;
    }
    // Level 1 fills row 0 and level 3 row 2; if a level appears twice, the later element wins.
    m_cupcakesRefill[level - 1] = {Xml::Int(e, "Refill"), Xml::Int(e, "CostGems")};
  });

  std::memset(m_cupcakeRequestTimes, 0, sizeof m_cupcakeRequestTimes);
  const XMLElement* requests = Container(root, "CupcakesRequests");
  int count = 0;
  // Times fill the table in document order, and slots without an element keep the 0 set above. The
  // parent is tested here so that a missing CupcakesRequests is logged once and not again for its
  // children.
  Xml::ForEachChild(requests ? Container(requests, "RequestTimes") : nullptr, "Customer", [&](const XMLElement* e) {
    if (count == kCupcakeRequestTimes) {
      Platform::System::LogTagged("GameConfig", "CupcakesRequests: request times beyond the tenth ignored");
      // Pushes the count past the limit, so further elements match neither test and the message
      // appears only once.
      ++count;
      return;
    }
    if (count < kCupcakeRequestTimes)
      m_cupcakeRequestTimes[count++] = Xml::Int(e, "RequestTime");
  });
  m_iCupcakeRequestDelay = Xml::Int(requests ? Container(requests, "RequestDelay") : nullptr, "Delay");
}

void CGameData::ReadXPLevels()
{
  m_xpLevels.clear();
  // The current and next level are dropped together with the old table, and FindXPCursors runs
  // only after the last level has been added.
  m_pCurrentXPLevel = m_pNextXPLevel = nullptr;
  Xml::ForEachChild(Container(GameConfigRoot(), "XPLevels"), "Level", [this](const XMLElement* e) {
    m_xpLevels.push_back(
        {Xml::Unsigned(e, "Nr"), Xml::Int(e, "XP"), Xml::Unsigned(e, "BonusCoins"), Xml::Unsigned(e, "BonusGems")});
  });
  FindXPCursors();
}

// Reads the hints once into a local list and then gives the whole list to every loading screen,
// whatever place, location or level a hint names; no filtering happens here. States without a
// loading screen are passed over. The hints are added before the position is reset and the screen
// is built.
void CGameData::LoadHints()
{
  std::list<SHint> hints;
  Xml::ForEachChild(RequireXmlDocument(kHints)->FirstChildElement(), "Hint", [&hints](const XMLElement* e) {
    SHint hint;
    hint.place = HintPlace(Xml::Text(e, "Type"));
    hint.minXP = Xml::Int(e, "MinXP");
    hint.location = Xml::Int(e, "Location");
    hint.level = Xml::Int(e, "Level");
    hint.hintId = Xml::Text(e, "HintID");
    hint.fontSize = Xml::Float(e, "FontSize");
    hints.push_back(hint);
  });
  static const std::string kSelection = "RestaurantSelection";
  for (SAppStateEntry& entry : m_appStates) {
    if (!entry.loading)
      continue;
    for (const SHint& hint : hints)
      entry.loading->AddHint(hint);
    entry.loading->ResetHintPosition();
    entry.loading->SetScreenType(0);
    const size_t at = entry.name.find(kSelection);
    // Build receives what follows "RestaurantSelection" in the state's name:
    // "RestaurantSelection2" gives "2", while the bare name and names without that text give an
    // empty string.
    entry.loading->Build(at == std::string::npos ? std::string() : entry.name.substr(at + kSelection.size()));
  }
  // Once the screens are built, the one of the restaurant selection becomes the current loading
  // screen; if that state has no entry, the current one stays.
  if (SAppStateEntry* selection = GetAppStateEntry(RestaurantSelection))
    SetLoadingScreen(selection->loading);
}

} // namespace Ovenfly
