/*
 * Checks how the save records travel to the wallet server in named regions and come back from it.
 * Tests that pump run the exchange over the loopback server, with the answers queued before the
 * manager starts; the others call the cloud helper directly or send it dialog events. Server
 * copies are cut from a changed copy of the local record, so one set of byte offsets serves both
 * sides. Set-up order matters: restaurants, stored tokens and flags have to be in place before
 * StartAccount builds the manager.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "Src/Currency/ovCloudHelper.h"
#include "Src/Currency/ovMigrateRequest.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovOvenflyLoading.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/WalletAccountSupport.h"
#include "Tools/WalletWireWriter.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly::Currency;

// The ranges of the regions the tests send, as the server stores them. The
// player token and the save id lie in "int_arrays".
const std::vector<Tools::SWalletSaveRange> kCloudMiscRanges = {{0, 28}, {256988, 9324}, {275312, 264}};
// Covers bytes 271312 to 275312. The save id, word 68180, starts at byte 68180 * 4 = 272720 and
// the 400 bytes of the token start at 273712, so a save that changes either one touches this
// region.
const std::vector<Tools::SWalletSaveRange> kCloudIntRanges = {{271312, 4000}};
const std::vector<Tools::SWalletSaveRange> kCloudTutorialRanges = {{0, 16000}};

// Reports whatever kind the test puts in topKind, so a dialog can be staged on top without opening
// one.
class CloudTestDialogs : public FakePart<Ovenfly::NullDialogManager> {
public:
  using FakePart::FakePart;
  void CloseAllDialogs(bool, bool) override { Note("CloseAllDialogs"); }
  int GetTopDialogKind() const override { return topKind; }
  int topKind = 0;
};

// Lets a test tell whether a server copy was taken over: a refused copy must leave no ClearPaused
// line in the log.
class CloudTestTutorials : public FakeTutorials {
public:
  using FakeTutorials::FakeTutorials;
  void ClearPaused() override { Note("ClearPaused"); }
};

// Builds both ends of an exchange: a local account ready to save, and server copies derived from
// the local records. ReadyWithDialogs has to come before Ready, because it throws away the central
// object and with it the restaurants added so far.
class WalletCloudTest : public WalletAccountTest {
protected:
  // Restaurants 1 to 3 and a manager that is never pumped, so nothing is sent.
  CloudHelper& Ready(bool active)
  {
    AddRestaurants(3);
    StoreAccount("player.AAEC");
    // Flag 4 on top of 1 puts the manager in active mode, where a server copy may replace the
    // records; 1 alone leaves it passive.
    SetWalletFlags(active ? 1 | 4 : 1);
    StartAccount();
    return Cloud();
  }
  // The central object again, initialised with a dialog manager and a
  // tutorials manager that note what they are asked.
  void ReadyWithDialogs()
  {
    game->ReleaseManagers();
    game.reset();
    Ovenfly::SGameParts parts = AllParts();
    parts.dialogs = [this](Ovenfly::CGameData&) -> Ovenfly::IDialogManager* {
      return dialogs = new CloudTestDialogs(log, "Dialogs");
    };
    parts.tutorials = [this](Ovenfly::CGameData&) -> Ovenfly::ITutorialsManager* {
      return new CloudTestTutorials(log, "Tutorials");
    };
    // The central object gets no currency manager of its own; the one under test is made later by
    // StartAccount and held by the fixture.
    parts.currency = [](Ovenfly::CGameData&) -> Ovenfly::CCurrencyManager* { return nullptr; };
    Make(true, std::move(parts));
    game->Init();
    // Drops whatever the managers noted during Init, so that the tests count just the calls their
    // own steps cause.
    log.lines.clear();
  }
  // A server copy of the records: the local ones as changed by the test.
  std::string ServerRecord(const std::string& token, int32_t saveId, uint32_t coins) const
  {
    // A copy, so the live record keeps its own values and a test can tell them from the server's.
    Ovenfly::SSaveData copy = *data;
    // The whole field is cleared first because the token is copied without a terminator. The zeros
    // behind it end the text and wipe the tail of a longer token that stood there before.
    std::memset(copy.Byte(273712), 0, 400);
    std::memcpy(copy.Byte(273712), token.data(), token.size());
    *copy.Word(68180) = saveId;
    copy.coins = coins;
    return std::string(reinterpret_cast<const char*>(&copy), sizeof copy);
  }
  std::string Tutorials(uint8_t marker) const
  {
    std::string bytes(reinterpret_cast<const char*>(tutorials.get()), sizeof *tutorials);
    // Byte 100 lies inside the one tutorial range, 0 to 16000, so the marker travels with the
    // chunk and shows afterwards whose record is in place.
    bytes[100] = char(marker);
    return bytes;
  }
  // The chunks of a whole server copy: the game record's regions that the
  // tests change, and the tutorial record with its marker.
  ChunkMap ServerChunks(const std::string& token, int32_t saveId, uint32_t coins, uint8_t marker) const
  {
    const std::string record = ServerRecord(token, saveId, coins);
    // Regions that are not listed, such as the restaurants' own, are absent from the map. A copy
    // with these three is still accepted as whole.
    return {{"misc", Tools::WalletSaveChunk(record, kCloudMiscRanges)},
            {"int_arrays", Tools::WalletSaveChunk(record, kCloudIntRanges)},
            {"tutorials", Tools::WalletSaveChunk(Tutorials(marker), kCloudTutorialRanges)}};
  }
  bool AllChecksumsZero(const CloudHelper& cloud) const
  {
    // Record 0 is the game record and record 1 the tutorial record.
    for (int record = 0; record < 2; ++record)
      for (const auto& [name, region] : cloud.Regions(record))
        if (region.checksum != 0)
          return false;
    return true;
  }

  CloudTestDialogs* dialogs = nullptr; // owned by the game data
};

TEST_F(WalletCloudTest, AfterASaveOnlyTheRegionOfAChangedByteIsSentAndItDecodesToTheRecord)
{
  CloudHelper& cloud = Ready(false);
  struct Case {
    int record;
    size_t offset;
    const char* region;
  };
  // Forty restaurant blocks of 6424 bytes fill bytes 28 to 256988, the gap between the first two
  // misc ranges. So 12 and 257000 both belong to misc, while 28 + 6424 + 40 = 6492 is byte 40 of
  // restaurant 2's block.
  const std::vector<Case> cases = {
      {0, 12, "misc"},           {0, 257000, "misc"},       {0, 275500, "misc"},      {0, 266400, "float_arrays"},
      {0, 270400, "char_arrays"}, {0, 271400, "int_arrays"}, {0, 28 + 6424 + 40, "loc2"}, {1, 5000, "tutorials"},
  };
  for (const Case& c : cases) {
    // Takes the records as they stand for the saved state. Without this the next call would also
    // return regions that differ for other reasons, and the count of one below would not hold.
    cloud.GetDelegate()->OnSessionCleared();
    EXPECT_TRUE(cloud.BuildChangedChunks().empty()) << c.region;
    uint8_t* bytes = c.record == 0 ? data->Byte(0) : reinterpret_cast<uint8_t*>(tutorials.get());
    // A nonzero mask changes the byte whatever its value, and the same XOR at the end of the loop
    // puts it back for the next case.
    bytes[c.offset] ^= 0x5A;
    const ChunkMap chunks = cloud.BuildChangedChunks();
    ASSERT_EQ(chunks.size(), 1u) << c.region;
    ASSERT_EQ(chunks.begin()->first, c.region);

    // Each range is one zlib stream of the record's bytes, cut at its end.
    const std::string& chunk = chunks.begin()->second;
    // The streams of a region lie back to back without lengths between them, so the start of the
    // next one is known only from what inflating the last one consumed.
    size_t position = 0;
    const size_t recordSize = c.record == 0 ? Ovenfly::kSaveDataSize : Ovenfly::kTutorialsSaveDataSize;
    for (const SSaveRegion::SRange& range : cloud.Regions(c.record).at(c.region).ranges) {
      std::vector<uint8_t> out(size_t(range.length));
      size_t consumed = 0;
      const int length = InflateRange(out.data(), out.size(), reinterpret_cast<const uint8_t*>(chunk.data()) + position,
                                      chunk.size() - position, consumed);
      // A range may reach past the end of the record; just the bytes up to that end are expected
      // in the stream.
      const size_t expected = std::min(size_t(range.length), recordSize - size_t(range.offset));
      ASSERT_EQ(length, int(expected)) << c.region;
      EXPECT_EQ(std::memcmp(out.data(), bytes + range.offset, expected), 0) << c.region;
      position += consumed;
    }
    // Anything left over would mean that the chunk holds more than its ranges account for.
    EXPECT_EQ(position, chunk.size()) << c.region;
    bytes[c.offset] ^= 0x5A;
  }
}

// Restaurant numbers need not run from 1 to the count: restaurants 36 and 40
// of four are saved to the cloud under their own numbers and migrated.
TEST_F(WalletCloudTest, RestaurantsNumberedAboveTheCountAreSavedAndMigratedUnderTheirNumbers)
{
  // Together with the two below this makes four restaurants, numbered 1, 2, 36 and 40. A region
  // list counted from 1 to 4 would wrongly contain loc3.
  AddRestaurants(2);
  for (int number : {36, 40}) {
    Ovenfly::SLocation location;
    location.Nr = number;
    game->AddSLocation(location);
  }
  StoreAccount("player.AAEC");
  SetWalletFlags(1);
  StartAccount();
  CloudHelper& cloud = Cloud();
  for (const char* name : {"loc1", "loc2", "loc36", "loc40"})
    EXPECT_EQ(cloud.Regions(0).count(name), 1u) << name;
  EXPECT_EQ(cloud.Regions(0).count("loc3"), 0u);

  constexpr size_t kBlockBytes = 6424;
  for (const auto& [number, name] : {std::pair{36, "loc36"}, std::pair{40, "loc40"}}) {
    // The byte flipped for restaurant 36 stays flipped, so a new baseline is needed before
    // restaurant 40 or two regions would count as changed.
    cloud.GetDelegate()->OnSessionCleared();
    // Blocks are placed by number, not by position in the list: restaurant 36 starts at 28 + 35 *
    // 6424 = 224868.
    data->Byte(0)[28 + size_t(number - 1) * kBlockBytes + 40] ^= 0x5A;
    const ChunkMap chunks = cloud.BuildChangedChunks();
    ASSERT_EQ(chunks.size(), 1u) << name;
    EXPECT_EQ(chunks.begin()->first, name);
  }

  // Restaurant 36's cupcakes reach the migration record.
  data->Location(36)->cupcakes = 7;
  const std::unique_ptr<SMigrationSource> source = SMigrationSource::Take();
  std::vector<int> numbers;
  for (const SMigrationSource::SRestaurant& restaurant : source->restaurants)
    numbers.push_back(restaurant.number);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 36, 40}));
  const SMigrationRecord record = BuildMigrationRecord(*source);
  // Stops here if the key is missing, since at() on the next line would throw.
  ASSERT_EQ(record.numbers.count("D:36:C"), 1u);
  EXPECT_EQ(record.numbers.at("D:36:C"), 7);
}

// Restaurant 36 of three over the loopback wallet server: a save sends its
// region under its number, and the copy the server gives back at the next
// login brings its block back.
TEST_F(WalletCloudTest, Restaurant36IsSavedToTheServerUnderItsNumberAndComesBackFromIt)
{
  AddRestaurants(2);
  Ovenfly::SLocation high;
  high.Nr = 36;
  game->AddSLocation(high);
  LoggedIn(1 | 4);
  // Makes the present records the baseline, so the save that follows carries just what changes
  // from here on.
  Cloud().GetDelegate()->OnSessionCleared();
  data->Location(36)->cupcakes = 7;
  manager->SaveIfDue();
  ASSERT_TRUE(Pump([this] { return listener.sessionsCleared > 0; }));
  // The save id lies in "int_arrays".
  EXPECT_TRUE(Logged("\tChunks [int_arrays loc36]\n")) << LogText();
  const std::vector<SServedMessage> served = server.Messages();
  ASSERT_FALSE(served.empty());
  EXPECT_NE(served.back().bytes.find("loc36"), std::string::npos) << "the save carries the region by its name";

  // The server's copy, newer, with other cupcakes in restaurant 36.
  std::vector<Tools::SWalletSaveRange> ranges;
  // The region's own ranges are reused to cut the server's chunk, which keeps the two sides in
  // step.
  for (const SSaveRegion::SRange& range : Cloud().Regions(0).at("loc36").ranges)
    ranges.push_back({size_t(range.offset), size_t(range.length)});
  // Five above the local id, so the server's copy counts as the newer one.
  const int32_t serverId = manager->GetSaveId() + 5;
  // Nine cupcakes stand in the live record just long enough for ServerRecord to copy them. With 7
  // put back, the 9 checked at the end can only have come from the server.
  data->Location(36)->cupcakes = 9;
  const std::string record = ServerRecord("player.AAEC", serverId, 777);
  data->Location(36)->cupcakes = 7;
  // The listener is detached while the manager still exists; StartAccount then attaches it to the
  // new one, as if the game had been started again.
  manager->RemoveDelegate(&listener);
  manager.reset();
  // Filed under its kind, so no other request can take this answer first. It holds references to
  // the locals above, which therefore have to live until the login has been answered.
  Script("login", [&](Tools::SWalletResponse& answer) {
    answer.sessionToken = Tools::SWalletToken{"session", "AB"};
    answer.saves = std::vector<Tools::SWalletSave>{
        {"misc", Tools::WalletSaveChunk(record, kCloudMiscRanges), 0},
        {"int_arrays", Tools::WalletSaveChunk(record, kCloudIntRanges), 0},
        {"loc36", Tools::WalletSaveChunk(record, ranges), 0},
        {"tutorials", Tools::WalletSaveChunk(Tutorials(9), kCloudTutorialRanges), 0}};
  });
  StartAccount();
  ASSERT_TRUE(Pump([this] { return data->coins == 777u; }));
  EXPECT_EQ(data->Location(36)->cupcakes, 9);
  EXPECT_EQ(GetLocalSaveId(), serverId);
}

// A GET answer over the loopback server reconciles restaurant 36 by its
// number: its unlocked levels and cupcakes follow the server, and values of
// a number no restaurant has change nothing.
TEST_F(WalletCloudTest, AServerStateAnswerReconcilesRestaurant36)
{
  AddRestaurants(2);
  Ovenfly::SLocation high;
  high.Nr = 36;
  game->AddSLocation(high);
  int32_t* words = reinterpret_cast<int32_t*>(data->Location(36));
  // Marks slots 1 to 39 of restaurant 36 with -1, the value the answer is expected to clear for
  // the unlocked ones. Slot 0 is left alone.
  for (int slot = 1; slot < 40; ++slot)
    words[124 + slot] = -1;
  // Restaurant 35 does not exist, yet its block does. The snapshot shows later that the D:35
  // values in the answer wrote nothing there.
  const std::string untouched(reinterpret_cast<const char*>(data->Location(35)), sizeof(Ovenfly::SLocationSave));
  StoreAccount("player.AAEC");
  SetWalletFlags(1);
  Script("login", Session("session"));
  Script("get", [](Tools::SWalletResponse& answer) {
    answer.fields = std::map<std::string, uint64_t>{
        {"D:1:L", 1}, {"D:2:L", 1}, {"D:36:L", 1}, {"D:36:V", 4}, {"D:36:C", 6}, {"D:35:C", 5}, {"D:35:V", 9}};
  });
  StartAccount();
  ASSERT_TRUE(Settle([this] { return Sent("get") > 0 && data->Location(36)->cupcakes == 6; },
                     {Ovenfly::Currency::kRequestGet, Ovenfly::Currency::kRequestLogin}))
      << LogText();
  // The value 4 under D:36:V opens the slots below 4, so 1, 2 and 3 become 0 and 4 to 39 keep
  // their -1.
  for (int slot = 1; slot < 40; ++slot)
    EXPECT_EQ(words[124 + slot], slot < 4 ? 0 : -1) << slot;
  EXPECT_TRUE(Logged("Loc 36 unlocking levels [1 2 3 ]")) << LogText();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->Location(35)), sizeof(Ovenfly::SLocationSave)), untouched);
}

TEST_F(WalletCloudTest, AnEmptyServerMapZeroesEveryChecksumAndAppliesNothing)
{
  // Active mode is chosen because a copy could replace the records there, so the unchanged bytes
  // say something.
  CloudHelper& cloud = Ready(true);
  const std::string before = RecordBytes();
  EXPECT_FALSE(cloud.ApplyCloudSave({}, true));
  EXPECT_TRUE(AllChecksumsZero(cloud));
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_EQ(cloud.BuildChangedChunks().size(), cloud.ListRegionNames().size()) << "every region is sent again";
}

TEST_F(WalletCloudTest, InPassiveModeANewerServerSaveOnlyRaisesTheLocalSaveId)
{
  CloudHelper& cloud = Ready(false);
  *data->Word(68180) = 3;
  // The server copy below carries 500 coins and marker 7. That neither arrives, while the id goes
  // from 3 to 9, shows that the id alone was taken.
  data->coins = 10;
  EXPECT_FALSE(cloud.ApplyCloudSave(ServerChunks("player.AAEC", 9, 500, 7), false));
  EXPECT_EQ(GetLocalSaveId(), 9);
  EXPECT_EQ(data->coins, 10u);
  EXPECT_NE(reinterpret_cast<const uint8_t*>(tutorials.get())[100], 7);
  EXPECT_TRUE(Logged("Server save id 9; local save id 3")) << LogText();
}

TEST_F(WalletCloudTest, InActiveModeACopyUnderAnotherTokenReplacesTheRecordsAndGoesToTheMap)
{
  ReadyWithDialogs();
  CloudHelper& cloud = Ready(true);
  // Gives the local player a session that the takeover by other.AAEC has to end.
  manager->SetSession("session.AB");
  game->m_iCurrentAppStateKind = Ovenfly::RestaurantSelection;
  EventRecorder screens;
  dispatcher.AddHandler(&screens, int(Ovenfly::EUserEventType::ShowAppState));
  EXPECT_TRUE(cloud.ApplyCloudSave(ServerChunks("other.AAEC", 1, 777, 7), false));
  // The recorder is a local, so it has to leave the dispatcher before the test returns.
  dispatcher.RemoveHandler(&screens);
  EXPECT_EQ(data->coins, 777u);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(tutorials.get())[100], 7);
  EXPECT_EQ(manager->ReadStoredToken(), "other.AAEC");
  EXPECT_EQ(Lines("Dialogs.CloseAllDialogs").size(), 1u);
  EXPECT_EQ(Lines("Tutorials.ClearPaused").size(), 1u);
  EXPECT_EQ(screens.Count(int(Ovenfly::EUserEventType::ShowAppState)), 1);
  EXPECT_TRUE(manager->GetSessionToken().empty()) << "another player's session ends";
  EXPECT_TRUE(manager->IsOffersRefreshDue());
}

// The game record is replaced only once the tutorial chunk decoded too.
TEST_F(WalletCloudTest, ABadTutorialChunkLeavesBothRecordsAsTheyWere)
{
  ReadyWithDialogs();
  CloudHelper& cloud = Ready(true);
  const std::string record = RecordBytes();
  const std::string tutorialBytes(reinterpret_cast<const char*>(tutorials.get()), sizeof *tutorials);
  ChunkMap chunks = ServerChunks("other.AAEC", 1, 777, 7);
  // The misc and int_arrays chunks stay good, so a helper that wrote each record as soon as it
  // decoded would be caught with 777 coins in place.
  chunks["tutorials"] = "not a zlib stream";
  EXPECT_FALSE(cloud.ApplyCloudSave(chunks, true));
  EXPECT_EQ(RecordBytes(), record);
  EXPECT_EQ(std::memcmp(tutorials.get(), tutorialBytes.data(), tutorialBytes.size()), 0);
  EXPECT_TRUE(AllChecksumsZero(cloud));
  EXPECT_TRUE(Lines("Tutorials.ClearPaused").empty());
  EXPECT_TRUE(Lines("Dialogs.CloseAllDialogs").empty());
}

TEST_F(WalletCloudTest, TheLastMiscRangeDecodesFrom257To264Bytes)
{
  CloudHelper& cloud = Ready(true);
  // The server's record may run past the local one's end.
  const std::string record = ServerRecord("player.AAEC", 1, 5) + std::string(8, '\0');
  // One length on either side of each limit: 256 and 265 are refused, 257 and 264 are the shortest
  // and longest taken. The eight zero bytes above give the longer cuts something to read.
  const std::vector<std::pair<size_t, bool>> cases = {{256, false}, {257, true}, {264, true}, {265, false}};
  for (const auto& [length, accepted] : cases) {
    ChunkMap chunks = ServerChunks("player.AAEC", 1, 5, 1);
    chunks["misc"] = Tools::WalletSaveChunk(record, {{0, 28}, {256988, 9324}, {275312, length}});
    EXPECT_EQ(cloud.ApplyCloudSave(chunks, true), accepted) << length;
  }
}

// A login answer carries the server's copy; a newer one wins in active mode
// and the listeners wait for the reloaded state.
TEST_F(WalletCloudTest, ALoginAnswerWithANewerCopyReplacesTheRecords)
{
  AddRestaurants(3);
  StoreAccount("player.AAEC");
  SetWalletFlags(1 | 4);
  const std::string record = ServerRecord("player.AAEC", 5, 777);
  const std::string tutorialBytes = Tutorials(9);
  // Goes to the first request the server meets, which has to be the login.
  Script([&](Tools::SWalletResponse& answer) {
    answer.sessionToken = Tools::SWalletToken{"session", "AB"};
    answer.saves = std::vector<Tools::SWalletSave>{
        {"misc", Tools::WalletSaveChunk(record, kCloudMiscRanges), 0},
        {"int_arrays", Tools::WalletSaveChunk(record, kCloudIntRanges), 0},
        {"tutorials", Tools::WalletSaveChunk(tutorialBytes, kCloudTutorialRanges), 0}};
  });
  StartAccount();
  ASSERT_TRUE(Pump([this] { return data->coins == 777u; }));
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(tutorials.get())[100], 9);
  EXPECT_EQ(GetLocalSaveId(), 5);
  EXPECT_TRUE(Logged("Server save id 5; local save id ")) << LogText();
  EXPECT_EQ(listener.loginsSucceeded, 0) << "a replaced save tells no login";
  EXPECT_TRUE(manager->IsOffersRefreshDue());
}

// A token left by an earlier conflict: the next save goes out under it, and
// its answer turns the game into that player and forgets the token.
TEST_F(WalletCloudTest, ABackupTokenSavesUnderItThenLogsInAsItsPlayer)
{
  AddRestaurants(3);
  // Stored before LoggedIn builds the manager, so the helper finds the token when it starts.
  Ovenfly::SetStoredValue(CloudHelper::kBackupTokenSetting, "other.AAEC");
  // LoggedIn scripts just the first answer. The save under the backup token and the login after it
  // take this one, and each needs a session in it.
  Fallback(Session("next"));
  LoggedIn(1 | 4);
  // Both parts are needed: the player changes first, and the session shows that the login under
  // the new token was answered too.
  ASSERT_TRUE(Pump([this] { return manager->GetPlayerToken() == "other.AAEC" && !manager->GetSessionToken().empty(); }));
  EXPECT_GE(Sent("save"), 1);
  EXPECT_EQ(Sent("login"), 2);
  EXPECT_EQ(manager->ReadStoredToken(), "other.AAEC");
  EXPECT_EQ(Ovenfly::GetStoredValue(CloudHelper::kBackupTokenSetting), "");
  EXPECT_EQ(Cloud().GetBackupToken(), "");
  EXPECT_FALSE(Cloud().IsResuming()) << "the second login ends the resume";
  EXPECT_STREQ(reinterpret_cast<const char*>(data->Byte(270312)), "device-7");
  for (const char* line : {"found a cached backup key", "try to save other player's token",
                           "modified player token in cloud save", "try to login back to original player"})
    EXPECT_TRUE(Logged(line)) << line;
}

// One row sets the scene with a stored conflict token, the dialog on top and a blocked loading
// screen; hidden is the outcome expected while that dialog is open.
struct CloudLoadingCase {
  const char* name;
  bool backupToken;
  int topDialog;
  bool locked;
  bool hidden;
};

class WalletCloudLoading : public WalletCloudTest, public ::testing::WithParamInterface<CloudLoadingCase> {};

// While a conflict is resolved, a wallet dialog on top hides the loading
// screen and closing it brings the screen back.
TEST_P(WalletCloudLoading, AWalletDialogTakesTheLoadingScreensPlace)
{
  const CloudLoadingCase& c = GetParam();
  ReadyWithDialogs();
  // Has to come before Ready, whose manager looks for the token that marks an unresolved conflict.
  if (c.backupToken)
    Ovenfly::SetStoredValue(CloudHelper::kBackupTokenSetting, "other.AAEC");
  Ready(true);
  Ovenfly::COvenflyLoading loading(game.get());
  game->SetLoadingScreen(&loading);
  loading.Show(true);
  loading.m_bLoadingBlocked = c.locked;

  Ovenfly::CDialogArg dialog;
  dialog.m_iDialogId = c.topDialog;
  dialogs->topKind = c.topDialog;
  dispatcher.Send(int(Ovenfly::EUserEventType::DialogLoaded), &dialog);
  EXPECT_EQ(loading.IsShown(), !c.hidden) << c.name;
  // The dialog is no longer on top by the time its closing is announced.
  dialogs->topKind = 0;
  dispatcher.Send(int(Ovenfly::EUserEventType::DialogClosed), &dialog);
  EXPECT_TRUE(loading.IsShown()) << c.name;
  // The loading screen is a local and dies before the game data, which must not keep a pointer to
  // it.
  game->SetLoadingScreen(nullptr);
}

// The first row is the one that hides the screen. Each of the others differs from it in a single
// condition, which shows that all three are needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletCloudLoading,
    ::testing::Values(CloudLoadingCase{"wallet dialog", true, Ovenfly::EDialogID::SessionInProgress, false, true},
                      CloudLoadingCase{"no conflict", false, Ovenfly::EDialogID::SessionInProgress, false, false},
                      CloudLoadingCase{"other dialog", true, Ovenfly::EDialogID::Achievements, false, false},
                      CloudLoadingCase{"locked screen", true, Ovenfly::EDialogID::SessionInProgress, true, false}));

} // namespace
