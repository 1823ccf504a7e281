#pragma once
#include <cstdint>
#include <string>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CGameData;

// The holiday flag word of the save record: bit n is occasion n consumed,
// bit 1 a pending holiday daily bonus.
constexpr int32_t kDailyPendingBit = 2;
constexpr int kDailyPendingOccasion = 1;
constexpr int kUnknownOccasion = 32;

// "DIALOG_..." for the occasions that have a title, empty for others; it
// also names the occasion's content pack.
std::string OccasionTitle(const char* name);
// A known occasion other than the daily-bonus mark.
bool IsGiftOccasion(const char* name);
// The name of the first current occasion; empty when none is current.
std::string FirstOccasionName(const CGameData* gameData);

// An object tied to an "Occasion" is used only while that occasion leads.
bool IsForOccasion(const Ulmara::Layout::IObject* object, const std::string& occasion);
// The occasion's bit is set in the holiday flag word.
bool IsOccasionConsumed(CGameData* gameData, const std::string& name);

int32_t GetHolidayFlags(CGameData* gameData);
void SetHolidayFlags(CGameData* gameData, int32_t flags);

} // namespace Ovenfly
