/*
 * Maps occasion names to ids and titles, and keeps the consumed marks as bits of one integer in
 * the info saver. Without game data or a saver, the flags read as 0 and a write is dropped.
 */
#include "Src/Dialogs/Events/ovOccasions.h"

#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Save/ovInfoSaver.h"

namespace Ovenfly {

namespace {

// The info saver's group that holds the holiday flag word first.
constexpr int kHolidayGroup = 11;

} // namespace

std::string OccasionTitle(const char* name)
{
  // The position is the occasion's id, so the order is fixed; slot 1 is the daily-bonus mark and
  // has no title. The unknown id, 32, falls past the seven entries and gives an empty string.
  static constexpr const char* kTitles[] = {"DIALOG_BIRTHDAY",          "",
                                            "DIALOG_CHRISTMAS",         "DIALOG_LUNARNEWYEAR",
                                            "DIALOG_VALENTINE_DAY",     "DIALOG_ITALY_HOLIDAY",
                                            "DIALOG_HALLOWEEN"};
  const int index = name ? OccasionIdFromName(name) : kUnknownOccasion;
  return index >= 0 && index < int(std::size(kTitles)) ? kTitles[index] : "";
}

bool IsGiftOccasion(const char* name)
{
  const int index = name ? OccasionIdFromName(name) : kUnknownOccasion;
  return index != kDailyPendingOccasion && index != kUnknownOccasion;
}

std::string FirstOccasionName(const CGameData* gameData)
{
  const char* name = gameData ? gameData->GetFirstOccasionName() : nullptr;
  return name ? name : "";
}

bool IsForOccasion(const Ulmara::Layout::IObject* object, const std::string& occasion)
{
  const char* own = GetPropertyOccasion(object);
  return !*own || (!occasion.empty() && occasion == own);
}

bool IsOccasionConsumed(CGameData* gameData, const std::string& name)
{
  const int index = OccasionIdFromName(name);
  // The comparison comes first, so an index of 32 never shifts the 32-bit word by its full width.
  // With flags 5 and index 2, 5 >> 2 is 1 and the answer is true.
  return index < kUnknownOccasion && (GetHolidayFlags(gameData) >> index & 1) != 0;
}

int32_t GetHolidayFlags(CGameData* gameData)
{
  CIntArrayInfoSaver* saver = gameData ? gameData->GetInfoSaver() : nullptr;
  return saver ? saver->Group(kHolidayGroup).Get(0) : 0;
}

void SetHolidayFlags(CGameData* gameData, int32_t flags)
{
  if (CIntArrayInfoSaver* saver = gameData ? gameData->GetInfoSaver() : nullptr)
    saver->Group(kHolidayGroup).Set(0, flags);
}

} // namespace Ovenfly
