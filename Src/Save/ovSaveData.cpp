/*
 * Fills new save records with their starting values and keeps the table of special machine offers.
 * That table is filled from its highest slot down, so a slot with location 0 marks the end of the
 * used part, and several searches stop there. An end time above 0 is a deadline, while 0, -1 and
 * -2 are stored states. A passed deadline is noticed only when IsSpecialMachineOfferRunning is
 * asked.
 */
#include "Src/Save/ovSaveData.h"

#include "Src/Game/ovGameClock.h"
#include "ZarN/ZFatal.h"

#include <cstring>

namespace Ovenfly {
namespace {

constexpr const char* kPackPrices[8] = {"FREE", "$0.99", "$2.99", "$4.99", "$9.99", "$19.99", "$49.99", "$99.99"};

void InitLocation(SLocationSave& block)
{
  // The record has been zeroed before this runs, so fields not named here start at 0.
  block.access = 2;
  block.lastLevel = 1;
  block.cupcakes = -1;
  block.highestLevel = 1;
  block.mapLevelCount = -1;
  block.idleIncome = -1;
  block.idleIncomeValue = -1;
  for (int level = 0; level < kLevelsPerLocation; ++level)
    block.bestResult[level] = level == 0 ? 0 : -1;
  for (SApparatusSave& entry : block.apparatus)
    entry.saveIndex = entry.level = entry.baseLevel = -1;
  for (SEnvTimerSave& entry : block.envTimers) {
    entry.saveIndex = entry.level = -1;
    entry.unused2[0] = entry.unused2[1] = -1;
  }
  for (SIngredientSave& entry : block.ingredients) {
    entry.saveIndex = entry.level = entry.baseLevel = -1;
    entry.unused1[0] = entry.unused1[1] = -1;
  }
  for (SDishSave& entry : block.dishes)
    entry.saveIndex = entry.unused1[0] = entry.unused1[1] = -1;
  block.idleIncomePeriod = 86400;
  for (STaskSave& entry : block.tasks)
    entry.unused[0] = entry.unused[1] = -1;
  block.challengeAvailable = -1;
  block.challengeWords[0] = block.challengeWords[1] = -1;
  block.taskCount = -1;
  block.envCompletion[0] = block.envCompletion[1] = -1;
  for (int32_t& word : block.achievementWords)
    word = -1;
}

void InitTutorial(STutorialSave& entry)
{
  entry.id = -1;
  entry.unused1[0] = entry.unused1[1] = -1;
}

} // namespace

SLocationSave* SSaveData::Location(int number)
{
  // Numbers count from 1: number 1 gives locations[0], while 0 or kLocationCount + 1 gives null.
  return number >= 1 && number <= kLocationCount ? &locations[number - 1] : nullptr;
}

int CDataIniter::Init()
{
  SSaveData& data = Data();
  // Unused bytes start at 0 too, so stored files are reproducible.
  std::memset(static_cast<void*>(&data), 0, sizeof data);
  // The values from here on must be set after the zeroing, which would wipe them.
  data.xpLevel = 1;
  for (SLocationSave& block : data.locations)
    InitLocation(block);
  for (STutorialSave& entry : data.tutorials)
    InitTutorial(entry);
  data.rateUsLeft = 7;
  data.flag65097b1 = 1;
  for (int i = 0; i < 8; ++i) {
    // strncpy fills the rest of the field with zeros, but it ends the text only when that is
    // shorter than kPriceTextSize.
    std::strncpy(data.coinPackPrices[i], kPackPrices[i], kPriceTextSize);
    std::strncpy(data.gemPackPrices[i], kPackPrices[i], kPriceTextSize);
  }
  data.flag261440 = 1;
  data.sfxVolume = 1.0f;
  data.musicVolume = 1.0f;
  STimeValue now;
  now.SetToGameTime();
  data.lastDailyVisit = now;
  data.locations[0].idleIncomeStart = now;
  return 0;
}

int CTutorialsDataIniter::Init()
{
  STutorialsSaveData& data = Data();
  std::memset(static_cast<void*>(&data), 0, sizeof data);
  for (STutorialSave& entry : data.tutorials)
    InitTutorial(entry);
  return 0;
}

// Slots are filled from slot 59 downwards, so every search starts there.
SSpecialOfferSlot* SSaveData::FindSlot(int location, int type)
{
  // An empty slot does not end this search; null means that the pair has no slot.
  for (int s = kSpecialOfferSlots - 1; s >= 0; --s)
    if (Slot(s).location == location && Slot(s).type == type)
      return &Slot(s);
  return nullptr;
}

int SSaveData::GetSpecialMachineOfferStatus(int location)
{
  for (int s = kSpecialOfferSlots - 1; s >= 0; --s) {
    const SSpecialOfferSlot& slot = Slot(s);
    if (slot.location == 0)
      return OfferNoSlot;
    if (slot.location != location)
      continue;
    // The clock is not consulted, so an offer past its deadline still reads as running until
    // IsSpecialMachineOfferRunning stops it. A value below -2 fits no state and the search goes
    // on.
    switch (slot.endTime) {
    case 0: return OfferStopped;
    case -1: return OfferMinus1;
    case -2: return OfferMinus2;
    default:
      if (slot.endTime > 0)
        return OfferRunning;
    }
  }
  return OfferNoSlot;
}

int SSaveData::GetSpecialMachineOfferEndTime(int location, int type)
{
  SSpecialOfferSlot* slot = FindSlot(location, type);
  // The slot is dereferenced right after this, so ZARN_FATAL must not return.
  if (!slot)
    ZARN_FATAL("GetSpecialMachineOfferEndTime not find in %d location of %d type\n", location, type);
  return slot->endTime;
}

int SSaveData::SetSpecialMachineOffer(int location, int type, int endTime, int status)
{
  for (int s = kSpecialOfferSlots - 1; s >= 0; --s) {
    SSpecialOfferSlot& slot = Slot(s);
    // A slot fits when it is empty or already belongs to the pair. In an empty table location 5
    // type 2 takes slot 59 and type 3 takes 58; a later call for type 2 rewrites 59.
    if ((slot.location != 0 && slot.location != location) || (slot.type != 0 && slot.type != type))
      continue;
    slot.location = location;
    slot.type = type;
    // The endTime argument counts only in the default case. secondCosts is left alone, so the
    // offer's flag survives a change of state.
    switch (status) {
    case OfferMinus1: slot.endTime = -1; break;
    case OfferMinus2: slot.endTime = -2; break;
    case OfferStopped: slot.endTime = 0; break;
    default: slot.endTime = endTime; break;
    }
    return s;
  }
  ZARN_FATAL("end of special offer machines. no free space available for special offer aparatus saves");
}

void SSaveData::SetSpecialMachineOfferFlag(int location, int type, bool flag)
{
  SSpecialOfferSlot* slot = FindSlot(location, type);
  if (!slot)
    ZARN_FATAL("GetSpecialMachineOfferEndTime not find in %d location of %d type\n", location, type);
  slot->secondCosts = flag ? 1 : 0;
}

bool SSaveData::GetSpecialMachineOfferFlag(int location, int type)
{
  for (int s = kSpecialOfferSlots - 1; s >= 0; --s) {
    const SSpecialOfferSlot& slot = Slot(s);
    // Slots fill downwards, so an empty one proves the pair was not stored. The fatal end is
    // reached only when a full table lacks it.
    if (slot.location <= 0)
      return false;
    if (slot.location == location && slot.type == type)
      return slot.secondCosts == 1;
  }
  ZARN_FATAL("GetSpecialMachineOfferEndTime not find in %d location of %d type\n", location, type);
}

bool SSaveData::IsSpecialMachineOfferRunning(int location)
{
  for (int s = kSpecialOfferSlots - 1; s >= 0; --s) {
    const SSpecialOfferSlot& slot = Slot(s);
    if (slot.location <= 0)
      return false;
    if (slot.location != location)
      continue;
    const int type = slot.type;
    const int end = GetSpecialMachineOfferEndTime(location, type);
    // Stopped offers and the -1 and -2 states are not running, and their slots stay unchanged.
    if (end <= 0)
      return false;
    STimeValue now;
    // The deadline itself counts as over: with an end of 1000 the offer runs at 999, and at 1000
    // its slot is set to 0, so later calls leave at the check above.
    if (now.SetToGameTime() < end)
      return true;
    SetSpecialMachineOffer(location, type, 0, OfferStopped);
    return false;
  }
  return false;
}

} // namespace Ovenfly
