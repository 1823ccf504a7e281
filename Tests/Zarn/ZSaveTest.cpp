/*
 * Tests a save system that keeps two slot files per entry, writes them in turn and loads the
 * newest valid one. Saving and loading run as background tasks that report through a callback;
 * Recorder stores those reports, lets a test wait for them and can hold a task at its start. The
 * SaveSlots fixture gives each test its own folder, a clock set through g_now and one current
 * entry, which NewRun replaces to imitate a restart. The helpers at the top build slot files in
 * both layouts, so tests can plant good, damaged or shortened files and compare the results byte
 * by byte.
 */
#include "Tests/Common/FatalCatcher.h"

#include "Platform/System/DataFolder.h"
#include "ZarN/ZSave.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using CEntry = CZarnSave::CEntry;

namespace {

// Atomic because the test changes the time while the engine's tasks may read it from another
// thread.
std::atomic<int64_t> g_now{1700000000};
int64_t TestNow() { return g_now.load(); }

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

uint32_t U32At(const Bytes& b, size_t at)
{
  // Little-endian. Each byte is widened to uint32_t before the shift, since a promoted int would
  // overflow for a top byte of 0x80 or more.
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Overwrites four bytes in place and does not grow the buffer, so at + 4 must not exceed its size.
void PutU32(Bytes& b, size_t at, uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    b[at + i] = uint8_t(v >> (8 * i));
}

// A file that cannot be opened gives an empty result, the same as an empty file; tests that must
// tell the two apart ask fs::exists.
Bytes ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The folder must exist already: a failed open is not reported and simply writes nothing.
void WriteFile(const std::string& path, const Bytes& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A slot file as the engine writes it.
Bytes SlotFile(const Bytes& payload, int64_t time)
{
  Bytes file(CZarnSave::kHeaderSize + payload.size());
  std::copy(payload.begin(), payload.end(), file.begin() + CZarnSave::kHeaderSize);
  // The payload has to be in place first, because sealing computes the checksums from it,
  // scrambles it where it lies and fills in the header.
  CZarnSave::SealSlot(file.data(), uint32_t(payload.size()), time);
  return file;
}

// A slot file in the older layout: size, outer checksum, inner checksum.
Bytes OldSlotFile(const Bytes& payload)
{
  const uint32_t n = uint32_t(payload.size());
  Bytes file(CZarnSave::kOldHeaderSize + n);
  std::copy(payload.begin(), payload.end(), file.begin() + CZarnSave::kOldHeaderSize);
  PutU32(file, 0, n);
  // The order is fixed: the inner checksum covers the plain payload, scrambling then mixes that
  // checksum's bytes in, and the outer checksum covers the result. For a 10-byte payload the outer
  // one spans 14 bytes, the inner checksum plus the scrambled payload.
  PutU32(file, 8, CZarnSave::Checksum(file.data() + 12, n));
  CZarnSave::Scramble(file.data() + 12, n, file.data() + 8);
  PutU32(file, 4, CZarnSave::Checksum(file.data() + 8, n + 4));
  return file;
}

// Compared field by field, with the entry by address, so a report matches only for the very same
// entry object.
struct SaveReport {
  int status;
  const CEntry* entry;
  int value;
  bool operator==(const SaveReport&) const = default;
};

struct LoadReport {
  int status = -1;
  Bytes data;
  // Kept apart from data, because a successful load of an empty payload also leaves data empty.
  bool hasData = false;
};

// Records every report; tests wait for the ones they expect. A gate can hold
// the save or load task at its "starting" report.
class Recorder : public CZarnSave::CCallback {
public:
  void OnSaveStatus(int status, CEntry* entry, int value) override
  {
    // The report is stored and announced before the gate is looked at, so a test can see that a
    // task has started while it is held there.
    std::unique_lock lock(m_mutex);
    m_saves.push_back({status, entry, value});
    m_changed.notify_all();
    // Waiting releases the mutex, so the test thread can still read reports or open the gate while
    // the task stands here.
    if (status == 0 && m_holdSaves)
      m_changed.wait(lock, [this] { return !m_holdSaves; });
  }
  void OnLoadStatus(int status, CEntry*, const void* payload, int size) override
  {
    std::unique_lock lock(m_mutex);
    LoadReport report;
    report.status = status;
    if (payload) {
      report.hasData = true;
      // The payload is copied, so the stored report does not depend on the engine's buffer after
      // the callback returns.
      report.data.assign(static_cast<const uint8_t*>(payload), static_cast<const uint8_t*>(payload) + size);
    }
    m_loads.push_back(report);
    m_changed.notify_all();
    if (status == 0 && m_holdLoads)
      m_changed.wait(lock, [this] { return !m_holdLoads; });
  }
  void OnSaveConflict(CEntry*, const void*, int, const void*, int) override { ++m_conflicts; }

  void HoldSaves(bool hold) { Set(m_holdSaves, hold); }
  void HoldLoads(bool hold) { Set(m_holdLoads, hold); }

  // Waits until the given number of final save reports (status not 0) came.
  std::vector<SaveReport> WaitSaves(size_t finals)
  {
    std::unique_lock lock(m_mutex);
    // The time limit keeps a lost report from hanging the test: whatever has arrived is returned
    // and the caller's expectations fail on it. The list is never cleared, so the number counts
    // from the start of the test.
    m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return CountFinals() >= finals; });
    return m_saves;
  }
  // Counts the "started" reports, after which a request is being written and can no longer be
  // replaced by a newer one.
  void WaitSaveStarted(size_t count)
  {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(30), [&] {
      return size_t(std::count_if(m_saves.begin(), m_saves.end(), [](auto& r) { return r.status == 0; })) >= count;
    });
  }
  void WaitLoads(size_t count)
  {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_loads.size() >= count; });
  }

  // Starts a load (retrying while the previous load task is still leaving)
  // and waits for its final report.
  LoadReport Load(CEntry* entry)
  {
    {
      std::lock_guard lock(m_mutex);
      // Each load gives two reports, start and result, so the count below is only right from an
      // empty list. The lock is dropped before StartLoad because the task needs it to deliver its
      // first report.
      m_loads.clear();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The final report arrives before the load task has fully ended, so a load that follows
    // closely can be refused for a moment.
    while (!CZarnSave::StartLoad(entry) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_loads.size() >= 2; });
    EXPECT_EQ(m_loads.size(), 2u);
    // Without this check a timeout would index past the end; the default report with status -1
    // makes the caller's comparison fail instead.
    if (m_loads.size() < 2)
      return {};
    EXPECT_EQ(m_loads[0].status, 0);
    EXPECT_FALSE(m_loads[0].hasData);
    return m_loads[1];
  }

  std::atomic<int> m_conflicts{0};

private:
  // The caller must hold m_mutex.
  size_t CountFinals() const
  {
    return size_t(std::count_if(m_saves.begin(), m_saves.end(), [](auto& r) { return r.status != 0; }));
  }
  void Set(bool& flag, bool value)
  {
    // Changing the flag under the mutex means a task that has just tested it cannot fall asleep
    // past the notification.
    std::lock_guard lock(m_mutex);
    flag = value;
    m_changed.notify_all();
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<SaveReport> m_saves;
  std::vector<LoadReport> m_loads;
  bool m_holdSaves = false;
  bool m_holdLoads = false;
};

class SaveSlots : public ::testing::Test {
protected:
  void SetUp() override
  {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is named after the test, so files of one test are not seen by another.
    m_dir = MakeTestDir(std::string("ZSave_") + info->name());
    Platform::System::SetDataFolder(m_dir);
    g_now = 1700000000;
    CZarnSave::SetTimeFunction(TestNow);
    CZarnSave::SetCallback(&m_recorder);
  }
  void TearDown() override
  {
    // The entry goes first, while the callback, clock and folder are still in place. The callback
    // must then be cleared, because the recorder dies with the fixture and the engine would be
    // left with a dangling pointer.
    m_entry.reset();
    CZarnSave::SetCallback(nullptr);
    CZarnSave::SetTimeFunction(nullptr);
    Platform::System::SetDataFolder("");
  }

  // A fresh entry stands for a new run of the program.
  CEntry& NewRun(const char* prefix = "game")
  {
    // The old entry is destroyed before the new one is built; assigning directly would have both
    // alive for a moment.
    m_entry.reset();
    m_entry = std::make_unique<CEntry>(prefix);
    return *m_entry;
  }
  std::string Slot(int slot) const { return CZarnSave::GetSlotPath(m_entry.get(), slot); }
  // Saves and waits for exactly one more final report, which must be the success of this request.
  // No other save may be pending, and a test that calls Save directly has to advance m_finals
  // itself, or the next wait would return too early.
  void SaveAndWait(const Bytes& data, int value)
  {
    const size_t before = m_finals;
    CZarnSave::Save(m_entry.get(), data.data(), uint32_t(data.size()), value);
    auto reports = m_recorder.WaitSaves(before + 1);
    ++m_finals;
    ASSERT_EQ(reports.back(), (SaveReport{1, m_entry.get(), value}));
  }

  std::string m_dir;
  Recorder m_recorder;
  std::unique_ptr<CEntry> m_entry;
  size_t m_finals = 0;
};

TEST(SaveChecksum, KnownValues)
{
  // A null pointer is allowed when the length is 0.
  EXPECT_EQ(CZarnSave::Checksum(nullptr, 0), 0u);
  const uint8_t abc[] = {'a', 'b', 'c'};
  // A literal is needed here: the file helpers call Checksum themselves and would silently follow
  // any change in it.
  EXPECT_EQ(CZarnSave::Checksum(abc, 3), 0x3233A695u);
}

TEST_F(SaveSlots, FileNamesFollowTheEntryPrefix)
{
  NewRun("Tutorial");
  EXPECT_EQ(Slot(0), m_dir + "/Saves/Tutorial0.save");
  EXPECT_EQ(Slot(1), m_dir + "/Saves/Tutorial1.save");
  EXPECT_STREQ(m_entry->GetSecondName(), "Tutorial");
  CEntry* common = CZarnSave::GetDefaultEntry();
  ASSERT_NE(common, nullptr);
  EXPECT_STREQ(common->GetPrefix(), "");
  EXPECT_STREQ(common->GetSecondName(), "common");
  // The default entry has an empty prefix, so its files are named by the slot digit alone;
  // "common" appears only as its second name.
  EXPECT_EQ(CZarnSave::GetSlotPath(common, 1), m_dir + "/Saves/1.save");
}

TEST_F(SaveSlots, WrittenFileLayoutByteForByte)
{
  NewRun();
  Bytes payload(100);
  for (size_t i = 0; i < payload.size(); ++i)
    payload[i] = uint8_t(i * 7 + 3);
  // The time needs more than 32 bits, so that both halves of the stored field are tested:
  // 0x3456789A at offset 8 and 0x12 at offset 12.
  g_now = 0x123456789A;
  SaveAndWait(payload, 5);

  // The first write of a new entry goes to slot 1.
  EXPECT_FALSE(fs::exists(Slot(0)));
  const Bytes file = ReadFile(Slot(1));
  ASSERT_EQ(file.size(), 28 + payload.size());
  EXPECT_EQ(U32At(file, 0), 123456789u);
  EXPECT_EQ(U32At(file, 4), 100u);
  EXPECT_EQ(U32At(file, 8), 0x3456789Au);
  EXPECT_EQ(U32At(file, 12), 0x12u);
  EXPECT_EQ(U32At(file, 16), 987654321u);
  // The outer checksum covers 104 bytes, the 4 of the inner checksum and the 100 scrambled ones;
  // the inner one covers the plain payload.
  EXPECT_EQ(U32At(file, 20), CZarnSave::Checksum(file.data() + 24, 104));
  EXPECT_EQ(U32At(file, 24), CZarnSave::Checksum(payload.data(), 100));

  // Payload XOR stored bytes XOR the checksum bytes leaves the 11-byte key,
  // repeating.
  Bytes key(payload.size());
  for (size_t i = 0; i < payload.size(); ++i)
    key[i] = file[28 + i] ^ payload[i] ^ file[24 + i % 4];
  for (size_t i = 11; i < key.size(); ++i)
    EXPECT_EQ(key[i], key[i - 11]) << i;
  EXPECT_NE(Bytes(key.begin(), key.begin() + 11), Bytes(11, 0));
}

TEST_F(SaveSlots, SaveThenLoadInANewRun)
{
  NewRun();
  SaveAndWait(Text("first progress"), 1);
  // The new entry knows nothing of the save above, so the data can only come from the files.
  NewRun();
  const LoadReport loaded = m_recorder.Load(m_entry.get());
  EXPECT_EQ(loaded.status, 1);
  EXPECT_EQ(loaded.data, Text("first progress"));
  // The missing slot was rebuilt from the good one.
  EXPECT_EQ(ReadFile(Slot(0)), ReadFile(Slot(1)));
}

TEST_F(SaveSlots, SavesAlternateAndTheLaterSecondWins)
{
  NewRun();
  g_now = 100;
  SaveAndWait(Text("older"), 1);
  // Slot 1 got the first write, so this one goes to slot 0 and the older copy stays untouched.
  g_now = 101;
  SaveAndWait(Text("newer"), 2);
  EXPECT_EQ(ReadFile(Slot(1)), SlotFile(Text("older"), 100));
  EXPECT_EQ(ReadFile(Slot(0)), SlotFile(Text("newer"), 101));
  NewRun();
  EXPECT_EQ(m_recorder.Load(m_entry.get()).data, Text("newer"));
}

// Slot contents for the load table.
struct SlotContent {
  // Missing means no file at all and Empty a file of zero bytes. Build returns no bytes for both,
  // so the test itself must skip writing a Missing slot.
  enum Kind { Missing, Empty, Valid, Old, Corrupt, Truncated, Raw } kind;
  std::string text;
  int64_t time;
  Bytes raw;
};

SlotContent Of(SlotContent::Kind kind, std::string text = {}, int64_t time = 0)
{
  return SlotContent{kind, std::move(text), time, {}};
}
SlotContent RawSlot(Bytes raw) { return SlotContent{SlotContent::Raw, {}, 0, std::move(raw)}; }

Bytes Build(const SlotContent& content)
{
  switch (content.kind) {
  case SlotContent::Valid:
    return SlotFile(Text(content.text), content.time);
  case SlotContent::Old:
    return OldSlotFile(Text(content.text));
  case SlotContent::Corrupt: {
    Bytes file = SlotFile(Text(content.text), content.time);
    // One bit of the last payload byte is flipped and the header stays intact, so only the
    // checksums can reveal the damage.
    file.back() ^= 0x01;
    return file;
  }
  case SlotContent::Truncated: {
    Bytes file = SlotFile(Text(content.text), content.time);
    // Half of the 32-byte file for "zero" is 16 bytes: too short for the newer header of 28, but
    // longer than the older one of 12.
    file.resize(file.size() / 2);
    return file;
  }
  case SlotContent::Raw:
    return content.raw;
  default:
    return {};
  }
}

TEST_F(SaveSlots, LoadPicksTheNewestValidSlotAndRebuildsTheOther)
{
  // A 20-byte file that starts like the newer layout: too short for it.
  Bytes shortWithMagics(20, 0);
  PutU32(shortWithMagics, 0, CZarnSave::kMagic);
  // The second magic occupies bytes 16 to 19, so both magics can be read although the 28-byte
  // header does not fit.
  PutU32(shortWithMagics, 16, CZarnSave::kSecondMagic);
  Bytes wrongSize = SlotFile(Text("size lies"), 5);
  // The field says 3 where 9 bytes follow. The checksums start at offset 24 and do not cover it,
  // so the slot has to be refused for its size alone.
  PutU32(wrongSize, 4, 3);

  using K = SlotContent;
  struct Case {
    const char* name;
    SlotContent slot0, slot1;
    int status;
    std::optional<std::string> data;
  };
  // Status 1 delivers data, 3 means files were found but none was good, and 4 means there was
  // nothing to load. An empty slot 0 beside an absent slot 1 gives 4, while the reverse gives 3.
  // On equal times slot 0 wins, and the older layout, which has no time, loses to a copy stamped
  // 3.
  const Case cases[] = {
      {"both missing", Of(K::Missing), Of(K::Missing), 4, {}},
      {"0 missing, 1 empty", Of(K::Missing), Of(K::Empty), 3, {}},
      {"0 empty, 1 missing", Of(K::Empty), Of(K::Missing), 4, {}},
      {"both corrupt", Of(K::Corrupt, "a", 5), Of(K::Truncated, "b", 6), 3, {}},
      {"corrupt and missing", Of(K::Corrupt, "a", 5), Of(K::Missing), 3, {}},
      {"later time wins", Of(K::Valid, "zero", 5), Of(K::Valid, "one", 6), 1, "one"},
      {"earlier in slot 1", Of(K::Valid, "zero", 7), Of(K::Valid, "one", 6), 1, "zero"},
      {"same second: slot 0", Of(K::Valid, "zero", 5), Of(K::Valid, "one", 5), 1, "zero"},
      {"truncated newer slot", Of(K::Truncated, "zero", 9), Of(K::Valid, "one", 6), 1, "one"},
      {"corrupt newer slot", Of(K::Valid, "zero", 6), Of(K::Corrupt, "one", 9), 1, "zero"},
      {"only slot 1", Of(K::Missing), Of(K::Valid, "one", 6), 1, "one"},
      {"older layout", Of(K::Old, "legacy"), Of(K::Missing), 1, "legacy"},
      {"older layout, empty", Of(K::Old, ""), Of(K::Missing), 1, ""},
      {"older then newer", Of(K::Old, "legacy"), Of(K::Valid, "one", 3), 1, "one"},
      {"time before 1970", Of(K::Valid, "zero", -10), Of(K::Corrupt, "one", 9), 1, "zero"},
      {"short file with magics", RawSlot(shortWithMagics), Of(K::Valid, "one", 2), 1, "one"},
      {"size field lies", RawSlot(wrongSize), Of(K::Valid, "one", 2), 1, "one"},
      {"eleven bytes", RawSlot(Bytes(11, 0)), Of(K::Valid, "one", 2), 1, "one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh entry for each case, so nothing learned from the previous files carries over; Slot
    // also needs an entry to build its path.
    NewRun();
    fs::remove_all(m_dir + "/Saves");
    fs::create_directories(m_dir + "/Saves");
    // Built once and kept, because the same bytes are compared again after the load.
    const Bytes files[2] = {Build(c.slot0), Build(c.slot1)};
    const SlotContent* contents[2] = {&c.slot0, &c.slot1};
    for (int slot = 0; slot < 2; ++slot)
      if (contents[slot]->kind != K::Missing)
        WriteFile(Slot(slot), files[slot]);

    const LoadReport loaded = m_recorder.Load(m_entry.get());
    EXPECT_EQ(loaded.status, c.status);
    // The case "older layout, empty" depends on this: it succeeds with a payload of zero bytes.
    EXPECT_EQ(loaded.hasData, c.data.has_value());
    if (c.data) {
      EXPECT_EQ(loaded.data, Text(*c.data));
    }
    for (int slot = 0; slot < 2; ++slot) {
      const bool good = contents[slot]->kind == K::Valid || contents[slot]->kind == K::Old;
      if (good || c.status != 1) {
        // Good slots, and everything when nothing is good, stay as they were.
        EXPECT_EQ(fs::exists(Slot(slot)), contents[slot]->kind != K::Missing) << slot;
        if (contents[slot]->kind != K::Missing) {
          EXPECT_EQ(ReadFile(Slot(slot)), files[slot]) << slot;
        }
      } else {
        // A bad slot is rebuilt from the good one.
        EXPECT_EQ(ReadFile(Slot(slot)), files[1 - slot]) << slot;
      }
    }
  }
}

TEST_F(SaveSlots, ARequestReplacedWhileTheTaskIsBusyIsReported)
{
  NewRun();
  m_recorder.HoldSaves(true);
  CZarnSave::Save(m_entry.get(), "one", 3, 1);
  // The first request must have started before the others are made, otherwise it could itself be
  // the one replaced.
  m_recorder.WaitSaveStarted(1);
  CZarnSave::Save(m_entry.get(), "two", 3, 2);
  CZarnSave::Save(m_entry.get(), "three", 5, 3);
  m_recorder.HoldSaves(false);
  // Three final reports are due: request 2 is dropped with status 2 while request 1 is still held,
  // then 1 and 3 succeed. A dropped request never gets a "started" report.
  const auto reports = m_recorder.WaitSaves(3);
  const std::vector<SaveReport> expected = {
      {0, m_entry.get(), 1}, {2, m_entry.get(), 2}, {1, m_entry.get(), 1},
      {0, m_entry.get(), 3}, {1, m_entry.get(), 3},
  };
  EXPECT_EQ(reports, expected);
  NewRun();
  EXPECT_EQ(m_recorder.Load(m_entry.get()).data, Text("three"));
}

TEST_F(SaveSlots, PendingWritesOfSeveralEntriesAllLand)
{
  NewRun("a");
  CEntry other("b");
  m_recorder.HoldSaves(true);
  CZarnSave::Save(m_entry.get(), "a1", 2, 1);
  m_recorder.WaitSaveStarted(1);
  // Waiting requests are kept per entry: this one and the second save of "a" do not displace each
  // other.
  CZarnSave::Save(&other, "b1", 2, 2);
  CZarnSave::Save(m_entry.get(), "a2", 2, 3);
  m_recorder.HoldSaves(false);
  const auto reports = m_recorder.WaitSaves(3);
  int written = 0;
  // Only successes are counted, because the order in which the two waiting entries are written is
  // not fixed here.
  for (const SaveReport& r : reports)
    written += r.status == 1;
  EXPECT_EQ(written, 3);
  EXPECT_TRUE(fs::exists(CZarnSave::GetSlotPath(&other, 1)));
  EXPECT_TRUE(fs::exists(Slot(0)) && fs::exists(Slot(1)));
}

TEST_F(SaveSlots, ASecondLoadIsRefusedWhileOneRuns)
{
  NewRun();
  m_recorder.HoldLoads(true);
  ASSERT_TRUE(CZarnSave::StartLoad(m_entry.get()));
  m_recorder.WaitLoads(1);
  EXPECT_FALSE(CZarnSave::StartLoad(m_entry.get()));
  m_recorder.HoldLoads(false);
  // The result of the first load must have arrived before Load clears the list, or it could be
  // taken for a report of the next one.
  m_recorder.WaitLoads(2);
  EXPECT_EQ(m_recorder.Load(m_entry.get()).status, 4);
}

// Whichever slot holds the newest copy, the next write goes to the other.
TEST_F(SaveSlots, AfterALoadTheNextWriteSparesTheNewestCopy)
{
  for (int newest = 0; newest < 2; ++newest) {
    SCOPED_TRACE(newest);
    NewRun();
    fs::remove_all(m_dir + "/Saves");
    fs::create_directories(m_dir + "/Saves");
    WriteFile(Slot(newest), SlotFile(Text("newest"), 20));
    WriteFile(Slot(1 - newest), SlotFile(Text("older"), 10));
    // The entry is replaced after the files are planted, so it learns which slot is newest from
    // the load alone.
    NewRun();
    ASSERT_EQ(m_recorder.Load(m_entry.get()).data, Text("newest"));
    const Bytes kept = ReadFile(Slot(newest));
    // Time 30 is later than both planted copies, so the new file carries it unchanged.
    g_now = 30;
    SaveAndWait(Text("next"), 7);
    EXPECT_EQ(ReadFile(Slot(newest)), kept);
    EXPECT_EQ(ReadFile(Slot(1 - newest)), SlotFile(Text("next"), 30));
  }
}

// A write cut off at any length leaves the previous data loadable.
TEST_F(SaveSlots, EveryCutOffWriteFallsBackToThePreviousData)
{
  NewRun();
  g_now = 10;
  SaveAndWait(Text("progress A"), 1);
  g_now = 11;
  SaveAndWait(Text("progress B, the latest good one"), 2);
  // The third write goes to slot 1; find its bytes by letting it happen once.
  const Bytes before = ReadFile(Slot(1));
  g_now = 12;
  SaveAndWait(Text("progress C, cut off while writing"), 3);
  const Bytes full = ReadFile(Slot(1));
  ASSERT_NE(full, before);

  // The full length is left out, since a complete file would rightly load as progress C. Length 0
  // stands for a write stopped right after the file was created.
  for (size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    // Slot 1 is written anew on each pass, because the load before it rebuilt that slot from slot
    // 0.
    WriteFile(Slot(1), Bytes(full.begin(), full.begin() + long(length)));
    NewRun();
    const LoadReport loaded = m_recorder.Load(m_entry.get());
    EXPECT_EQ(loaded.status, 1);
    EXPECT_EQ(loaded.data, Text("progress B, the latest good one"));
  }
}

TEST_F(SaveSlots, AFailedWriteKeepsTheGoodSlotAndIsRetriedInTheSameSlot)
{
  NewRun();
  g_now = 10;
  SaveAndWait(Text("good"), 1); // slot 1
  // A folder in slot 0's place: the file cannot be created.
  fs::create_directory(Slot(0));
  g_now = 11;
  CZarnSave::Save(m_entry.get(), "lost", 4, 2);
  auto reports = m_recorder.WaitSaves(2);
  // Status 3 reports a write that failed.
  EXPECT_EQ(reports.back(), (SaveReport{3, m_entry.get(), 2}));
  // The save above bypassed SaveAndWait, so the count of final reports is brought up to date by
  // hand.
  m_finals = 2;
  fs::remove(Slot(0));

  g_now = 12;
  // The failed attempt did not move on to the other slot: the retry goes to slot 0 again, and the
  // good copy in slot 1 survives.
  SaveAndWait(Text("retried"), 3);
  EXPECT_EQ(ReadFile(Slot(0)), SlotFile(Text("retried"), 12));
  EXPECT_EQ(ReadFile(Slot(1)), SlotFile(Text("good"), 10));
}

// After the clock was set back, a copy stamped in the future would win every
// later load and every new save would be lost.
TEST_F(SaveSlots, NewCopiesAreStampedLaterThanAFutureStampedOne)
{
  NewRun();
  fs::create_directories(m_dir + "/Saves");
  WriteFile(Slot(0), SlotFile(Text("from the future"), 5000));
  g_now = 100;
  SaveAndWait(Text("now"), 1); // without a load first
  // The stamp is at least one second past the newest copy on disk: the clock says 100, the planted
  // file 5000, so 5001 is written. The next save gets 5002 in the same way.
  EXPECT_EQ(ReadFile(Slot(1)), SlotFile(Text("now"), 5001));
  NewRun();
  EXPECT_EQ(m_recorder.Load(m_entry.get()).data, Text("now"));
  SaveAndWait(Text("later"), 2);
  EXPECT_EQ(ReadFile(Slot(0)), SlotFile(Text("later"), 5002));
  NewRun();
  EXPECT_EQ(m_recorder.Load(m_entry.get()).data, Text("later"));
}

TEST_F(SaveSlots, AFolderThatCannotBeMadeFailsTheWrite)
{
  // The data folder is a plain file, so "Saves" cannot exist under it.
  WriteFile(m_dir + "/blocked", Text("x"));
  Platform::System::SetDataFolder(m_dir + "/blocked");
  NewRun();
  CZarnSave::Save(m_entry.get(), "data", 4, 9);
  const auto reports = m_recorder.WaitSaves(1);
  EXPECT_EQ(reports.back(), (SaveReport{3, m_entry.get(), 9}));
  // With no folder to look in, both slots count as absent, which gives 4 and not 3.
  EXPECT_EQ(m_recorder.Load(m_entry.get()).status, 4);
}

TEST_F(SaveSlots, ScrambleIsItsOwnInverseAndOpenSlotRoundTrips)
{
  Bytes payload = Text("some bytes of progress");
  Bytes file = SlotFile(payload, 77);
  // Opening unscrambles the payload inside the given buffer, which is why the file's own bytes can
  // be compared with the payload afterwards.
  const CZarnSave::SSlotInfo info = CZarnSave::OpenSlot(file.data(), file.size());
  ASSERT_TRUE(info.valid);
  EXPECT_EQ(info.time, 77);
  EXPECT_EQ(info.payloadOffset, 28u);
  EXPECT_EQ(Bytes(file.begin() + 28, file.end()), payload);

  Bytes old = OldSlotFile(payload);
  const CZarnSave::SSlotInfo oldInfo = CZarnSave::OpenSlot(old.data(), old.size());
  ASSERT_TRUE(oldInfo.valid);
  // The older layout stores no time, and 0 makes it lose to any newer-layout copy with a positive
  // stamp.
  EXPECT_EQ(oldInfo.time, 0);
  EXPECT_EQ(oldInfo.payloadOffset, 12u);
  EXPECT_EQ(Bytes(old.begin() + 12, old.end()), payload);
}

// A copy stamped with the last representable second cannot be outstamped; the
// next save must still be the copy the next load takes.
TEST_F(SaveSlots, ASaveAfterACopyStampedAtTheLastSecondStillWins)
{
  constexpr int64_t kLast = INT64_MAX;
  struct Case {
    int staleSlot;
    bool loadFirst;
  };
  // Both slots are tried for the stale copy, each with and without a load before the save, because
  // the newest copy has to be found either way.
  for (const Case c : {Case{0, true}, Case{0, false}, Case{1, true}, Case{1, false}}) {
    SCOPED_TRACE(testing::Message() << "stale slot " << c.staleSlot << (c.loadFirst ? ", loaded" : ""));
    NewRun();
    fs::remove_all(m_dir + "/Saves");
    fs::create_directories(m_dir + "/Saves");
    const Bytes stale = SlotFile(Text("stale"), kLast);
    WriteFile(Slot(c.staleSlot), stale);
    WriteFile(Slot(1 - c.staleSlot), SlotFile(Text("older"), 10));
    NewRun();
    if (c.loadFirst) {
      ASSERT_EQ(m_recorder.Load(m_entry.get()).data, Text("stale"));
    }
    g_now = 100;
    SaveAndWait(Text("next"), 1);
    // On equal stamps slot 0 wins, so a stale copy left there at the last second would beat
    // whatever is written to slot 1.
    EXPECT_NE(ReadFile(Slot(0)), stale);
    NewRun();
    EXPECT_EQ(m_recorder.Load(m_entry.get()).data, Text("next"));
    // And again from there, with both slots at the last second.
    SaveAndWait(Text("after"), 2);
    NewRun();
    EXPECT_EQ(m_recorder.Load(m_entry.get()).data, Text("after"));
  }
}

// A slot file that is a symbolic link is refused, never followed: the file it
// points at is neither overwritten, nor created, nor loaded.
TEST_F(SaveSlots, ASymlinkedSlotIsRefusedAndNothingOutsideIsTouched)
{
  const std::string outside = m_dir + "/outside.save";
  // The target is a valid slot file on purpose: if the link were followed, its contents would load
  // successfully and show up in the result.
  const Bytes outsideBytes = SlotFile(Text("not ours"), 999);
  struct Case {
    int linkSlot;
    bool dangling;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{0, true}, Case{1, true}}) {
    SCOPED_TRACE(testing::Message() << "link in slot " << c.linkSlot << (c.dangling ? ", dangling" : ""));
    NewRun();
    fs::remove_all(m_dir + "/Saves");
    fs::create_directories(m_dir + "/Saves");
    // Removed for each case, so that a target left by an earlier one does not turn a dangling link
    // into a working one.
    fs::remove(outside);
    if (!c.dangling)
      WriteFile(outside, outsideBytes);
    fs::create_symlink(outside, Slot(c.linkSlot));
    // Run after the save and again after the load, since both can write to a slot. The link itself
    // must survive as well, not be replaced by a plain file.
    auto outsideUntouched = [&] {
      EXPECT_TRUE(fs::is_symlink(Slot(c.linkSlot)));
      if (c.dangling) {
        EXPECT_FALSE(fs::exists(outside));
      } else {
        EXPECT_EQ(ReadFile(outside), outsideBytes);
      }
    };

    // The first write of a run goes to slot 1; reach slot 0 through a good one.
    if (c.linkSlot == 0)
      SaveAndWait(Text("good"), 1);
    CZarnSave::Save(m_entry.get(), "refused", 7, 2);
    // This save is called directly because it must fail, so m_finals is advanced by hand for the
    // next case.
    const auto reports = m_recorder.WaitSaves(m_finals + 1);
    ++m_finals;
    EXPECT_EQ(reports.back(), (SaveReport{3, m_entry.get(), 2}));
    outsideUntouched();

    // Loading refuses the link like a damaged slot and cannot rebuild it.
    NewRun();
    const LoadReport loaded = m_recorder.Load(m_entry.get());
    if (c.linkSlot == 0) {
      EXPECT_EQ(loaded.status, 1);
      EXPECT_EQ(loaded.data, Text("good"));
    } else {
      // Even a dangling link counts as a damaged slot and not as an absent one, so the status is 3
      // and not 4.
      EXPECT_EQ(loaded.status, 3);
      EXPECT_FALSE(loaded.hasData);
    }
    outsideUntouched();
  }
}

} // namespace
