/*
 * Drives the save module over real slot files: a test registers records, asks for saves and loads,
 * and calls Update until the module is idle, while the engine's threads do the disk work and
 * report through callbacks. Two clocks replace real time: one stamps the writes, the other moves
 * the retry interval and stands still unless a test advances it. Messages and SaveReports gather
 * what the player and the listener are told; they are static and outlive a test, so SaveModuleTest
 * clears both in SetUp. The last tests use the module inside the whole application.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Saves/ulDataIniter.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Framework/Core/Sound/ulAudioTicker.h"
#include "Framework/Core/Sound/ulSoundModule.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/MessageBox.h"
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/AppTestSupport.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZTimer.h"

namespace {

namespace fs = std::filesystem;
using Ulmara::CSaveModule;
using Ulmara::SSaveRecord;

// A record is saved as a block of raw bytes, so this holds plain values only: 4 + 4 + 8 = 16
// bytes, with no pointers.
struct Progress {
  int32_t level;
  int32_t coins;
  char name[8];
};

struct ProgressIniter : Ulmara::CDataIniter<Progress> {
  // Has run by the time RegisterRecord returns: the first test reads 100 coins right after
  // registering.
  int Init() override
  {
    Data() = Progress{1, 100, "chef"};
    return 0;
  }
};

// Messages as the player would see them: text and button label.
struct Messages {
  static inline std::mutex mutex;
  static inline std::vector<std::pair<std::string, std::string>> shown;
  static int Present(const char*, const char* text, const char* button, const char*)
  {
    std::lock_guard lock(mutex);
    // A std::string cannot be made from a null pointer, and "(none)" lets a test tell a missing
    // text from an empty one.
    shown.emplace_back(text ? text : "(none)", button ? button : "(none)");
    return 1;
  }
  static size_t Count()
  {
    std::lock_guard lock(mutex);
    return shown.size();
  }
};

// Save reports as the listener receives them on the engine's threads.
struct SaveReports {
  static inline std::mutex mutex;
  static inline std::vector<std::tuple<int, std::string, int>> reports;
  static void Listen(int status, const char* name, int value)
  {
    std::lock_guard lock(mutex);
    // The name is copied into a std::string, so the entry does not depend on the caller's pointer
    // after the call.
    reports.emplace_back(status, name, value);
  }
  // Counts reports of status 1 that match both name and value. A result of 0 for an older value
  // shows that it was never reported as written.
  static int CountWritten(const std::string& name, int value)
  {
    std::lock_guard lock(mutex);
    int count = 0;
    for (const auto& [status, n, v] : reports)
      count += status == 1 && n == name && v == value;
    return count;
  }
};

// Each write a second after the last, so the newest slot is known by its time.
std::atomic<int64_t> g_saveClock{1'700'000'000};
// The first write gets 1'700'000'001. The counter is atomic, so calls from several threads get
// different times, and it is not reset between tests, so time never runs backwards.
int64_t NextSecond() { return ++g_saveClock; }

// The frame time the module reads, moved on by the tests only.
float g_saveFrameClock = 0.0f;
float SaveFrameClock() { return g_saveFrameClock; }
void AdvanceSaveFrameTime(float seconds)
{
  // Moving the variable alone is not enough; UpdateFrameTime takes the new time over as the
  // current frame's.
  g_saveFrameClock += seconds;
  Zarn::UpdateFrameTime();
}

// Waits at least 1 ms before each Update, so it gives up after 10000 rounds, ten seconds or more.
// If the module is idle on entry, Update is not called at all; a retry that is due must therefore
// be started by an Update of the test's own.
void RunUntilIdle(CSaveModule& module)
{
  for (int step = 0; step < 10000 && !module.IsIdle(); ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    module.Update();
  }
  ASSERT_TRUE(module.IsIdle());
}

// A save module over real slot files in a fresh data folder, with the system
// dictionary that holds its messages.
class SaveModuleTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    // The clock is set back before it is installed and read, so that each test starts at frame
    // time 0.
    g_saveFrameClock = 0.0f;
    Zarn::SetCustomTimeFunction(SaveFrameClock);
    Zarn::UpdateFrameTime();
    dir = MakeTestDir(std::string("SaveModule_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Platform::System::SetDataFolder(dir + "/data");
    CZarnSave::SetTimeFunction(NextSecond);
    Messages::shown.clear();
    SaveReports::reports.clear();
    Platform::System::SetMessageBoxPresenter(Messages::Present);

    // The first file lists the phrase IDs and names the file for each language; the second holds
    // the English texts. The texts differ from each other so that a test can tell which phrase was
    // shown.
    WriteText(dir + "/Dict/System.dix", R"(<Dictionary Version="2.0" Format="Dictionary-Tables">
      <Group><Phrase ID="SAVE_FAILEDPATH"/><Phrase ID="SAVE_FAILEDSIZE"/><Phrase ID="LOAD_CORRUPT"/>
        <Phrase ID="OK"/><Phrase ID="RETRY"/></Group>
      <FileTable><File Language="en">System_en.dix</File></FileTable></Dictionary>)");
    WriteText(dir + "/Dict/System_en.dix", R"(<Dictionary Version="2.0" Format="Dictionary-Texts"><Group>
      <Phrase ID="SAVE_FAILEDPATH">The game could not be saved.</Phrase>
      <Phrase ID="SAVE_FAILEDSIZE">The disk is full.</Phrase>
      <Phrase ID="LOAD_CORRUPT">The saved game is damaged.</Phrase>
      <Phrase ID="OK">OK</Phrase><Phrase ID="RETRY">Try again</Phrase></Group></Dictionary>)");
    manager = new Ulmara::CResourceManager();
    Ulmara::CResourceManager::SetInstance(manager);
    dictionaries = std::make_unique<Ulmara::CResourceDictionary::Loader>(nullptr, nullptr);
    Ulmara::CResourceDictionary::Params params;
    // With an explicit folder the path is taken as given and only the extension is added, which
    // leads to System.dix.
    params.explicitDir = true;
    auto* dictionary = static_cast<Ulmara::CResourceDictionary*>(
        dictionaries->Create(CSaveModule::kDictionaryName, (dir + "/Dict/System").c_str(), params));
    // Added under the name the module looks for, then loaded and committed by hand, so no resource
    // list or group is needed.
    manager->AddResource(CSaveModule::kDictionaryName, dictionary);
    dictionary->Load();
    dictionary->Commit();
  }
  void TearDown() override
  {
    // The module ends first, while the manager, the data folder and the clocks it works with are
    // still in place.
    module.reset();
    // The shared pointer is cleared before the delete, so that nothing can reach a deleted manager
    // through it.
    Ulmara::CResourceManager::SetInstance(nullptr);
    delete manager;
    Platform::System::SetMessageBoxPresenter(nullptr);
    Platform::System::SetDataFolder("");
    CZarnSave::SetTimeFunction(nullptr);
    Zarn::ResetEngineStateForTests();
  }

  // A fresh module, as in a new run of the program.
  CSaveModule& NewModule()
  {
    // Ends the old module before the next one is built; make_unique alone would construct the new
    // one while the old still existed. Records belong to one module, so tests register them and
    // fetch their pointers again after this call.
    module.reset();
    module = std::make_unique<CSaveModule>();
    module->Init();
    Ulmara::CSaveCallback::SaveListener* listener =
        new Ulmara::FunctionFunction<void, int, const char*, int>(SaveReports::Listen);
    module->GetCallback()->SetSaveListener(listener);
    // Deleting the listener here relies on SetSaveListener having taken a copy of its own; the
    // reports of later saves still have to arrive.
    delete listener;
    return *module;
  }
  Progress* RegisterProgress(const char* name = "Progress")
  {
    return static_cast<Progress*>(module->RegisterRecord(name, sizeof(Progress), new ProgressIniter()));
  }
  std::string SlotPath(const std::string& name, int slot) const
  {
    // SlotPath("Progress", 1) ends in /data/Saves/Progress1.save; with an empty name the file is
    // just 1.save.
    return dir + "/data/Saves/" + name + std::to_string(slot) + ".save";
  }

  std::string dir;
  Ulmara::CResourceManager* manager = nullptr;
  std::unique_ptr<Ulmara::CResourceDictionary::Loader> dictionaries;
  std::unique_ptr<CSaveModule> module;
  ScopedDiskVolume disk;
};

TEST_F(SaveModuleTest, AFirstRunFindsNoSaveQuietlyAndWritesTheDefaults)
{
  NewModule();
  Progress* progress = RegisterProgress();
  EXPECT_EQ(progress->coins, 100);
  SSaveRecord* record = module->FindRecord("Progress");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->size, int(sizeof(Progress)));

  // Load only starts the work and returns true. That no file exists comes out later, as failed
  // without a message, since a first run is no damage.
  ASSERT_TRUE(module->Load("Progress"));
  EXPECT_EQ(record->state, SSaveRecord::Loading);
  RunUntilIdle(*module);
  EXPECT_TRUE(record->failed);
  EXPECT_FALSE(record->loaded);
  EXPECT_EQ(Messages::Count(), 0u);

  module->Save("Progress", 7);
  EXPECT_EQ(record->state, SSaveRecord::Saving);
  EXPECT_EQ(record->pendingSaves, 1);
  RunUntilIdle(*module);
  EXPECT_EQ(record->pendingSaves, 0);
  EXPECT_TRUE(record->loaded);
  EXPECT_FALSE(record->failed);
  // The first write of a new record goes to slot 1, not slot 0.
  EXPECT_TRUE(fs::exists(SlotPath("Progress", 1)));
  EXPECT_EQ(SaveReports::CountWritten("Progress", 7), 1);
}

TEST_F(SaveModuleTest, RecordsRoundTripThroughTheSlotFiles)
{
  NewModule();
  RegisterProgress();
  module->Save("Progress", 0);
  RunUntilIdle(*module);

  // Each round uses a new module, so the values can only come from the files, not from memory.
  for (int32_t coins : {555, 777, 999}) {
    NewModule();
    Progress* progress = RegisterProgress();
    ASSERT_TRUE(module->Load("Progress"));
    RunUntilIdle(*module);
    SSaveRecord* record = module->FindRecord("Progress");
    EXPECT_TRUE(record->loaded);
    EXPECT_FALSE(record->failed);
    progress->coins = coins;
    module->Save("Progress", 0);
    RunUntilIdle(*module);
  }
  NewModule();
  Progress* progress = RegisterProgress();
  ASSERT_TRUE(module->Load("Progress"));
  RunUntilIdle(*module);
  // Four writes went to two slots, so the load has to choose the newest by its time; an older slot
  // would not give 999.
  EXPECT_EQ(progress->coins, 999);
  EXPECT_EQ(progress->level, 1);
  EXPECT_STREQ(progress->name, "chef");
  // Both slots are in use.
  EXPECT_TRUE(fs::exists(SlotPath("Progress", 0)));
  EXPECT_TRUE(fs::exists(SlotPath("Progress", 1)));
  EXPECT_EQ(Messages::Count(), 0u);
}

TEST_F(SaveModuleTest, TheEmptyNameUsesTheCommonSave)
{
  NewModule();
  // An empty name is valid and leads to files called 0.save and 1.save. The check below wants
  // exactly one of them.
  RegisterProgress("");
  module->Save("", 0);
  RunUntilIdle(*module);
  // The common save's entry lives as long as the process, so its next slot
  // depends on earlier tests.
  EXPECT_NE(fs::exists(SlotPath("", 0)), fs::exists(SlotPath("", 1)));
}

TEST_F(SaveModuleTest, ACorruptSaveShowsOneMessagePerLoadAndKeepsTheDefaults)
{
  fs::create_directories(dir + "/data/Saves");
  // Both slots are filled with bytes that are no save, 'x' in slot 0 and 'y' in slot 1, so there
  // is no good slot to fall back on.
  for (int slot = 0; slot < 2; ++slot)
    WriteText(SlotPath("Progress", slot), std::string(64, char('x' + slot)));
  NewModule();
  Progress* progress = RegisterProgress();
  ASSERT_TRUE(module->Load("Progress"));
  RunUntilIdle(*module);
  SSaveRecord* record = module->FindRecord("Progress");
  EXPECT_TRUE(record->failed);
  EXPECT_FALSE(record->loaded);
  EXPECT_EQ(progress->coins, 100);
  // Two damaged slots still make one message, as the load is reported and not each file.
  ASSERT_EQ(Messages::Count(), 1u);
  EXPECT_EQ(Messages::shown[0], std::make_pair(std::string("The saved game is damaged."), std::string("OK")));

  // A failed record may be loaded again, and a new load gives a new message.
  ASSERT_TRUE(module->Load("Progress"));
  RunUntilIdle(*module);
  EXPECT_EQ(Messages::Count(), 2u);

  // Turns off the message only; the load itself still runs and the count stays at 2.
  module->m_bMessages = false;
  ASSERT_TRUE(module->Load("Progress"));
  RunUntilIdle(*module);
  EXPECT_EQ(Messages::Count(), 2u);
}

TEST_F(SaveModuleTest, WithoutTheSystemDictionaryTheMessageHasNoText)
{
  // Removed before the module is made. The message is still shown, with a null text, and the
  // button falls back to "OK".
  manager->RemoveResource(manager->FindResource(CSaveModule::kDictionaryName));
  fs::create_directories(dir + "/data/Saves");
  // One damaged slot is enough for the message, even though the other file does not exist.
  WriteText(SlotPath("Progress", 0), std::string(40, 'z'));
  NewModule();
  RegisterProgress();
  ASSERT_TRUE(module->Load("Progress"));
  RunUntilIdle(*module);
  ASSERT_EQ(Messages::Count(), 1u);
  EXPECT_EQ(Messages::shown[0], std::make_pair(std::string("(none)"), std::string("OK")));
}

TEST_F(SaveModuleTest, ALoadedBlockOfAnotherSizeIsFatalWithoutAConverter)
{
  NewModule();
  module->RegisterRecord("Shop", 16, nullptr);
  module->Save("Shop", 0);
  RunUntilIdle(*module);

  NewModule();
  // The file holds 16 bytes and the record now wants 8. Nothing happens at Load, as the size is
  // compared only when the result is taken over.
  module->RegisterRecord("Shop", 8, nullptr);
  ASSERT_TRUE(module->Load("Shop"));
  // The error is raised from Update on this thread, some time after the read has ended. The loop
  // has no idle check because only the fatal error is meant to end it early.
  SR_EXPECT_FATAL(
      {
        for (int step = 0; step < 10000; ++step) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          module->Update();
        }
      },
      "Data size mismatch!");
}

TEST_F(SaveModuleTest, AConverterFillsARecordFromABlockOfAnotherSize)
{
  struct Widen : Ulmara::ISaveDataConverter {
    void Convert(void* dst, int dstSize, const void* src, int srcSize) override
    {
      std::memset(dst, 0, size_t(dstSize));
      // Copies min(8, 4) = 4 bytes; the memset before it makes the remaining four zero, so "abcd"
      // becomes "abcd" and four NULs.
      std::memcpy(dst, src, size_t(std::min(dstSize, srcSize)));
      sizes = {dstSize, srcSize};
    }
    std::pair<int, int> sizes;
  };
  NewModule();
  auto* old = static_cast<uint8_t*>(module->RegisterRecord("Shop", 4, nullptr));
  std::memcpy(old, "abcd", 4);
  module->Save("Shop", 0);
  RunUntilIdle(*module);

  NewModule();
  auto* converter = new Widen();
  // Set before Load, so that it is there when the block of the other size arrives. The test reads
  // its sizes afterwards, while the module is still alive.
  module->SetConverter(converter);
  auto* block = static_cast<uint8_t*>(module->RegisterRecord("Shop", 8, nullptr));
  ASSERT_TRUE(module->Load("Shop"));
  RunUntilIdle(*module);
  EXPECT_EQ(converter->sizes, std::make_pair(8, 4));
  EXPECT_EQ(std::memcmp(block, "abcd\0\0\0\0", 8), 0);
  EXPECT_TRUE(module->FindRecord("Shop")->loaded);
}

TEST_F(SaveModuleTest, FailedWritesShowOneMessageAndTheNewestOfEachRecordIsWrittenAgain)
{
  // Directories where the slot files belong: the files cannot be created.
  for (const char* name : {"A", "B"})
    for (int slot = 0; slot < 2; ++slot)
      fs::create_directories(SlotPath(name, slot));
  NewModule();
  for (const char* name : {"A", "B", "C"})
    module->RegisterRecord(name, 32, nullptr);
  // A is asked for twice, with C between the two, so the module has to keep the newest value per
  // record and let C through although A and B fail.
  module->Save("A", 1);
  module->Save("C", 9);
  module->Save("A", 2);
  module->Save("B", 3);
  RunUntilIdle(*module);
  ASSERT_EQ(Messages::Count(), 1u);
  EXPECT_EQ(Messages::shown[0], std::make_pair(std::string("The game could not be saved."), std::string("Try again")));
  // C's folder entries are free, so its write succeeds among the failing ones.
  EXPECT_TRUE(fs::is_regular_file(SlotPath("C", 1)));
  EXPECT_EQ(SaveReports::CountWritten("C", 9), 1);

  // The blocking directories are empty, so fs::remove can delete them and writing becomes
  // possible.
  for (const char* name : {"A", "B"})
    for (int slot = 0; slot < 2; ++slot)
      fs::remove(SlotPath(name, slot));
  // The frame clock has not moved since the failure, so this Update must not start a retry
  // although the way is now free.
  module->Update();
  EXPECT_TRUE(module->IsIdle()) << "tried again before the retry interval";
  // Exactly the interval is enough; no extra time is needed.
  AdvanceSaveFrameTime(CSaveModule::kRetryInterval);
  module->Update(); // every record idle: the retry starts
  EXPECT_FALSE(module->IsIdle());
  RunUntilIdle(*module);
  EXPECT_EQ(SaveReports::CountWritten("A", 2), 1);
  // The value 1 was replaced by 2 before any write succeeded, so only 2 reaches the disk.
  EXPECT_EQ(SaveReports::CountWritten("A", 1), 0);
  EXPECT_EQ(SaveReports::CountWritten("B", 3), 1);
  // Still one report: the retry takes up only records whose write failed.
  EXPECT_EQ(SaveReports::CountWritten("C", 9), 1);
  // The failed tries did not use up a slot: the first good write still lands in slot 1.
  EXPECT_TRUE(fs::is_regular_file(SlotPath("A", 1)));
  EXPECT_TRUE(fs::is_regular_file(SlotPath("B", 1)));
  EXPECT_EQ(Messages::Count(), 1u);
  module->Update();
  EXPECT_TRUE(module->IsIdle()); // nothing left to retry
}

TEST_F(SaveModuleTest, AWriteFailingAgainAndAgainShowsOneMessageUntilAWriteSucceeds)
{
  for (int slot = 0; slot < 2; ++slot)
    fs::create_directories(SlotPath("A", slot));
  NewModule();
  module->RegisterRecord("A", 32, nullptr);
  module->Save("A", 1);
  RunUntilIdle(*module);
  // Each round reaches a new retry, which fails again because the directories are still there. The
  // message count must not grow with the tries.
  for (int retry = 0; retry < 3; ++retry) {
    AdvanceSaveFrameTime(CSaveModule::kRetryInterval);
    module->Update();
    RunUntilIdle(*module);
  }
  EXPECT_EQ(Messages::Count(), 1u);

  for (int slot = 0; slot < 2; ++slot)
    fs::remove(SlotPath("A", slot));
  AdvanceSaveFrameTime(CSaveModule::kRetryInterval);
  module->Update();
  RunUntilIdle(*module);
  EXPECT_EQ(SaveReports::CountWritten("A", 1), 1);
  // A new failure after a good write is told again.
  fs::remove(SlotPath("A", 0));
  // Only slot 0 is blocked: the good write went to slot 1, so the next one goes to slot 0 and
  // fails.
  fs::create_directories(SlotPath("A", 0));
  module->Save("A", 2);
  RunUntilIdle(*module);
  // The success in between ended the silence, so this failure brings the second message.
  EXPECT_EQ(Messages::Count(), 2u);
}

// A folder that cannot be written is not tried again at every request: a
// save asked for meanwhile waits for the retry, which writes the newest value.
TEST_F(SaveModuleTest, ASaveAskedForWhileAFailedWriteWaitsJoinsItsRetry)
{
  for (int slot = 0; slot < 2; ++slot)
    fs::create_directories(SlotPath("A", slot));
  NewModule();
  module->RegisterRecord("A", 32, nullptr);
  SSaveRecord* record = module->FindRecord("A");
  module->Save("A", 1);
  RunUntilIdle(*module);
  EXPECT_TRUE(record->writeFailed);
  // Failed tries are reported too, so an unchanged number of reports means that no write was
  // attempted.
  const size_t attempts = SaveReports::reports.size();
  // 100 frames of 1/200 of the interval add up to half of it, so the retry never falls due inside
  // the loop. The values asked for run from 2 to 101.
  for (int frame = 0; frame < 100; ++frame) {
    module->Save("A", 2 + frame);
    AdvanceSaveFrameTime(CSaveModule::kRetryInterval / 200.0f);
    module->Update();
    // A record waiting for its retry counts as idle; the waiting saves must not make it busy.
    ASSERT_TRUE(module->IsIdle()) << "frame " << frame;
  }
  EXPECT_EQ(SaveReports::reports.size(), attempts) << "the disk was tried before the retry interval";

  for (int slot = 0; slot < 2; ++slot)
    fs::remove(SlotPath("A", slot));
  AdvanceSaveFrameTime(CSaveModule::kRetryInterval);
  module->Update();
  RunUntilIdle(*module);
  // 2 + 99 = 101 is the last value asked for. The values before it are replaced and not written
  // one after the other.
  EXPECT_EQ(SaveReports::CountWritten("A", 101), 1);
  EXPECT_EQ(SaveReports::CountWritten("A", 1), 0);
  EXPECT_FALSE(record->writeFailed);
  EXPECT_EQ(Messages::Count(), 1u);
}

TEST_F(SaveModuleTest, LoadRefusesABusyRecord)
{
  NewModule();
  RegisterProgress();
  module->Save("Progress", 0);
  // The refusal must leave the running save alone, so the state is still Saving.
  EXPECT_FALSE(module->Load("Progress"));
  EXPECT_EQ(module->FindRecord("Progress")->state, SSaveRecord::Saving);
  RunUntilIdle(*module);
  EXPECT_TRUE(module->Load("Progress"));
  // The load just started makes the record busy as well, so a second one is refused until the
  // first has ended.
  EXPECT_FALSE(module->Load("Progress"));
  RunUntilIdle(*module);
}

// Holds the engine's load task inside its first report until released.
struct LoadGate {
  static inline std::atomic<bool> entered{false};
  static inline std::atomic<bool> open{false};
  static void Listen(int status, const char*, const void*, int)
  {
    // Only a report of status 0 is held; later ones pass straight through, or the task could not
    // finish.
    if (status != 0)
      return;
    // Set before the wait, so the test can tell that the task is inside and busy.
    entered = true;
    while (!open)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

// A listener slower than the game thread: by the time the record is idle
// again, it has heard of the write.
TEST_F(SaveModuleTest, TheListenerHasHeardOfAWriteOnceTheRecordIsIdle)
{
  NewModule();
  RegisterProgress();
  // Static, because a lambda without captures can still use it.
  static std::atomic<int> heard;
  // Set by hand, as a static is initialised only once and would keep its count if the test ran
  // again in the same process.
  heard = 0;
  Ulmara::FunctionFunction<void, int, const char*, int> slow([](int status, const char*, int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Counted after the sleep: were the record idle before the listener returned, the test would
    // still read 0.
    heard += status == 1;
  });
  module->GetCallback()->SetSaveListener(&slow);
  module->Save("Progress", 5);
  RunUntilIdle(*module);
  EXPECT_EQ(heard, 1);
}

// In a run of set frames one update waits for what the disk's thread is
// still writing or reading, however slow it is: the frame that follows sees
// the record idle every time.
TEST_F(SaveModuleTest, WhileSavesFinishEachUpdateOneUpdateEndsTheWritesAndLoadsUnderWay)
{
  NewModule();
  RegisterProgress();
  // From here one Update has to wait for the disk work under way, so the test calls it once each
  // time instead of polling with RunUntilIdle.
  module->SetSavesFinishEachUpdate(true);
  Ulmara::FunctionFunction<void, int, const char*, int> slow(
      [](int, const char*, int) { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
  module->GetCallback()->SetSaveListener(&slow);
  SSaveRecord* record = module->FindRecord("Progress");
  // Two saves are asked for before the single Update, and pendingSaves must still be down to 0
  // after it.
  module->Save("Progress", 3);
  module->Save("Progress", 4);
  module->Update();
  EXPECT_EQ(record->state, SSaveRecord::Idle);
  EXPECT_EQ(record->pendingSaves, 0);
  EXPECT_TRUE(module->IsIdle());
  // A load follows the same rule: started here, read and taken over within the next Update.
  ASSERT_TRUE(module->Load("Progress"));
  module->Update();
  EXPECT_TRUE(module->IsIdle());
  EXPECT_TRUE(record->loaded);
}

TEST_F(SaveModuleTest, ALoadTheEngineRefusesLeavesTheRecordIdle)
{
  NewModule();
  RegisterProgress("A");
  RegisterProgress("B");
  // The flags are static, so both are reset before the gate is used.
  LoadGate::entered = false;
  LoadGate::open = false;
  Ulmara::FunctionFunction<void, int, const char*, const void*, int> gate(LoadGate::Listen);
  module->GetCallback()->SetLoadListener(&gate);

  ASSERT_TRUE(module->Load("A"));
  // B may only be tried once A's task is held in the listener; before that the engine might not be
  // busy yet.
  while (!LoadGate::entered)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(module->Load("B"));
  // The engine refused after the module had accepted the request, so the record must not stay in
  // Loading, or it would never be idle again.
  EXPECT_EQ(module->FindRecord("B")->state, SSaveRecord::Idle);
  // Has to be opened before RunUntilIdle, since A's task waits for it without a time limit.
  LoadGate::open = true;
  RunUntilIdle(*module);
  EXPECT_TRUE(module->FindRecord("A")->failed);
  // A has no file and fails; B was refused and never tried, which is not a failed load.
  EXPECT_FALSE(module->FindRecord("B")->failed);
}

TEST_F(SaveModuleTest, ShutdownReturnsOnceTheWritesHaveEnded)
{
  NewModule();
  // 1,048,576 bytes, large enough for a write to take some time.
  const int size = 1 << 20;
  module->RegisterRecord("Big", size, nullptr);
  module->Save("Big", 1);
  module->Save("Big", 2);
  // No Update runs between the saves and this call, so Shutdown itself has to wait for the writes.
  module->Shutdown();
  EXPECT_FALSE(module->IsInitialised());
  // 1,048,576 + 28 = 1,048,604 bytes. A file cut off by an early return would be shorter.
  EXPECT_EQ(fs::file_size(SlotPath("Big", 1)), uintmax_t(28 + size));
  // The engine must not keep a callback into a module that has shut down.
  EXPECT_EQ(CZarnSave::GetCallback(), nullptr);
}

// In the application: the engine's stop waits for the saves and ends the
// audio ticker.
class SaveAppTest : public AppTest {
protected:
  void SetUp() override
  {
    AppTest::SetUp();
    dataDir = MakeTestDir("SaveApp_data");
    // Set after the base fixture is ready but before the tests call Init, so the application's
    // saves go to this folder.
    Platform::System::SetDataFolder(dataDir);
    Messages::shown.clear();
    Platform::System::SetMessageBoxPresenter(Messages::Present);
  }
  void TearDown() override
  {
    // The application ends first, while the message presenter and the data folder are still set.
    AppTest::TearDown();
    Platform::System::SetMessageBoxPresenter(nullptr);
    Platform::System::SetDataFolder("");
  }
  std::string dataDir;
};

TEST_F(SaveAppTest, EngineStopWaitsForTheSavesAndStopsTheAudioTicker)
{
  app->Init();
  ASSERT_NE(Ulmara::g_pSaveModule, nullptr);
  ASSERT_TRUE(Ulmara::g_pSaveModule->IsInitialised());
  const int size = 1 << 20;
  Ulmara::g_pSaveModule->RegisterRecord("Stop", size, nullptr);
  Ulmara::g_pSaveModule->Save("Stop", 0);
  ASSERT_NE(Ulmara::g_pSoundModule->GetTicker(), nullptr);
  // Checked while the application runs; otherwise the final check would also pass for a ticker
  // that had never started.
  EXPECT_FALSE(Ulmara::g_pSoundModule->GetTicker()->IsFinished());

  // Called right after the save with no Update between, so the stop has to see the write through.
  // The full file size below shows that it did.
  Ulmara::CApplication::OnEngineStop();
  EXPECT_TRUE(Ulmara::g_pSaveModule->IsIdle());
  EXPECT_EQ(fs::file_size(dataDir + "/Saves/Stop1.save"), uintmax_t(28 + size));
  EXPECT_TRUE(Ulmara::g_pSoundModule->GetTicker()->IsFinished());
}

TEST_F(SaveAppTest, TheMessagesComeFromTheSystemDictionaryOfTheSystemGroup)
{
  // All files are written before Init, which loads the system resources; the dictionary is
  // expected to be loaded right after it.
  WriteText(contentDir + "/System/Configs/SystemResources.res",
            R"(<Resources><Directory Path="System/Configs" ExplicitDir="True"><Dictionary Name="Dictionary:System.Configs.SystemDictionary"
               FileName="SystemDictionary"/></Directory></Resources>)");
  WriteText(contentDir + "/System/Configs/SystemDictionary.dix", R"(<Dictionary Version="2.0" Format="Dictionary-Tables">
    <Group><Phrase ID="LOAD_CORRUPT"/><Phrase ID="LOAD_CORRUPT_Hints"/><Phrase ID="OK"/></Group>
    <FileTable><File Language="en">SystemDictionary_en.dix</File></FileTable></Dictionary>)");
  WriteText(contentDir + "/System/Configs/SystemDictionary_en.dix", R"(<Dictionary Version="2.0" Format="Dictionary-Texts">
    <Group><Phrase ID="LOAD_CORRUPT">Damaged.</Phrase><Phrase ID="LOAD_CORRUPT_Hints">Hints reset.</Phrase>
    <Phrase ID="OK">Fine</Phrase></Group></Dictionary>)");
  // Thirty equal bytes are no valid save, so both loads end as damaged.
  WriteText(dataDir + "/Saves/Stop0.save", std::string(30, 'q'));
  WriteText(dataDir + "/Saves/Hints0.save", std::string(30, 'q'));
  app->Init();
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  EXPECT_TRUE(manager->HasLoader("Sound"));
  auto* dictionary = dynamic_cast<Ulmara::CResourceDictionary*>(manager->FindResource(CSaveModule::kDictionaryName));
  ASSERT_NE(dictionary, nullptr);
  // The explicit folder keeps its slash as written and is joined to the file name with a
  // backslash, without a folder of the loader's own.
  EXPECT_EQ(dictionary->m_sPath, "System/Configs\\SystemDictionary.dix");
  ASSERT_TRUE(dictionary->IsLoaded());

  // No phrase LOAD_CORRUPT_Stop exists, so this record gets the general text. The label "Fine"
  // shows that the button text also comes from the dictionary and is not the fixed "OK".
  Ulmara::g_pSaveModule->RegisterRecord("Stop", 4, nullptr);
  ASSERT_TRUE(Ulmara::g_pSaveModule->Load("Stop"));
  RunUntilIdle(*Ulmara::g_pSaveModule);
  ASSERT_EQ(Messages::Count(), 1u);
  EXPECT_EQ(Messages::shown[0], std::make_pair(std::string("Damaged."), std::string("Fine")));

  // A record with a phrase of its own says that only it was lost.
  Ulmara::g_pSaveModule->RegisterRecord("Hints", 4, nullptr);
  // The record's name is added to the phrase ID: LOAD_CORRUPT_Hints exists and is used in place of
  // LOAD_CORRUPT.
  ASSERT_TRUE(Ulmara::g_pSaveModule->Load("Hints"));
  RunUntilIdle(*Ulmara::g_pSaveModule);
  ASSERT_EQ(Messages::Count(), 2u);
  EXPECT_EQ(Messages::shown[1], std::make_pair(std::string("Hints reset."), std::string("Fine")));
}

} // namespace
