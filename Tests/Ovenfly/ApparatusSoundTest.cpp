/*
 * Checks an appliance's sound table, which is indexed by row and sound id. Rows 0 to 4 are the
 * levels in normal mode, rows 5 to 8 are levels 0 to 3 in automatic mode. Sounds are bound as
 * layout objects, InitSounds spreads them over the rows, and PlaySound and StopSound choose the
 * row from level and mode and keep a count per entry. Sounds have to be bound before the first
 * InitSounds, since the table is filled once. The fake gameSounds records the handles started and
 * the number of stops.
 */
#include <memory>
#include <vector>

#include "Framework/Layout/ulSoundObject.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Tests/Ovenfly/ApparatusTestSupport.h"
#include "Tests/Ovenfly/KitchenFakes.h"

namespace {

using namespace Ovenfly;
using Ulmara::Layout::CSoundObject;

class ApparatusSoundTable : public ApparatusTest {
protected:
  void SetUp() override
  {
    ApparatusTest::SetUp();
    apparatus = ThreeLevels<CGenericApparatus>();
    // Adds levels 3 and 4 to the three existing ones, so that a test can reach a level whose
    // automatic row, 4 + 5 = 9, lies past the table.
    Tools::ApparatusXml more{{{"Name", "Grill"}}};
    for (int level = 3; level < 5; ++level)
      more.upgrades.push_back({{"Level", std::to_string(level)}});
    ParseInto(*apparatus, more);
    apparatus->SetUpgradeLevel(0, true);
  }
  // level -2: no "ApparatusUpgrade".
  CSoundObject* Sound(const char* name, int level = -2, bool automatic = false)
  {
    objects.push_back(std::make_unique<CSoundObject>(nullptr));
    CSoundObject& object = *objects.back();
    AddText(object, "ApparatusSound", name);
    // -2 marks an absent property, which leaves -1 free to be passed as a real value.
    if (level != -2)
      AddInt(object, "ApparatusUpgrade", level);
    if (automatic)
      AddBool(object, "ApparatusAutomatic", true);
    apparatus->BindLayoutObject(&object, nullptr);
    return &object;
  }
  // The rows of the table that hold the sound at that id.
  std::vector<int> Rows(int id, const CSoundObject* sound) const
  {
    std::vector<int> rows;
    for (int row = 0; row < CApparatus::kSoundRows; ++row)
      if (apparatus->m_apcSound[row][id] == sound)
        rows.push_back(row);
    return rows;
  }
  // Gives the address of the handle inside the table, so comparing with gameSounds->played checks
  // which entry was used and not just equal contents.
  const Ulmara::SSoundHandle* Entry(int row, int id) const { return &apparatus->m_asSoundHandle[row][id]; }
  void Automatic()
  {
    // The mode is a flag on an attached part and takes effect when the row is chosen, so call this
    // before the play it should affect.
    apparatus->AttachAutomaticPart("Auto", "")->flags |= SAutomaticPart::kAutomaticMode;
  }

  // Declared before the appliance, which keeps raw pointers to these sounds and is therefore
  // destroyed first.
  std::vector<std::unique_ptr<CSoundObject>> objects;
  std::unique_ptr<CGenericApparatus> apparatus;
};

TEST_F(ApparatusSoundTable, EachSoundFillsTheRowsOfItsLevelAndMode)
{
  CSoundObject* dragged = Sound("Apparatus_Obj_Draged");
  CSoundObject* working = Sound("Apparatus_Working");
  CSoundObject* automatic = Sound("Apparatus_Working", -2, true);
  CSoundObject* levelTwo = Sound("Apparatus_Finished", 2);
  CSoundObject* automaticRow = Sound("Apparatus_Burned", 7);
  CSoundObject* beyond = Sound("Apparatus_Started", 9);
  Sound("Apparatus_Dragged");
  apparatus->InitSounds();
  // Without a level or mode a sound goes to all nine rows, but where an automatic variant exists,
  // as for "Apparatus_Working", rows 5 to 8 belong to that one. A given level names a single row
  // directly, so 7 is the automatic row of level 2.
  EXPECT_EQ(Rows(APPARATUS_SOUND_OBJ_DRAGED, dragged), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Rows(APPARATUS_SOUND_WORKING, working), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Rows(APPARATUS_SOUND_WORKING, automatic), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(Rows(APPARATUS_SOUND_FINISHED, levelTwo), (std::vector<int>{2}));
  EXPECT_EQ(Rows(APPARATUS_SOUND_BURNED, automaticRow), (std::vector<int>{7}));
  EXPECT_TRUE(Rows(APPARATUS_SOUND_STARTED, beyond).empty()) << "a level past the table is left out";

  Sound("Apparatus_Custom_Sound");
  // The custom sound was bound after the first call, so this second call has to leave its entry
  // empty.
  apparatus->InitSounds();
  EXPECT_EQ(apparatus->m_apcSound[0][APPARATUS_SOUND_CUSTOM], nullptr) << "the table is filled once";
}

TEST_F(ApparatusSoundTable, PlaysAreCountedAndOnlyTheLastOrAForcedStopEndsThem)
{
  Sound("Apparatus_Working");
  apparatus->InitSounds();
  // A reference, so the checks below read the live count of row 0.
  int& count = apparatus->m_aiSoundCount[0][APPARATUS_SOUND_WORKING];
  apparatus->PlaySound(APPARATUS_SOUND_WORKING, false);
  // The entry is already playing, so this raises the count to 2 without starting the sound again.
  apparatus->PlaySound(APPARATUS_SOUND_WORKING, false);
  EXPECT_EQ(gameSounds->played, (std::vector<const Ulmara::SSoundHandle*>{Entry(0, APPARATUS_SOUND_WORKING)}));
  EXPECT_EQ(count, 2);
  apparatus->StopSound(APPARATUS_SOUND_WORKING, false);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(gameSounds->stops, 0);
  apparatus->StopSound(APPARATUS_SOUND_WORKING, false);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(gameSounds->stops, 1);

  apparatus->PlaySound(APPARATUS_SOUND_WORKING, false);
  // A restart starts the sound again but leaves the count at 1, so a single stop is still enough
  // to end it.
  apparatus->PlaySound(APPARATUS_SOUND_WORKING, true);
  EXPECT_EQ(gameSounds->played.size(), 3u) << "a restart plays again";
  EXPECT_EQ(count, 1);
  apparatus->PlaySound(APPARATUS_SOUND_WORKING, false);
  // Forced, so one call takes the count from 2 to 0 and stops the sound.
  apparatus->StopSound(APPARATUS_SOUND_WORKING, true);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(gameSounds->stops, 2);

  // A sound that ended by itself while game sounds run only has its count cleared.
  apparatus->PlaySound(APPARATUS_SOUND_WORKING, false);
  apparatus->PlaySound(APPARATUS_SOUND_WORKING, false);
  gameSounds->held = false;
  // The count was 2, and an ordinary stop would leave 1; as the sound is no longer held, the count
  // goes straight to 0 and no stop is sent.
  apparatus->StopSound(APPARATUS_SOUND_WORKING, false);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(gameSounds->stops, 2);

  apparatus->PlaySound(APPARATUS_SOUND_FINISHED, false);
  apparatus->StopSound(APPARATUS_SOUND_FINISHED, true);
  // The four plays are one from the first pair, two around the restart and one before the sound
  // ended.
  EXPECT_EQ(gameSounds->played.size(), 4u) << "an empty entry plays and stops nothing";
}

TEST_F(ApparatusSoundTable, WhileBrokenTheBrokenVariantPlaysWhereTheRowHasOne)
{
  Sound("Apparatus_Finished");
  Sound("Apparatus_Working");
  Sound("Apparatus_Broken_Finished", 0);
  apparatus->InitSounds();
  apparatus->m_iRepairState = IApparatus::REPAIR_BROKEN;
  apparatus->PlaySound(APPARATUS_SOUND_FINISHED, false);
  apparatus->PlaySound(APPARATUS_SOUND_WORKING, false);
  EXPECT_EQ(gameSounds->played, (std::vector<const Ulmara::SSoundHandle*>{Entry(0, APPARATUS_SOUND_BROKEN_FINISHED),
                                                                           Entry(0, APPARATUS_SOUND_WORKING)}));
  // The count belongs to the id that really played, not to the APPARATUS_SOUND_FINISHED that was
  // asked for.
  EXPECT_EQ(apparatus->m_aiSoundCount[0][APPARATUS_SOUND_BROKEN_FINISHED], 1);

  // The variant was bound for level 0 and fills row 0 alone, while the plain sound has no level
  // and is found in row 1 too.
  apparatus->SetUpgradeLevel(1, false);
  apparatus->PlaySound(APPARATUS_SOUND_FINISHED, false);
  EXPECT_EQ(gameSounds->played.back(), Entry(1, APPARATUS_SOUND_FINISHED)) << "row 1 has no broken variant";
}

TEST_F(ApparatusSoundTable, IdsFourteenToSixteenPlayUncounted)
{
  for (const char* name : {"Apparatus_Automatic_Started", "Apparatus_Heap_Obj_Droped_On_Combiner", "Apparatus_Custom_Sound"})
    Sound(name);
  apparatus->InitSounds();
  for (int id = APPARATUS_SOUND_AUTOMATIC_STARTED; id <= APPARATUS_SOUND_CUSTOM; ++id) {
    apparatus->PlaySound(id, false);
    apparatus->PlaySound(id, false);
    EXPECT_EQ(apparatus->m_aiSoundCount[0][id], 0) << id;
  }
  // Three ids played twice each. A counted id would have swallowed its second play and given 3.
  EXPECT_EQ(gameSounds->played.size(), 6u);
}

TEST_F(ApparatusSoundTable, TheAutomaticModeTakesTheRowFiveAboveTheLevel)
{
  Sound("Apparatus_Working", -2, true);
  // This sound fills all the rows, so silence at level 4 comes from the missing row and not from
  // an empty entry.
  Sound("Apparatus_Obj_Draged");
  apparatus->InitSounds();
  Automatic();
  apparatus->SetUpgradeLevel(2, false);
  apparatus->PlaySound(APPARATUS_SOUND_WORKING, false);
  EXPECT_EQ(gameSounds->played.back(), Entry(7, APPARATUS_SOUND_WORKING));
  // Row 4 + 5 = 9 is past the last row, 8, so playing, stopping and asking must each turn it away
  // before indexing the table.
  apparatus->SetUpgradeLevel(4, false);
  apparatus->PlaySound(APPARATUS_SOUND_OBJ_DRAGED, false);
  apparatus->StopSound(APPARATUS_SOUND_OBJ_DRAGED, true);
  EXPECT_EQ(gameSounds->played.size(), 1u) << "row 9 does not exist";
  EXPECT_FALSE(apparatus->IsSoundPlaying(APPARATUS_SOUND_OBJ_DRAGED));
}

TEST_F(ApparatusSoundTable, ALevelResetClearsTheCountsOfTheCurrentRowOnly)
{
  apparatus->m_aiSoundCount[0][APPARATUS_SOUND_WORKING] = 3;
  apparatus->m_aiSoundCount[1][APPARATUS_SOUND_WORKING] = 2;
  apparatus->m_bCanBreak = true;
  apparatus->m_bIdle = 0;
  apparatus->m_bDurationOverride = true;
  // The level is 0, so row 0 is cleared and row 1 keeps its 2. m_bCanBreak was set beforehand,
  // which is why the repair state ends up armed.
  apparatus->ResetAll();
  EXPECT_EQ(apparatus->m_aiSoundCount[0][APPARATUS_SOUND_WORKING], 0);
  EXPECT_EQ(apparatus->m_aiSoundCount[1][APPARATUS_SOUND_WORKING], 2);
  EXPECT_EQ(apparatus->m_iRepairState, IApparatus::REPAIR_ARMED) << "armed";
  EXPECT_EQ(apparatus->m_bIdle, 1);
  EXPECT_FALSE(apparatus->m_bDurationOverride);
}

} // namespace
