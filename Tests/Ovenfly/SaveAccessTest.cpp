/*
 * Exercises the code that reads and changes the save record, mostly by checking the raw words
 * behind each call. The tests share the record `data` from GameDataTest, and a word index, the
 * offset from Word(0) in 32-bit steps, is the common way to say where a value must land. The
 * grouped views are checked for position and count, the offer slots and result messages for what
 * they store and read back, and the cloud copies for what they replace. Tests that need a central
 * CGameData call Make first, and any words it should restore are written before that.
 */
#include "Tests/Ovenfly/GameDataTestSupport.h"

#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveDataView.h"

#include <map>
#include <set>

namespace {

using namespace Ovenfly;

// The subtraction counts in int32_t steps, not bytes, so a reference 12 bytes into the record
// gives 3. The reference must point into this same record at a word boundary.
int WordOf(SSaveData& data, const void* ref)
{
  return int(static_cast<const int32_t*>(ref) - data.Word(0));
}

class SaveAccess : public GameDataTest {};

// Only the count and the two ends of each group are checked. For floats that describes an unbroken
// run, 67577 - 66578 + 1 = 1000 words. For state the ends span 3921 words while the group holds
// 1031, so that group has gaps and its inner words are not pinned here.
TEST_F(SaveAccess, ViewGroupsHoldTheirCountsAndEnds)
{
  SSaveDataView view(data.get());
  struct Group {
    const char* name;
    size_t count;
    size_t first; // byte for group 1, word for the others
    size_t last;
    size_t firstSeen;
    size_t lastSeen;
  };
  auto byteAt = [&](uint8_t* p) { return size_t(p - data->Byte(0)); };
  auto wordAt = [&](int32_t* p) { return size_t(WordOf(*data, p)); };
  const Group groups[] = {
      {"bytes", 81, 260388, 275571, byteAt(view.bytes.front()), byteAt(view.bytes.back())},
      {"state", 1031, 64947, 68867, wordAt(view.stateWords.front()), wordAt(view.stateWords.back())},
      {"progress", 4, 3, 6, wordAt(view.progress.front()), wordAt(view.progress.back())},
      {"floats", 1000, 66578, 67577, wordAt(view.floatWords.front()), wordAt(view.floatWords.back())},
      {"achievements", 300, 64647, 64946, wordAt(view.achievementWords.front()), wordAt(view.achievementWords.back())},
      {"spare", 16, 65341, 65356, wordAt(view.spareWords.front()), wordAt(view.spareWords.back())},
  };
  const size_t counts[] = {view.bytes.size(),      view.stateWords.size(),       view.progress.size(),
                           view.floatWords.size(), view.achievementWords.size(), view.spareWords.size()};
  for (size_t g = 0; g < std::size(groups); ++g) {
    EXPECT_EQ(counts[g], groups[g].count) << groups[g].name;
    EXPECT_EQ(groups[g].firstSeen, groups[g].first) << groups[g].name;
    EXPECT_EQ(groups[g].lastSeen, groups[g].last) << groups[g].name;
  }
  // Addresses are compared rather than values, so an accessor that handed out a copy would fail
  // even if the number matched.
  EXPECT_EQ(&view.Coins(), &data->coins);
  EXPECT_EQ(&view.ExperienceLevel(), &data->xpLevel);
  EXPECT_EQ(&view.PendingLevelUps(), &data->pendingLevelUps);
  EXPECT_EQ(&view.SelectionState(), &data->mapScreenKind);
  EXPECT_EQ(&view.SocialFollowState(), &data->socialFollowState);
  EXPECT_EQ(view.data, data.get());
}

// Proves that no word has two owners and that the range has just one hole. The counts add up to
// 301 references: 68128 to 68427 is 300 words, less the unowned 68135, plus two words of group 15
// that lie beyond the range.
TEST_F(SaveAccess, SaverGroupsCoverTheInformationAreaOnce)
{
  CIntArrayInfoSaver saver(data.get(), false);
  const size_t counts[] = {42, 2, 15, 7, 3, 2, 2, 1, 5, 2, 1, 7, 1, 201, 10};
  // The ends are the first and last reference in list order, not the lowest and highest word.
  // Group 9 starts at 68196 and finishes at 68181, so reordering a group breaks this table even
  // when its set of words stays the same.
  const int ends[][2] = {{68128, 68168}, {68171, 68172}, {68175, 68216}, {68204, 68210}, {68184, 68217},
                         {68189, 68190}, {68193, 68194}, {68195, 68195}, {68196, 68181}, {68182, 68225},
                         {68183, 68183}, {68218, 68224}, {68226, 68226}, {68228, 68427}, {68173, 68180}};
  std::map<int, int> owners;
  for (int g = 1; g <= CIntArrayInfoSaver::kGroupCount; ++g) {
    SInfoValuePair& group = saver.Group(g);
    EXPECT_EQ(group.owner, &saver);
    // This has to be an ASSERT: it leaves the test before front(), back() and the later refs[2]
    // and refs[3] are used on a group of the wrong size.
    ASSERT_EQ(group.refs.size(), counts[g - 1]) << "group " << g;
    EXPECT_EQ(WordOf(*data, group.refs.front()), ends[g - 1][0]) << "group " << g;
    EXPECT_EQ(WordOf(*data, group.refs.back()), ends[g - 1][1]) << "group " << g;
    // emplace refuses a key that is already in the map, so a false second means an earlier
    // reference, in this group or another, already claimed the word.
    for (int32_t* ref : group.refs)
      EXPECT_TRUE(owners.emplace(WordOf(*data, ref), g).second) << "word " << WordOf(*data, ref) << " twice";
  }
  for (int word = 68128; word <= 68427; ++word)
    EXPECT_EQ(owners.count(word), word == 68135 ? 0u : 1u) << "word " << word;
  // These two words lie past 68427, so the loop above does not look for them.
  EXPECT_EQ(WordOf(*data, saver.Group(15).refs[2]), 68428);
  EXPECT_EQ(WordOf(*data, saver.Group(15).refs[3]), 68527);
  EXPECT_TRUE(saver.m_bBound);
}

// The value must reach the record in both modes; autoSave decides only whether the dirty mark
// follows. The values 5 to 8 are nonzero so that a written word can be told from an empty one.
TEST_F(SaveAccess, SettersMarkTheSaveDirtyOnlyWithAutoSave)
{
  CGameData& central = Make(false);
  for (bool autoSave : {false, true}) {
    CIntArrayInfoSaver saver(data.get(), autoSave);
    using Setter = std::function<void()>;
    const std::pair<Setter, int> setters[] = {
        {[&] { saver.SetPopupOfferValue(5); }, 68167},
        {[&] { saver.SetPopupServerValue(6); }, 68168},
        {[&] { saver.Group(9).SetFirst(7); }, 68196},
        {[&] { saver.Group(9).SetSecond(8); }, 68197},
    };
    for (const auto& [set, word] : setters) {
      // Cleared before each setter, otherwise the mark left by the previous one would hide a
      // setter that sets none.
      central.ClearSaveDirty();
      set();
      EXPECT_EQ(central.IsSaveDirty(), autoSave) << "word " << word;
      EXPECT_NE(*data->Word(word), 0) << "word " << word;
    }
  }
}

// Slots are handed out from 59 downwards, and a location and type that already have a slot keep
// it. That is why the five cases below all return 59 and the next new pair gets 58.
TEST_F(SaveAccess, OfferSlotsFillFromTheTopAndStoreTheirStatus)
{
  EXPECT_EQ(data->GetSpecialMachineOfferStatus(3), 0);
  struct Case {
    int status;
    int endTime;
    int32_t stored;
    int readBack;
  };
  // The status has no word of its own; it is folded into endTime. Statuses 1, 2 and 4 replace the
  // time with -1, -2 and 0, so the 500 passed in is lost. Status 3 keeps the time, and so does
  // status 0, which means that 0 with time 77 reads back as 3.
  const Case cases[] = {{3, 500, 500, 3}, {4, 500, 0, 4}, {1, 500, -1, 1}, {2, 500, -2, 2}, {0, 77, 77, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(data->SetSpecialMachineOffer(3, 9, c.endTime, c.status), 59);
    EXPECT_EQ(data->Slot(59).endTime, c.stored) << "status " << c.status;
    EXPECT_EQ(data->GetSpecialMachineOfferStatus(3), c.readBack) << "status " << c.status;
  }
  EXPECT_EQ(data->SetSpecialMachineOffer(4, 2, 10, 3), 58);
  EXPECT_EQ(data->GetSpecialMachineOfferEndTime(4, 2), 10);
  data->SetSpecialMachineOfferFlag(4, 2, true);
  EXPECT_TRUE(data->GetSpecialMachineOfferFlag(4, 2));
  EXPECT_EQ(data->Slot(58).secondCosts, 1);
  // Slots are filled without gaps from the top, so the first free one, here 57, proves that the
  // pair is absent. The flag getter then answers false, while the end time getter and the flag
  // setter treat the same absence as fatal.
  EXPECT_FALSE(data->GetSpecialMachineOfferFlag(5, 1)) << "a free slot ends the search";
  SR_EXPECT_FATAL(data->GetSpecialMachineOfferEndTime(5, 1), "GetSpecialMachineOfferEndTime not find in 5 location of 1 type\n");
  SR_EXPECT_FATAL(data->SetSpecialMachineOfferFlag(5, 1, true), "GetSpecialMachineOfferEndTime not find in 5 location of 1 type");
}

TEST_F(SaveAccess, ARunningOfferPastItsEndStopsWhenAsked)
{
  // The source counts microseconds, so the clock stands at second 1000. An end of 1500 is still
  // ahead and an end of 900 has passed.
  Platform::System::SetWallClockSource([] { return int64_t(1000) * 1000000; });
  data->SetSpecialMachineOffer(6, 1, 1500, 3);
  EXPECT_TRUE(data->IsSpecialMachineOfferRunning(6));
  data->SetSpecialMachineOffer(6, 1, 900, 3);
  EXPECT_FALSE(data->IsSpecialMachineOfferRunning(6));
  // After the query has found the offer expired, its status reads 4 instead of 3. A location
  // without an offer, such as 7 below, is simply not running.
  EXPECT_EQ(data->GetSpecialMachineOfferStatus(6), 4);
  EXPECT_FALSE(data->IsSpecialMachineOfferRunning(6));
  EXPECT_FALSE(data->IsSpecialMachineOfferRunning(7));
  // Takes the fixed clock out again so that it does not outlive this test.
  Platform::System::SetWallClockSource(nullptr);
}

// Locations 100 to 159 use up slots 59 down to 0. With no free slot left to end the search, even
// the flag getter becomes fatal for an unknown pair. A known pair can still be updated: location
// 130 was the 31st to be stored, so it sits in slot 59 - 30 = 29.
TEST_F(SaveAccess, SixtySlotsOfOtherKeysAreFatal)
{
  for (int s = 0; s < kSpecialOfferSlots; ++s)
    data->SetSpecialMachineOffer(100 + s, 1, 5, 3);
  const char* full = "end of special offer machines. no free space available for special offer aparatus saves";
  SR_EXPECT_FATAL(data->SetSpecialMachineOffer(1, 1, 5, 3), full);
  SR_EXPECT_FATAL(data->GetSpecialMachineOfferFlag(1, 1), "GetSpecialMachineOfferEndTime not find in 1 location of 1 type");
  EXPECT_EQ(data->SetSpecialMachineOffer(130, 1, 8, 3), 29) << "its own slot still takes a new value";
}

TEST_F(SaveAccess, AMessageKindQueuedTwiceIsOneMessageWithSummedAmounts)
{
  CGameData& central = Make(false);
  central.QueueResultMessage(1, 0, 10, 0, false, true);
  // The first message is already queued here, so a dirty mark at the end of this block can come
  // only from the merge.
  central.ClearSaveDirty();
  // Merging adds the amounts, 10 + 10 gems and 0 + 3 coins, and returns the entry already in the
  // list. The inLevel flag passed here is taken on, but a false credit does not clear the earlier
  // true.
  SResultMessage* first = central.QueueResultMessage(1, 3, 10, 0, true, false);
  ASSERT_EQ(central.GetResultMessages().size(), 1u);
  EXPECT_EQ(first, &central.GetResultMessages().front());
  EXPECT_EQ(first->gems, 20);
  EXPECT_EQ(first->coins, 3);
  EXPECT_TRUE(first->inLevel);
  EXPECT_TRUE(first->credit) << "the first message's credit flag stays";
  EXPECT_EQ(data->ResultMessage(1).state, 1);
  EXPECT_EQ(data->ResultMessage(1).gems, 20);
  // Each kind has three words, state, coins and gems, from 68028 on. Kind 0 keeps its coins in
  // 68029, so kind 1 has them three words later in 68032.
  EXPECT_EQ(*data->Word(68029 + 3), 3);
  EXPECT_TRUE(central.IsSaveDirty());

  // Kind 28 carries a third amount, which lives outside the message table in word 68228. Clearing
  // the message must reset that word as well as the state, or the reward would still be pending.
  central.QueueResultMessage(28, 1, 2, 40, false, true);
  EXPECT_EQ(*data->Word(68228), 40);
  EXPECT_EQ(central.GetPendingCupcakeReward(), 40);
  central.ClearResultMessage(central.GetResultMessages().back());
  EXPECT_EQ(data->ResultMessage(28).state, -1);
  EXPECT_EQ(*data->Word(68228), 0);
}

TEST_F(SaveAccess, RestoreDropsTransientKindsAndRequeuesTheRest)
{
  // The words are written before Make because the queue is rebuilt from them. Every kind starts as
  // pending, then kind 5 loses its amounts and kind 11 gets amounts with state 0, which shows that
  // the state alone decides whether a message returns.
  for (int kind = 0; kind < kResultMessageKinds; ++kind)
    data->ResultMessage(kind) = {1, kind % 2, kind % 3};
  data->ResultMessage(5) = {1, 0, 0};
  data->ResultMessage(11) = {0, 4, 4};
  *data->Word(68228) = 12;
  CGameData& central = Make();
  const std::set<int> dropped = {3, 7, 8, 19, 22, 23};
  std::vector<int> kinds;
  for (const SResultMessage& message : central.GetResultMessages()) {
    kinds.push_back(message.kind);
    EXPECT_FALSE(message.inLevel);
    EXPECT_FALSE(message.marked);
    // The table has no word for the credit flag, so it is worked out from the amounts. Kind 9 has
    // 1 coin and 0 gems and gets it; kind 6 has neither and does not.
    EXPECT_EQ(message.credit, message.coins > 0 || message.gems > 0) << "kind " << message.kind;
    EXPECT_EQ(message.third, message.kind == 28 ? 12 : 0);
  }
  // The comparison includes the order, so restored messages must come back by ascending kind.
  std::vector<int> want;
  for (int kind = 0; kind < kResultMessageKinds; ++kind)
    if (!dropped.count(kind) && kind != 11)
      want.push_back(kind);
  EXPECT_EQ(kinds, want);
  for (int kind : dropped)
    EXPECT_EQ(data->ResultMessage(kind).state, -1) << "kind " << kind;
  const SResultMessage& five = *std::find_if(central.GetResultMessages().begin(), central.GetResultMessages().end(),
                                             [](const SResultMessage& m) { return m.kind == 5; });
  EXPECT_FALSE(five.credit);
}

class CloudCopy : public GameDataTest {
protected:
  // A copy from another device: every word differs from this one's.
  std::vector<uint8_t> OtherDevice()
  {
    // Each word holds 900000 plus its own index, so a value found later tells which word of the
    // copy it came from. The reset marker is zeroed so that the 1 expected after applying must
    // have been written by the apply step.
    std::vector<uint8_t> copy(kSaveDataSize);
    auto* other = reinterpret_cast<SSaveData*>(copy.data());
    for (int n = 0; n < int(kSaveDataSize / 4); ++n)
      *other->Word(n) = 900000 + n;
    other->resetMarker = 0;
    return copy;
  }
};

TEST_F(CloudCopy, GameCopyKeepsThisDevicesValues)
{
  CGameData& central = Make(true, AllParts());
  central.Init();
  // These small values cannot be mistaken for the copy's, which are near 900000 or above. Dirty
  // mark and log are cleared last, since the setup calls may touch both.
  data->lastDailyVisit = {111, 5};
  data->consecutiveDays = 4;
  data->twoWeeksArmed = 1;
  data->lastSuspension = {222, 6};
  data->language = 3;
  data->languageChosen = 1;
  *data->Word(68834) = 33;
  *data->Word(68837) = 37;
  data->locations[39].challengeAvailable = 1;
  data->locations[39].challengeWords[0] = 2;
  central.GetInfoSaver()->SetPopupOfferValue(41);
  central.GetInfoSaver()->SetPopupServerValue(42);
  central.QueueResultMessage(24, 1, 1, 0, false, false);
  central.AddPendingLevelUp(5);
  central.ClearSaveDirty();
  log.lines.clear();

  const std::vector<uint8_t> copy = OtherDevice();
  ASSERT_TRUE(central.ApplyCloudSave(copy.data(), copy.size(), 0));
  EXPECT_EQ(data->coins, uint32_t(900003)) << "the copy's balances are taken";
  EXPECT_EQ(data->lastDailyVisit.seconds, 111);
  EXPECT_EQ(data->lastDailyVisit.microseconds, 5);
  EXPECT_EQ(data->consecutiveDays, 4);
  EXPECT_EQ(data->twoWeeksArmed, 1);
  EXPECT_EQ(data->lastSuspension.seconds, 222);
  EXPECT_EQ(data->language, 3);
  EXPECT_EQ(data->languageChosen, 1);
  EXPECT_EQ(*data->Word(68834), 33);
  EXPECT_EQ(*data->Word(68837), 37);
  EXPECT_EQ(data->locations[39].challengeAvailable, 1);
  EXPECT_EQ(data->locations[39].challengeWords[0], 2);
  // Only the first challenge word is kept from this device. The second is the copy's own: word 7 +
  // 39 * 1606 + 1588 = 64229, hence 964229.
  EXPECT_EQ(data->locations[39].challengeWords[1], 900000 + 7 + 39 * 1606 + 1588);
  EXPECT_EQ(*data->Word(68167), 41);
  EXPECT_EQ(*data->Word(68168), 42);
  // Level-ups and messages queued before the copy arrived are dropped, and those in the copy are
  // not taken over either; otherwise this word would be 968848.
  EXPECT_EQ(data->pendingLevelUps, 0);
  EXPECT_EQ(data->keptStateWord, -1);
  EXPECT_EQ(data->resetMarker, 1);
  // The copy's value is kept but its lowest bit is forced on: 968186 is even, so the result is
  // 968187.
  EXPECT_EQ(*data->Word(68186), (900000 + 68186) | 1);
  EXPECT_EQ(data->mapScreenKind, 900000 + 68858) << "no registered screen is current";
  EXPECT_TRUE(central.GetResultMessages().empty());
  EXPECT_EQ(data->ResultMessage(24).state, -1);
  EXPECT_TRUE(central.GetPendingLevelUps().empty());
  EXPECT_TRUE(central.IsSaveDirty());
  EXPECT_EQ(log.lines, std::vector<std::string>{"Server.OnCloudSaveApplied"});
}

TEST_F(CloudCopy, TutorialCopyReplacesOnlyTheTutorialRecord)
{
  CGameData& central = Make();
  // The snapshot is taken after Make, so only changes made by the apply step can show up in the
  // comparison.
  const std::vector<uint8_t> before(data->Byte(0), data->Byte(0) + kSaveDataSize);
  std::vector<uint8_t> copy(kTutorialsSaveDataSize, 0x5A);
  ASSERT_TRUE(central.ApplyCloudSave(copy.data(), copy.size(), 1));
  EXPECT_EQ(tutorials->tutorials[999].completed, 0x5A);
  EXPECT_EQ(std::vector<uint8_t>(data->Byte(0), data->Byte(0) + kSaveDataSize), before);
}

TEST_F(CloudCopy, CopiesOfAnotherSizeAreRefused)
{
  CGameData& central = Make();
  const std::vector<uint8_t> before(data->Byte(0), data->Byte(0) + kSaveDataSize);
  const std::vector<uint8_t> tutorialsBefore(reinterpret_cast<uint8_t*>(tutorials.get()),
                                             reinterpret_cast<uint8_t*>(tutorials.get()) + kTutorialsSaveDataSize);
  // One byte longer than the game record, so that the largest size claimed below still lies inside
  // the buffer.
  const std::vector<uint8_t> bytes(kSaveDataSize + 1, 0x11);
  // Covers one byte too few and too many, each record's size under the other's index, and index 2,
  // which is refused even with a valid game size. Both records must stay unchanged byte for byte.
  const std::pair<size_t, int> cases[] = {{kSaveDataSize - 1, 0}, {kSaveDataSize + 1, 0}, {kTutorialsSaveDataSize, 0},
                                          {kTutorialsSaveDataSize - 1, 1}, {kSaveDataSize, 1}, {kSaveDataSize, 2}};
  for (const auto& [size, index] : cases)
    EXPECT_FALSE(central.ApplyCloudSave(bytes.data(), size, index)) << size << " bytes as record " << index;
  EXPECT_EQ(std::vector<uint8_t>(data->Byte(0), data->Byte(0) + kSaveDataSize), before);
  EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(tutorials.get()),
                                 reinterpret_cast<uint8_t*>(tutorials.get()) + kTutorialsSaveDataSize),
            tutorialsBefore);
}

} // namespace
