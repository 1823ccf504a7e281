/*
 * Pins the binary layout of the two save records and the values a fresh one starts with. The
 * initers run over memory filled with 0xAB, so a word they leave untouched shows up as garbage
 * instead of passing for zero. The layout test compares field addresses with fixed offsets, while
 * the defaults test builds a full expected image in plain words and compares it with the record. A
 * last test checks that registration with the save module runs the same initers.
 */
#include "Tests/Ovenfly/GameDataTestSupport.h"

#include "Framework/Core/Saves/ulSaveModule.h"

#include <cstring>

namespace {

using namespace Ovenfly;

// The record divides evenly into 68893 words, so a comparison word by word leaves no byte out.
constexpr int kWords = int(kSaveDataSize / 4);
// The record stores times as two words, so this value must appear as 1700000000 seconds and 123456
// microseconds.
constexpr int64_t kNowMicro = 1700000000123456;

// Measures real addresses, so it also works for array elements and for references returned by
// methods such as Slot(59).
size_t ByteOf(const SSaveData& data, const void* field)
{
  return size_t(static_cast<const uint8_t*>(field) - reinterpret_cast<const uint8_t*>(&data));
}

// Describes every stride-th word from first to last, with last included. {259, 548, 15, -1} sets
// 259, 274 and so on up to 544, one word in each of 20 entries.
struct WordRange {
  int first;
  int last;
  int stride;
  int32_t value;
};

// The expected image holds only integers, so a float has to be entered by its bit pattern; a plain
// conversion of 1.0f would store 1.
int32_t Bits(float value)
{
  int32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

// Lays the ranges into a record of words.
void Apply(std::vector<int32_t>& words, int base, std::initializer_list<WordRange> ranges)
{
  // Ranges are applied in order, so a later one overwrites an earlier one. Nothing is checked
  // against the size of the image: base plus last must stay below kWords.
  for (const WordRange& range : ranges)
    for (int n = range.first; n <= range.last; n += range.stride)
      words[size_t(base + n)] = range.value;
}

// Copies no terminator and relies on the image being zero behind the text. It takes a byte offset
// because the price tables do not start on a word boundary: 260850 is two bytes into a word.
void PutText(std::vector<int32_t>& words, size_t byte, const char* text)
{
  std::memcpy(reinterpret_cast<uint8_t*>(words.data()) + byte, text, std::strlen(text));
}

class SaveRecord : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The clock must be fixed before Init runs, because Init writes the current time into the
    // record.
    Platform::System::SetWallClockSource([] { return kNowMicro; });
    data = std::make_unique<SSaveData>();
    std::memset(static_cast<void*>(data.get()), 0xAB, sizeof(SSaveData));
    CDataIniter initer;
    initer.SetData(data.get());
    EXPECT_EQ(initer.Init(), 0);
  }
  void TearDown() override { Platform::System::SetWallClockSource(nullptr); }
  std::unique_ptr<SSaveData> data;
};

// Saved data is read back by position, so moving a field makes existing saves unreadable. A
// failure here means that the layout has changed, not merely that a number in the table is out of
// date.
TEST_F(SaveRecord, EveryBlockAndTableSitsAtItsWord)
{
  const SSaveData& d = *data;
  EXPECT_EQ(sizeof(SSaveData), 275572u);
  EXPECT_EQ(sizeof(STutorialsSaveData), 16000u);
  // Blocks are numbered from 1 and take 1606 words each after a head of 7. Block 40 starts at word
  // 62641 and ends at 64246, right before the tutorials. Numbers 0 and 41 give null.
  for (int n = 1; n <= kLocationCount; ++n)
    EXPECT_EQ(ByteOf(d, data->Location(n)), size_t(7 + (n - 1) * 1606) * 4) << "block " << n;
  EXPECT_EQ(data->Location(0), nullptr);
  EXPECT_EQ(data->Location(41), nullptr);

  const SLocationSave& b = d.locations[0];
  const size_t block = ByteOf(d, &b);
  struct Field {
    const char* name;
    size_t at;   // byte in the record
    size_t want; // word * 4, or a byte
  };
  // Rows that subtract block are relative to a location block, the others to the whole record.
  // Word positions are written as n * 4 and byte fields directly. The rate flags are single bytes
  // from 896 to 995, which fills words 224 to 248 and leads straight to the appliances at 249.
  const Field fields[] = {
      {"coins", ByteOf(d, &d.coins), 3 * 4},
      {"xpLevel", ByteOf(d, &d.xpLevel), 6 * 4},
      {"play count 1", ByteOf(d, &b.playCount[0]) - block, 24 * 4},
      {"best result 100", ByteOf(d, &b.bestResult[99]) - block, 223 * 4},
      {"rate flag 1", ByteOf(d, &b.rateShown[0]) - block, 896},
      {"rate flag 100", ByteOf(d, &b.rateShown[99]) - block, 995},
      {"appliance 19 end", ByteOf(d, &b.apparatus[19].upgradeSteps[4]) - block, 548 * 4 + 3},
      {"appliance broken", ByteOf(d, &b.apparatus[0].broken) - block, 249 * 4 + 52},
      {"interior timers", ByteOf(d, &b.envTimers[0]) - block, 549 * 4},
      {"interior timer end", ByteOf(d, &b.envTimers[0].end) - block, 554 * 4},
      {"ingredients", ByteOf(d, &b.ingredients[0]) - block, 819 * 4},
      {"ingredient bought", ByteOf(d, &b.ingredients[0].bought) - block, 819 * 4 + 8},
      {"dishes", ByteOf(d, &b.dishes[0]) - block, 939 * 4},
      {"idle start", ByteOf(d, &b.idleIncomeStart) - block, 1340 * 4},
      {"idle ready", ByteOf(d, &b.idleIncomeReady) - block, 1342 * 4},
      {"tasks", ByteOf(d, &b.tasks[0]) - block, 1346 * 4},
      {"difficulty level", ByteOf(d, &b.customDifficultyXPLevel) - block, 1596 * 4},
      {"block counters end", ByteOf(d, &b.achievementCounters[8]) - block, 1605 * 4},
      {"block 40 end", ByteOf(d, &d.locations[39].achievementCounters[8]), 64246 * 4},
      {"tutorials", ByteOf(d, &d.tutorials[0]), 64247 * 4},
      {"achievements", ByteOf(d, &d.achievements[0]), 64647 * 4},
      {"streaks", ByteOf(d, &d.achievementStreaks[0]), 64947 * 4},
      {"timestamp count", ByteOf(d, &d.timestampCount), 64951 * 4},
      {"timestamp micro", ByteOf(d, &d.timestampMicroseconds[0]), 65022 * 4},
      {"daily visit", ByteOf(d, &d.lastDailyVisit), 65092 * 4},
      {"rate-us left", ByteOf(d, &d.rateUsLeft), 65096 * 4},
      {"rating reward", ByteOf(d, &d.ratingRewardPending), 65097 * 4},
      {"offer timers", ByteOf(d, &d.offerSeconds[0]), 65098 * 4},
      {"offer change", ByteOf(d, &d.lastOfferChange), 65198 * 4},
      {"offer flags", ByteOf(d, &d.offerFlags[0]), 260800},
      {"coin prices", ByteOf(d, &d.coinPackPrices[0]), 260850},
      {"gem prices", ByteOf(d, &d.gemPackPrices[0]), 261106},
      {"spare", ByteOf(d, &d.spare[0]), 65341 * 4},
      {"language", ByteOf(d, &d.language), 65357 * 4},
      {"first level", ByteOf(d, &d.firstLevelCompleted), 261432},
      {"two weeks armed", ByteOf(d, &d.twoWeeksArmed), 261436},
      {"flag 261440", ByteOf(d, &d.flag261440), 261440},
      {"last suspension", ByteOf(d, &d.lastSuspension), 65363 * 4},
      {"slot machine", ByteOf(d, &d.slotMachineSeconds[0]), 65367 * 4},
      {"hints", ByteOf(d, &d.nextHint[0]), 65373 * 4},
      {"records A", ByteOf(d, &d.recordsA[0]), 65376 * 4},
      {"records B", ByteOf(d, &d.recordsB[0]), 65976 * 4},
      {"server words", ByteOf(d, &d.serverWords[0]), 66576 * 4},
      {"float arrays", ByteOf(d, &d.floatArrays[0]), 66578 * 4},
      {"text arrays", ByteOf(d, &d.textArrays[0]), 270312},
      {"int arrays", ByteOf(d, &d.intArrays[0]), 67828 * 4},
      {"message table", ByteOf(d, &data->ResultMessage(0)), 68028 * 4},
      {"offer slot 0", ByteOf(d, &data->Slot(0)), 68528 * 4},
      {"offer slot 59", ByteOf(d, &data->Slot(59).secondCosts), 68827 * 4},
      {"latest interior end", ByteOf(d, &d.latestEnvUpgradeEnd), 68830 * 4},
      {"earliest interior end", ByteOf(d, &d.earliestEnvUpgradeEnd), 68832 * 4},
      {"server welcome", ByteOf(d, &d.lastServerWelcome), 68834 * 4},
      {"two weeks date", ByteOf(d, &d.lastTwoWeeksReward), 68836 * 4},
      {"pending level-ups", ByteOf(d, &d.pendingLevelUps), 68848 * 4},
      {"exit state", ByteOf(d, &d.exitDialogState), 68850 * 4},
      {"sale offer id", ByteOf(d, &d.saleOfferId), 68855 * 4},
      {"kept state word", ByteOf(d, &d.keptStateWord), 68857 * 4},
      {"map screen kind", ByteOf(d, &d.mapScreenKind), 68858 * 4},
      {"follow state", ByteOf(d, &d.socialFollowState), 68860 * 4},
      {"challenge timer", ByteOf(d, &d.challengeTimer), 68868 * 4},
      {"reset marker", ByteOf(d, &d.resetMarker), 275552},
      {"language chosen", ByteOf(d, &d.languageChosen), 275553},
      {"track played", ByteOf(d, &d.musicW008Played), 275556},
      {"shop button shown", ByteOf(d, &d.shopButtonShown), 275567},
      {"loot box", ByteOf(d, &d.lootBoxIntroDue), 275568},
  };
  for (const Field& field : fields)
    EXPECT_EQ(field.at, field.want) << field.name;
}

TEST_F(SaveRecord, FreshRecordHoldsTheDefaultsAndZeroElsewhere)
{
  // Starts from all zeros, so each word not set below is expected to be zero. Gaps in the ranges
  // matter too: in an ingredient, word 821 is the bought field and stays 0 while 819, 820 and 822
  // to 824 are -1.
  std::vector<int32_t> want(size_t(kWords), 0);
  Apply(want, 0, {{0, 1, 1, Bits(1.0f)}, {6, 6, 1, 1}});
  for (int n = 0; n < kLocationCount; ++n)
    Apply(want, 7 + n * 1606,
          {{0, 0, 1, 2},         {13, 13, 1, 1},       {14, 14, 1, -1},      {16, 16, 1, 1},
           {21, 23, 1, -1},      {125, 223, 1, -1},    {259, 548, 15, -1},   {260, 548, 15, -1},
           {261, 548, 15, -1},   {550, 818, 9, -1},    {551, 818, 9, -1},    {556, 818, 9, -1},
           {557, 818, 9, -1},    {819, 938, 6, -1},    {820, 938, 6, -1},    {822, 938, 6, -1},
           {823, 938, 6, -1},    {824, 938, 6, -1},    {939, 1338, 4, -1},   {941, 1338, 4, -1},
           {942, 1338, 4, -1},   {1339, 1339, 1, 86400}, {1350, 1585, 6, -1}, {1351, 1585, 6, -1},
           {1586, 1595, 1, -1}});
  // Restaurant 1's access word is locked like the others: readers count it
  // open whatever the word says.
  Apply(want, 0,
        {{64247, 64646, 4, -1}, {64249, 64646, 4, -1}, {64250, 64646, 4, -1}, {65096, 65096, 1, 7},
         {65097, 65097, 1, 0x100}, {65360, 65360, 1, 1}});
  // Both price tables start with the same eight texts, 32 bytes apart, so the coin table ends at
  // 260850 + 256 = 261106, where the gem table begins.
  const char* prices[] = {"FREE", "$0.99", "$2.99", "$4.99", "$9.99", "$19.99", "$49.99", "$99.99"};
  for (size_t i = 0; i < 8; ++i) {
    PutText(want, 260850 + 32 * i, prices[i]);
    PutText(want, 261106 + 32 * i, prices[i]);
  }
  // Only the daily visit and restaurant 1's idle-income period start now.
  Apply(want, 0, {{65092, 65092, 1, 1700000000}, {65093, 65093, 1, 123456}});
  // Base 7 is the start of restaurant 1's block, so these are words 1347 and 1348 of the record.
  Apply(want, 7, {{1340, 1340, 1, 1700000000}, {1341, 1341, 1, 123456}});

  // Stops after ten reports, because one shifted field could otherwise produce thousands of them.
  int mismatches = 0;
  for (int n = 0; n < kWords && mismatches < 10; ++n)
    if (*data->Word(n) != want[size_t(n)]) {
      ++mismatches;
      // Turns the index into block terms: word 1613 is reported as block 2 word 0. These labels
      // mean something only for words 7 to 64246; elsewhere go by the plain word number.
      ADD_FAILURE() << "word " << n << " (block " << (n - 7) / 1606 + 1 << " word " << (n - 7) % 1606 << ") is "
                    << *data->Word(n) << ", want " << want[size_t(n)];
    }
  EXPECT_EQ(data->locations[1].idleIncomeStart.seconds, 0);
}

TEST(TutorialRecord, FreshRecordHasAThousandFreeEntries)
{
  auto tutorials = std::make_unique<STutorialsSaveData>();
  std::memset(static_cast<void*>(tutorials.get()), 0xAB, sizeof(STutorialsSaveData));
  CTutorialsDataIniter initer;
  initer.SetData(tutorials.get());
  initer.Init();
  const auto* words = reinterpret_cast<const int32_t*>(tutorials.get());
  // An entry is four words, and only its second starts at 0. The other three are -1, which marks
  // the entry as free.
  for (int n = 0; n < 4000; ++n)
    ASSERT_EQ(words[n], n % 4 == 1 ? 0 : -1) << "word " << n;
}

// Registered with the save module, the records are filled at once.
TEST(SaveRecordRegistration, TheSaveModuleFillsBothRecords)
{
  Ulmara::CSaveModule module;
  // The initer is passed along with the registration, and the returned pointer is read without any
  // further call, so the record must be filled by the time RegisterRecord returns.
  auto* game = static_cast<SSaveData*>(module.RegisterRecord(kSaveDataName, int(kSaveDataSize), new CDataIniter()));
  auto* tutorials = static_cast<STutorialsSaveData*>(
      module.RegisterRecord(kTutorialsSaveDataName, int(kTutorialsSaveDataSize), new CTutorialsDataIniter()));
  EXPECT_EQ(game->xpLevel, 1);
  EXPECT_STREQ(game->gemPackPrices[7], "$99.99");
  EXPECT_EQ(tutorials->tutorials[999].id, -1);
  // Looks the record up by its literal name, so changing the name constant fails here as well as
  // changing the size.
  EXPECT_EQ(module.FindRecord("tutorials")->size, 16000);
}

} // namespace
