/*
 * Presents one kitchen appliance as a row of the upgrade dialog by forwarding each question to the
 * appliance of that name. The row keeps the name and no pointer, and each method looks the
 * appliance up again through the game's location data. When the lookup fails, queries answer with
 * a neutral value and actions leave the appliance side alone. The seen and new marks and the
 * repair state live in the appliance, so they are shared with whatever else reads it.
 */
#include "Src/Dialogs/Upgrade/ovApparatusRow.h"

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"

namespace Ovenfly {

CApparatusRow::CApparatusRow(const char* name, CGameData* game) : CRow(KIND_APPARATUS, game), m_name(name) {}

// Null without a game or location data, when the name is unknown, or when the object found is not
// a CApparatus. Callers have to test the result every time.
CApparatus* CApparatusRow::Apparatus() const
{
  ILocationData* location = m_pGame ? m_pGame->GetLocationData() : nullptr;
  return location ? dynamic_cast<CApparatus*>(location->FindApparatus(m_name.c_str())) : nullptr;
}

bool CApparatusRow::HasOwnedMachine() const
{
  const CApparatus* apparatus = Apparatus();
  // The flags are a bit mask; the && turns the masked bit into a plain true or false.
  return apparatus && (apparatus->GetAutomaticFlags() & SAutomaticPart::kAutomaticAvailable);
}

bool CApparatusRow::IsMachineSwitchedOn() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus && (apparatus->GetAutomaticFlags() & SAutomaticPart::kAutomaticMode);
}

bool CApparatusRow::NeedsRepair() const
{
  const CApparatus* apparatus = Apparatus();
  // A broken appliance does not ask for repair while its automatic mode is on.
  return apparatus && apparatus->IsBroken() && !IsMachineSwitchedOn();
}

bool CApparatusRow::HasDiscount() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus && apparatus->HasNextLevelDiscount();
}

bool CApparatusRow::HasCoinDiscount() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus && apparatus->HasNextLevelCoinDiscount();
}

bool CApparatusRow::HasGemDiscount() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus && apparatus->HasNextLevelGemDiscount();
}

bool CApparatusRow::IsUnlocked() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus && apparatus->m_bAvailable;
}

// The appliance's save entry keeps "seen" in its bought byte and "new" in its
// shown byte, as the ingredient's does.
bool CApparatusRow::IsSeen() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus && apparatus->m_bBought;
}

bool CApparatusRow::IsMaxLevel() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus && apparatus->m_bMaxLevel;
}

bool CApparatusRow::IsNew() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus && apparatus->m_bShown;
}

bool CApparatusRow::UpgradeToNextLevel()
{
  CApparatus* apparatus = Apparatus();
  return apparatus && apparatus->UpgradeToNextLevel();
}

std::string CApparatusRow::GetDisplayName() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus ? PhraseOf(apparatus->m_szNameId) : std::string();
}

int CApparatusRow::GetRepairCost() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus ? apparatus->GetRepairCost() : 0;
}

int CApparatusRow::GetStatisticValue(int level, int index) const
{
  CApparatus* apparatus = Apparatus();
  // The argument order is reversed here: the row takes level then index, GetLevelValue takes index
  // then level.
  return apparatus ? apparatus->GetLevelValue(index, level) : 0;
}

int CApparatusRow::GetDiscountPercent() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus ? apparatus->GetNextLevelDiscountPercent() : 0;
}

int CApparatusRow::GetMaxLevel() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus ? apparatus->GetHighestLevel() : 0;
}

int CApparatusRow::GetUnlockLevel() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus ? apparatus->GetUnlockLevel() : 0;
}

int CApparatusRow::GetCoinPrice(bool discounted) const
{
  const CApparatus* apparatus = Apparatus();
  // A missing appliance gives -1 rather than 0, so it can be told apart from a price of zero.
  // GetGemPrice does the same.
  return apparatus ? apparatus->GetNextLevelCoinPrice(discounted) : -1;
}

int CApparatusRow::GetGemPrice(bool discounted) const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus ? apparatus->GetNextLevelGemPrice(discounted) : -1;
}

int CApparatusRow::GetLevel() const
{
  const CApparatus* apparatus = Apparatus();
  return apparatus ? apparatus->GetUpgradeLevel() : 0;
}

int CApparatusRow::GetRewardXP() const
{
  const CApparatus* apparatus = Apparatus();
  // The next upgrade is asked for only when the appliance has upgrade data; without that data or a
  // next level the reward is 0.
  const SApparatusUpgrade* next = apparatus && apparatus->m_pcUpgrade ? apparatus->GetNextUpgrade() : nullptr;
  return next ? next->RewardXP : 0;
}

void CApparatusRow::FinishRepair()
{
  CApparatus* apparatus = Apparatus();
  if (!apparatus)
    return;
  // An appliance that can break is armed to break again, and one that cannot becomes REPAIR_SAFE.
  // The state is set before the effects are finished and the repair is reset.
  apparatus->m_iRepairState = apparatus->m_bCanBreak ? IApparatus::REPAIR_ARMED : IApparatus::REPAIR_SAFE;
  apparatus->FinishRepairEffects();
  apparatus->ResetRepair();
}

// Sets only the seen mark; the new mark stays until SetNew(false).
void CApparatusRow::MarkSeen()
{
  if (CApparatus* apparatus = Apparatus())
    apparatus->m_bBought = true;
}

void CApparatusRow::SetNew(bool isNew)
{
  if (CApparatus* apparatus = Apparatus())
    apparatus->m_bShown = isNew;
  // Raised even if no appliance was found. Clearing the new mark leaves this flag as it was.
  if (isNew)
    m_bNewStateChanged = true;
}

} // namespace Ovenfly
