// Restaurant 36, the rice bar, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: the rice
// cooker's recipe tapped in (rice, shrimp, then the shrimp rice card), its
// batch cooked on both wells together and both plates laid, the tea urn's
// tap pouring a cup meanwhile, which goes to the first guest, and the soup
// the pot ladled out by itself to the second; each portion lifted onto a
// plate, the first bowl set in the chilled case on the way and each bowl
// carried to its guest, both tables' coins taken; the gyoza cooker's first
// pan left to burn, its second's gyoza laid on a plate for a third guest,
// whose coins are taken too, and the level won. By finger, levels two and
// three follow from the result, each played to its won result.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kRiceBar = 36;
// The house stands at map x 13.2, six units right of the tea house:
// twenty-two short drags to the left, each one followed in full by the
// map, bring it into view.
constexpr SPoint kRiceBarDragFrom{1000, 300}, kRiceBarDragTo{778, 300};
constexpr int kRiceBarDrags = 22;
constexpr SPoint kRiceBarPlay{863, 575};
constexpr SSpot kRiceBarRoof{864, 270, {214, 64, 54, 255}}, kRiceBarDoor{864, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kRiceBarPlayGreen{835, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v), each
// tap beside its zone's centre: the rice, shrimp and recipe-card buttons
// under the cooker and the plates' stock.
constexpr SPoint kRiceBarRice{122, 664}, kRiceBarShrimp{248, 664}, kRiceBarCard{385, 664};
constexpr SPoint kRiceBarStock{806, 672};
// The cooker's window (rice left, shrimp right), its two wells and the two
// plates.
constexpr SPoint kRiceBarRiceIn{222, 573}, kRiceBarShrimpIn{273, 573};
constexpr SPoint kRiceBarWells[2] = {{172, 529}, {316, 529}}, kRiceBarPlates[2] = {{730, 583}, {874, 583}};
// The shared pick-up area between the wells, the guests and their tables.
constexpr SPoint kRiceBarPickUp{255, 526};
constexpr SPoint kRiceBarGuests[2] = {{460, 270}, {856, 270}}, kRiceBarTables[2] = {{460, 432}, {856, 432}};
constexpr SRgba kRiceBarWindow{244, 234, 216, 255}, kRiceBarRiceWhite{251, 251, 246, 255};
constexpr SRgba kRiceBarShrimpPink{240, 126, 94, 255}, kRiceBarWellDark{62, 62, 70, 255};
constexpr SRgba kRiceBarCounter{170, 118, 84, 255}, kRiceBarPlate{238, 241, 245, 255};
// A laid bowl: its shrimp above the middle and its rice below.
constexpr SPoint kRiceBarBowlShrimp[2] = {{716, 555}, {860, 555}}, kRiceBarBowlRice[2] = {{730, 575}, {874, 575}};
constexpr SRgba kRiceBarBench{216, 156, 92, 255}, kRiceBarShine{255, 255, 255, 255};
constexpr SRgba kRiceBarResult{250, 200, 40, 255};
// The chilled case's shelf with a bowl's shrimp and rice on it.
constexpr SPoint kRiceBarCase{532, 583}, kRiceBarCaseShrimp{518, 555}, kRiceBarCaseRice{532, 575};
constexpr SRgba kRiceBarCaseGlass{214, 236, 245, 255};
// The grill's body, where a tap lays a squid, and its first place.
constexpr SPoint kRiceBarGrill{1126, 612}, kRiceBarGrillPlace{1075, 575};
constexpr SRgba kRiceBarSquidRaw{233, 223, 230, 255}, kRiceBarSquidGrilled{255, 141, 0, 255};
// The tea urn above the grill, tapped on its body, and the cup under its
// tap; the soup pot between the tables and the bowl it ladles out beside
// it.
constexpr SPoint kRiceBarUrn{1076, 420}, kRiceBarCup{1138, 488}, kRiceBarStream{1137, 474};
constexpr SPoint kRiceBarCupInside{1128, 472}, kRiceBarBelowTap{1138, 490};
constexpr SPoint kRiceBarSoup{711, 478}, kRiceBarSoupBowl{700, 488};
// A guest's bubble: the tea beside the first guest's bowl, the soup beside
// the second's.
constexpr SPoint kRiceBarTeaOrdered{618, 90}, kRiceBarSoupOrdered{1018, 100};
constexpr SRgba kRiceBarTeaGreen{127, 174, 60, 255}, kRiceBarEmptyCup{138, 116, 88, 255};
constexpr SRgba kRiceBarBroth{217, 154, 78, 255}, kRiceBarLacquer{31, 31, 36, 255};
// The gyoza cooker on the tiles left of the benches: its front between the
// pans, where a tap lays gyoza in the first free pan, its two pans, a point
// of the gyoza in each, and below it the pan's floor; the gyoza on the first
// plate and in the third guest's bubble.
constexpr SPoint kRiceBarGyozaFront{220, 430}, kRiceBarPans[2] = {{166, 440}, {274, 440}};
constexpr SPoint kRiceBarGyoza[2] = {{166, 432}, {274, 432}}, kRiceBarPanFloor{166, 445};
constexpr SPoint kRiceBarPlatedGyoza{730, 578}, kRiceBarGyozaOrdered{600, 95};
constexpr SRgba kRiceBarGyozaRaw{243, 236, 216, 255}, kRiceBarGyozaFried{227, 165, 72, 255};
constexpr SRgba kRiceBarGyozaBurned{74, 48, 32, 255}, kRiceBarPan{42, 42, 48, 255};
constexpr SRgba kRiceBarGrout{213, 205, 189, 255};
constexpr SRgba kRiceBarTile{251, 247, 238, 255}, kRiceBarCounterTop{200, 154, 122, 255};

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kRiceBarMapShot = 720;
constexpr long kRiceBarKitchen = 1000;
constexpr long kRiceBarAfterPick = LevelOneAfterPick(kRiceBarMapShot, kRiceBarKitchen);

// Every round's start from the frame: the rice and the shrimp onto the
// recipe card, the card, the urn, and two taps on the stock.
void StartRiceBarRound(CPlayScript& play, long start)
{
  play.Tap(start, kRiceBarRice);
  play.Tap(start + 10, kRiceBarShrimp);
  play.Tap(start + 20, kRiceBarCard);
  play.Tap(start + 30, kRiceBarUrn);
  play.Tap(start + 60, kRiceBarStock);
  play.Tap(start + 75, kRiceBarStock);
}

// Level one's three guests served from the frame: the recipe tapped in
// (rice, shrimp, then the card of the dish they make, which starts both
// wells); the urn's tap fills its cup while the rice cooks; the stock's taps
// lay both plates while the batch cooks; a tap on the gyoza cooker's front
// lays gyoza in its first pan, left there to fry and burn; the tea to the
// first guest; each portion lifted from the shared pick-up area onto a
// plate, the first well's before the second's; the first bowl waits in the
// chilled case before it is carried to the first guest, the soup the pot
// ladled out by itself to the second; the next tap fills the second pan,
// whose gyoza are laid on a plate for the third guest, who sits down in the
// first one's place; every table's coins taken, the last 930 frames on.
void ServeRiceBarFirstGuests(CPlayScript& play, long start)
{
  StartRiceBarRound(play, start);
  play.Tap(start + 101, kRiceBarGrill);
  play.Tap(start + 105, kRiceBarGyozaFront);
  play.Drag(start + 200, kRiceBarCup, kRiceBarGuests[0]);
  play.Drag(start + 305, kRiceBarPickUp, kRiceBarPlates[0]);
  play.Drag(start + 335, kRiceBarPickUp, kRiceBarPlates[1]);
  play.Drag(start + 365, kRiceBarPlates[0], kRiceBarCase);
  play.Drag(start + 395, kRiceBarCase, kRiceBarGuests[0]);
  play.Drag(start + 420, kRiceBarSoup, kRiceBarGuests[1]);
  play.Tap(start + 440, kRiceBarGyozaFront);
  play.Drag(start + 480, kRiceBarPlates[1], kRiceBarGuests[1]);
  play.Tap(start + 570, kRiceBarTables[0]);
  play.Tap(start + 590, kRiceBarTables[1]);
  play.Tap(start + 600, kRiceBarStock);
  play.Drag(start + 610, kRiceBarPans[1], kRiceBarPlates[0]);
  play.Drag(start + 755, kRiceBarPlates[0], kRiceBarGuests[0]);
  play.Tap(start + 930, kRiceBarTables[0]);
}

// The later levels' guests after level one's three, served from the frame:
// shrimp rice and tea for the guest at the second place and, with the
// other, shrimp rice and soup for the guest at the first; the recipe, the
// urn and both plates as before, each bowl carried straight to its guest;
// the tables' coins taken, the last 520 frames on.
void ServeRiceBarLaterGuests(CPlayScript& play, long start, bool other)
{
  StartRiceBarRound(play, start);
  play.Drag(start + 200, kRiceBarCup, kRiceBarGuests[1]);
  play.Drag(start + 305, kRiceBarPickUp, kRiceBarPlates[0]);
  play.Drag(start + 335, kRiceBarPickUp, kRiceBarPlates[1]);
  play.Drag(start + 365, kRiceBarPlates[0], kRiceBarGuests[1]);
  play.Tap(start + 500, kRiceBarTables[1]);
  if (!other)
    return;
  play.Drag(start + 395, kRiceBarPlates[1], kRiceBarGuests[0]);
  play.Drag(start + 420, kRiceBarSoup, kRiceBarGuests[0]);
  play.Tap(start + 520, kRiceBarTables[0]);
}

// Levels two and three, from level one's won result: level one's three
// guests served as there, then level two's fourth at the second place,
// level three's fifth at the first too. Each level's result is shot into
// dir/won<level>.png, the first two guests waiting for their bowls into
// dir/level<level>.png. Answers the frame after level three's result.
constexpr long kRiceBarNextRound = 950;
long PlayRiceBarLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const long kitchen = EnterNextLevel(play, frame, level, dir, kRiceBarAfterPick);
    ServeRiceBarFirstGuests(play, kitchen);
    ServeRiceBarLaterGuests(play, kitchen + kRiceBarNextRound, level == 3);
    play.Shot(kitchen + 330, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = kitchen + kRiceBarNextRound + 520 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(RiceBarPlay, TheMapLeadsIntoTheRiceBarWhereShrimpRiceAndGyozaArePlatedAndServedWithTheUrnsTeaAndThePotsSoupByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "RiceBarMouse" : "RiceBar");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kRiceBar - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    for (int drag = 0; drag < kRiceBarDrags; ++drag)
      play.Drag(160 + 25 * drag, kRiceBarDragFrom, kRiceBarDragTo);
    EnterLevelOneFromMap(play, kRiceBarMapShot, kRiceBarPlay, dir);
    ServeRiceBarFirstGuests(play, kRiceBarKitchen);
    play.Shot(1018, dir + "/tapped.png");
    play.Shot(1040, dir + "/cooking.png");
    play.Shot(1100, dir + "/laid.png");
    play.Shot(1112, dir + "/gyoza-raw.png");
    play.Shot(1240, dir + "/gyoza-fried.png");
    play.Shot(1110, dir + "/squid.png");
    play.Shot(1290, dir + "/grilled.png");
    play.Shot(1300, dir + "/cooked.png");
    play.Shot(1165, dir + "/tea.png");
    play.Shot(1208, dir + "/tea-carried.png");
    play.Shot(1225, dir + "/tea-served.png");
    play.Shot(1330, dir + "/one-plated.png");
    play.Shot(1360, dir + "/plated.png");
    play.Shot(1390, dir + "/kept.png");
    play.Shot(1412, dir + "/soup-ordered.png");
    play.Shot(1428, dir + "/soup-carried.png");
    play.Shot(1475, dir + "/first-served.png");
    play.Shot(1560, dir + "/served.png");
    play.Shot(1640, dir + "/gyoza-plated.png");
    play.Shot(1750, dir + "/gyoza-ordered.png");
    play.Shot(1775, dir + "/gyoza-carried.png");
    play.Shot(1925, dir + "/gyoza-paid.png");
    play.Shot(2060, dir + "/gyoza-collected.png");
    play.Shot(1730, dir + "/collected.png");
    play.Shot(2200, dir + "/won.png");
    // Levels two and three are played by finger alone.
    const long frames = mouse ? 2210 : LeaveForTheMap(play, PlayRiceBarLaterLevels(play, 2200, dir), dir);
    const std::string script = mouse ? WithMouseFrom(play.Text(), kRiceBarKitchen) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // Each gyoza left to burn counts for the task of burned dishes: the
    // first completes it.
    ExpectTaskStates(dir, kRiceBar, {{3, true, mouse ? 1.0f : 3.0f}});
    // Both guests: their orders whole inside the bubbles; then the third's.
    ExpectWholeOrdersInBubbles(dir + "/one-plated.png", 2);
    ExpectWholeOrdersInBubbles(dir + "/gyoza-ordered.png", 1);

    // Dragged, the map shows the rice bar with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kRiceBarRoof, kRiceBarDoor, kRiceBarPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with an empty window, empty wells and no plates.
    ExpectSpots(dir + "/kitchen.png", {{kRiceBarRiceIn.x, kRiceBarRiceIn.y, kRiceBarWindow},
                                       {kRiceBarWells[0].x, kRiceBarWells[0].y, kRiceBarWellDark},
                                       {kRiceBarPlates[0].x, kRiceBarPlates[0].y, kRiceBarCounter}});
    // Rice and shrimp tapped in show in the window.
    ExpectSpots(dir + "/tapped.png", {{kRiceBarRiceIn.x, kRiceBarRiceIn.y, kRiceBarRiceWhite},
                                      {kRiceBarShrimpIn.x, kRiceBarShrimpIn.y, kRiceBarShrimpPink}});
    // The card starts the batch: the window empties while the wells cook.
    ExpectSpots(dir + "/cooking.png", {{kRiceBarRiceIn.x, kRiceBarRiceIn.y, kRiceBarWindow},
                                       {kRiceBarShrimpIn.x, kRiceBarShrimpIn.y, kRiceBarWindow},
                                       {kRiceBarWells[0].x, kRiceBarWells[0].y, kRiceBarWellDark}});
    // The pot ladled out its soup by itself; the urn pours into a cup
    // under its tap.
    ExpectSpots(dir + "/cooking.png", {{kRiceBarSoupBowl.x, kRiceBarSoupBowl.y, kRiceBarLacquer},
                                       {kRiceBarSoup.x, kRiceBarSoup.y, kRiceBarBroth},
                                       {kRiceBarStream.x, kRiceBarStream.y, kRiceBarTeaGreen},
                                       {kRiceBarCupInside.x, kRiceBarCupInside.y, kRiceBarEmptyCup}});
    // Poured, the cup is full and the stream has stopped; the first guest
    // orders the tea beside the bowl.
    ExpectSpots(dir + "/tea.png", {{kRiceBarCupInside.x, kRiceBarCupInside.y, kRiceBarTeaGreen},
                                   {kRiceBarTeaOrdered.x, kRiceBarTeaOrdered.y, kRiceBarTeaGreen}});
    // Taken, the cup leaves the tap; given, the tea leaves the bubble.
    ExpectSpots(dir + "/tea-carried.png", {{kRiceBarCupInside.x, kRiceBarCupInside.y, kRiceBarTile},
                                           {kRiceBarBelowTap.x, kRiceBarBelowTap.y, kRiceBarCounterTop}});
    ExpectSpots(dir + "/tea-served.png", {{kRiceBarTeaOrdered.x, kRiceBarTeaOrdered.y, SRgba{255, 255, 255, 255}}});
    // The second guest orders the soup; taken from beside the pot, it
    // leaves its place there.
    ExpectSpots(dir + "/soup-ordered.png", {{kRiceBarSoupOrdered.x, kRiceBarSoupOrdered.y, kRiceBarLacquer}});
    ExpectSpots(dir + "/soup-carried.png", {{kRiceBarSoupBowl.x, kRiceBarSoupBowl.y, kRiceBarTile}});
    // The stock's two taps laid both plates.
    ExpectSpots(dir + "/laid.png", {{kRiceBarPlates[0].x, kRiceBarPlates[0].y, kRiceBarPlate},
                                      {kRiceBarPlates[1].x, kRiceBarPlates[1].y, kRiceBarPlate}});
    // A tap on the grill laid a raw squid on its first place, which grills.
    ExpectSpots(dir + "/squid.png", {{kRiceBarGrillPlace.x, kRiceBarGrillPlace.y, kRiceBarSquidRaw}});
    ExpectSpots(dir + "/grilled.png", {{kRiceBarGrillPlace.x, kRiceBarGrillPlace.y, kRiceBarSquidGrilled}});
    // Both wells turned cooked together.
    ExpectSpots(dir + "/cooked.png", {{kRiceBarWells[0].x, kRiceBarWells[0].y, kRiceBarRiceWhite},
                                      {kRiceBarWells[1].x, kRiceBarWells[1].y, kRiceBarRiceWhite}});
    // The first pick-up takes the first well's portion onto the first
    // plate, the second the other well's.
    ExpectSpots(dir + "/one-plated.png", {{kRiceBarBowlShrimp[0].x, kRiceBarBowlShrimp[0].y, kRiceBarShrimpPink},
                                          {kRiceBarBowlRice[0].x, kRiceBarBowlRice[0].y, kRiceBarRiceWhite},
                                          {kRiceBarBowlRice[1].x, kRiceBarBowlRice[1].y, kRiceBarPlate},
                                          {kRiceBarWells[0].x, kRiceBarWells[0].y, kRiceBarWellDark},
                                          {kRiceBarWells[1].x, kRiceBarWells[1].y, kRiceBarRiceWhite}});
    ExpectSpots(dir + "/plated.png", {{kRiceBarBowlShrimp[0].x, kRiceBarBowlShrimp[0].y, kRiceBarShrimpPink},
                                      {kRiceBarBowlShrimp[1].x, kRiceBarBowlShrimp[1].y, kRiceBarShrimpPink},
                                      {kRiceBarBowlRice[1].x, kRiceBarBowlRice[1].y, kRiceBarRiceWhite},
                                      {kRiceBarWells[0].x, kRiceBarWells[0].y, kRiceBarWellDark},
                                      {kRiceBarWells[1].x, kRiceBarWells[1].y, kRiceBarWellDark}});
    // The first bowl stands in the case, its plate free again.
    ExpectSpots(dir + "/kept.png", {{kRiceBarCaseShrimp.x, kRiceBarCaseShrimp.y, kRiceBarShrimpPink},
                                    {kRiceBarCaseRice.x, kRiceBarCaseRice.y, kRiceBarRiceWhite},
                                    {kRiceBarPlates[0].x, kRiceBarPlates[0].y, kRiceBarCounter}});
    // Carried on from the case, the first bowl leaves coins on its table and
    // the case empty; the second bowl waits.
    ExpectSpots(dir + "/first-served.png", {{kRiceBarSoupOrdered.x, kRiceBarSoupOrdered.y, SRgba{255, 255, 255, 255}},
                                            {kRiceBarCaseRice.x, kRiceBarCaseRice.y, kRiceBarCaseGlass},
                                            {kRiceBarBowlShrimp[1].x, kRiceBarBowlShrimp[1].y, kRiceBarShrimpPink},
                                            {kRiceBarTables[0].x, kRiceBarTables[0].y, kRiceBarShine}});
    ExpectSpots(dir + "/served.png", {{kRiceBarPlates[1].x, kRiceBarPlates[1].y, kRiceBarCounter},
                                      {kRiceBarTables[0].x, kRiceBarTables[0].y, kRiceBarShine},
                                      {kRiceBarTables[1].x, kRiceBarTables[1].y, kRiceBarShine}});
    // Tapped or clicked, the coins have left both tables; then the level is won.
    ExpectSpots(dir + "/collected.png", {{kRiceBarTables[0].x, kRiceBarTables[0].y, kRiceBarBench},
                                         {kRiceBarTables[1].x, kRiceBarTables[1].y, kRiceBarBench}});
    // The cooker's pans stand empty until a tap lays raw gyoza in the
    // first, its Spine picture in the skin "Raw", then "Cooked" once fried
    // and "Burned" when left there; the second pan's, laid later, go onto
    // the first plate, which the third guest orders, is given and pays
    // for.
    ExpectSpots(dir + "/kitchen.png", {{kRiceBarGyoza[0].x, kRiceBarGyoza[0].y, kRiceBarGrout},
                                       {kRiceBarGyoza[1].x, kRiceBarGyoza[1].y, kRiceBarGrout}});
    ExpectSpots(dir + "/gyoza-raw.png", {{kRiceBarGyoza[0].x, kRiceBarGyoza[0].y, kRiceBarGyozaRaw},
                                         {kRiceBarPanFloor.x, kRiceBarPanFloor.y, kRiceBarPan},
                                         {kRiceBarGyoza[1].x, kRiceBarGyoza[1].y, kRiceBarGrout}});
    ExpectSpots(dir + "/gyoza-fried.png", {{kRiceBarGyoza[0].x, kRiceBarGyoza[0].y, kRiceBarGyozaFried}});
    ExpectSpots(dir + "/first-served.png", {{kRiceBarGyoza[0].x, kRiceBarGyoza[0].y, kRiceBarGyozaBurned},
                                            {kRiceBarGyoza[1].x, kRiceBarGyoza[1].y, kRiceBarGyozaRaw}});
    ExpectSpots(dir + "/gyoza-plated.png", {{kRiceBarGyoza[0].x, kRiceBarGyoza[0].y, kRiceBarGyozaBurned},
                                            {kRiceBarGyoza[1].x, kRiceBarGyoza[1].y, kRiceBarGrout},
                                            {kRiceBarPlatedGyoza.x, kRiceBarPlatedGyoza.y, kRiceBarGyozaFried}});
    ExpectSpots(dir + "/gyoza-ordered.png", {{kRiceBarGyozaOrdered.x, kRiceBarGyozaOrdered.y, kRiceBarGyozaFried}});
    ExpectSpots(dir + "/gyoza-carried.png", {{kRiceBarPlates[0].x, kRiceBarPlates[0].y, kRiceBarCounter},
                                             {kRiceBarGyozaOrdered.x, kRiceBarGyozaOrdered.y, SRgba{255, 255, 255, 255}}});
    ExpectSpots(dir + "/gyoza-paid.png", {{kRiceBarTables[0].x, kRiceBarTables[0].y, kRiceBarShine}});
    ExpectSpots(dir + "/gyoza-collected.png", {{kRiceBarTables[0].x, kRiceBarTables[0].y, kRiceBarBench}});
    ExpectSpots(dir + "/won.png", {{640, 150, kRiceBarResult}, {500, 150, kRiceBarResult}});
    if (mouse)
      continue;
    // Levels two and three start with their own numbers and goals; the first
    // two guests' orders whole in their bubbles in each; each won, level
    // three's result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 2);
    ExpectLaterLevelsWon(dir, kRiceBar);
    ExpectLeftForTheMap(dir, kRiceBar);
  }
}

} // namespace
