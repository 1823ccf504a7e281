/*
 * Runs the sound loader of a real central object against files written to a test directory and a
 * sound engine whose clock moves when a test advances it. A test writes the UISounds layout first,
 * then starts the game, because the layout is looked up during the start. After that it calls the
 * loader directly or sends user events through the dispatcher, and passes time with Update.
 * Results are read from outside the loader: busy channels, instance volumes, the engine's event
 * list, and the request counts and load state of the resources. The screen kind, the open-dialog
 * answer and the handles belong to the test, so it can change them between steps.
 */
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Sound/ulResourceSound.h"
#include "Framework/Core/Sound/ulSoundData.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Framework/SoundTestSupport.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tools/Audio/OggVorbisWriter.h"
#include "Tools/LayoutWriter.h"
#include "ZarN/ZRenderDevice.h"
#include "Tests/Common/NullManagers.h"
#include "Tests/Common/NullApparatusKind.h"

namespace {

using namespace Ovenfly;
using Ulmara::CResourceBase;
using Ulmara::CSoundEventArgs;
using Ulmara::SSoundHandle;

// Whose "SoundID" a sound object of the test layout carries.
struct SBound {
  std::string objectName;
  // Empty leaves the SoundID property out of the object altogether, which is a different case from
  // a property with an unknown name.
  std::string soundId;
  std::string sound; // "Sound:<sound>"; empty: no asset
};

// Lets a test choose the answer to "is any dialog still open", which decides whether a closed
// dialog resumes or stops the sounds of group 0.
class DialogManagerWithOpenList : public FakePart<NullDialogManager> {
public:
  using FakePart::FakePart;
  bool HasOpenDialogs() const override { return open; }
  bool open = false;
};

// Counts real loads and unloads of one resource, so a test can tell a sound that stayed loaded
// from one that was dropped and loaded again.
struct LoadCounter : Ulmara::ResourceLoadingListener {
  void OnLoadBegin(CResourceBase*) override { ++loads; }
  void OnLoadEnd(CResourceBase*) override {}
  void OnUnloadBegin(CResourceBase*) override { ++unloads; }
  void OnUnloadEnd(CResourceBase*) override {}
  int loads = 0;
  int unloads = 0;
};

// The real sound loader of a central object, over the sound module on the
// engine's null output, with sounds written by the Ogg writer and the
// "UISounds" layout by the layout writer.
class SoundLoaderTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    engine.Start(false);
    // The same size as the context below. These are globals, so TearDown sets them back to 0 for
    // the tests that follow.
    Zarn::g_Device.backBufferWidth = 1920;
    Zarn::g_Device.backBufferHeight = 1080;
    // Both loaders are registered before AddSound adds the first resource list with Sound entries
    // in it.
    Manager()->AddLoader(new Ulmara::CResourceSound::Loader());
    Manager()->AddLoader(new Ulmara::CResourceLayout2D::CLoader(&context, &dispatcher));
    // Sounds play on until the test moves the engine's clock.
    for (const char* name : {"Coins", "Chime", "Reel", "Beep"})
      AddSound(name, 4410);
    // A tenth of the length of the others, for tests that need a sound to end.
    AddSound("Blip", 441);
  }
  void TearDown() override
  {
    GameDataTest::TearDown(); // the sounds go before the module
    engine.Stop();
    Zarn::g_Device.backBufferWidth = Zarn::g_Device.backBufferHeight = 0;
  }

  static Ulmara::CResourceManager* Manager() { return Ulmara::CResourceManager::GetInstance(); }
  void WriteFile(const std::string& name, const std::string& text)
  {
    std::ofstream(std::filesystem::path(TestDir()) / name, std::ios::binary) << text;
  }
  void AddSound(const std::string& name, int samples)
  {
    // A failed ASSERT leaves this helper but not its caller, so the .res file is then not written
    // and the test runs on with the failure recorded.
    ASSERT_TRUE(Tools::WriteOggVorbis(TestDir() + "/" + name + ".ogg", Tone(samples), 1, int(kSoundRate)));
    WriteFile(name + ".res", "<R><Sound Name='Sound:" + name + "' FileName='" + name + "'/></R>");
    Manager()->AddResourceList((name + ".res").c_str(), nullptr);
  }
  Ulmara::CResourceSound* Sound(const std::string& name)
  {
    return static_cast<Ulmara::CResourceSound*>(Manager()->FindResource(("Sound:" + name).c_str()));
  }
  Ulmara::CSoundData* LoadedData(const std::string& name)
  {
    // Loads the resource directly and not through the loader under test, so the sound does not
    // enter GetLoadedSounds and its idle time does not apply. Game sounds are played from such
    // data.
    Ulmara::CResourceSound* sound = Sound(name);
    sound->BeginLoad();
    sound->EndLoad();
    return sound->GetData();
  }
  // The "UISounds" layout; extra objects go first.
  void WriteUISounds(const std::vector<SBound>& bound, std::vector<Tools::SLayoutObject> objects = {})
  {
    // The bound sounds are appended to the objects passed in, and their order in the file matters:
    // of two objects with the same SoundID the later one takes the slot.
    for (const SBound& b : bound) {
      Tools::SLayoutObject object;
      object.type = "Sound";
      object.typeId = Ulmara::Layout::OBJECT_SOUND;
      object.name = b.objectName;
      object.record = Tools::SoundRecord(b.sound.empty() ? "" : "Sound:" + b.sound);
      if (!b.soundId.empty())
        object.properties.push_back({"SoundID", "string", b.soundId});
      objects.push_back(object);
    }
    Tools::SLayoutFile file;
    file.xmlObjects = std::move(objects);
    WriteFile("UISounds.2dl", Tools::MakeLayoutDescriptor(file));
    WriteFile("UISounds.res", "<R><Layout2D Name='UISounds' FileName='UISounds'/></R>");
    Manager()->AddResourceList("UISounds.res", nullptr);
  }
  // The central object with every fake but the sound loader.
  CSoundLoader& Start()
  {
    SGameParts parts = AllParts();
    // Emptying this one factory makes the game create its own sound loader; the dynamic_cast below
    // confirms that it did.
    parts.soundLoader = {};
    // The factory also keeps the pointer in the fixture, so that a test can change "open" after
    // the game has started.
    parts.dialogs = [this](CGameData&) -> IDialogManager* { return dialogs = new DialogManagerWithOpenList(log, "Dialogs"); };
    Make(true, std::move(parts));
    game->Init();
    auto* loader = dynamic_cast<CSoundLoader*>(game->GetSoundLoader());
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns a reference.
    EXPECT_NE(loader, nullptr);
    return *loader;
  }
  // The usual layout: the five event sounds and two more.
  CSoundLoader& StartWithSounds()
  {
    // Two assets are shared: Chime by Achieved and Broken, Beep by Notif and Starts. A check by
    // sound data cannot tell such a pair apart. Reel and the Starts object belong to no event of
    // the five.
    WriteUISounds({{"Money", "Sound_Take_Money", "Coins"},
                   {"Achieved", "Sound_Achievement", "Chime"},
                   {"Broken", "Sound_Apparatus_Broken", "Chime"},
                   {"Tap", "Sound_Tutorial_Tap", "Blip"},
                   {"Notif", "Sound_Achievement_Notif", "Beep"},
                   {"Spin", "Sound_Casino_Spining", "Reel"},
                   {"Starts", "Sound_Level_Starts", "Beep"}});
    return Start();
  }

  void Send(EUserEventType id, Ulmara::CEventArgs* args = nullptr) { dispatcher.Send(int(id), args); }
  void SendDialog(EUserEventType id, int dialog)
  {
    // The argument lives on the stack until Send returns, so handlers may read it during the call
    // but must not keep its address.
    CDialogArg arg;
    arg.m_iDialogId = dialog;
    Send(id, &arg);
  }

  // Busy channels and what plays on them.
  int BusyChannels(const Ulmara::CSoundData* sound = nullptr) const
  {
    int busy = 0;
    for (int i = 0; i < Ulmara::CSoundModule::kChannelCount; ++i) {
      const Ulmara::SSoundChannel* channel = engine.module.GetChannel(i);
      // Adds 1 for each channel that holds a sound, or, with a sound given, for each channel that
      // holds that one. Several instances of one sound therefore count separately.
      busy += channel->sound && (!sound || channel->sound == sound);
    }
    return busy;
  }
  const Zarn::SSoundInstance* Instance(const SSoundHandle& handle) const
  {
    // Looks at the channel by index and does not compare play ids, so the handle must belong to a
    // play that still occupies its channel.
    return engine.module.GetChannel(handle.channel)->engineHandle.instance;
  }
  bool GroupZeroPaused() const
  {
    // The first busy channel of group 0 stands for the whole group. With none busy the helper
    // records a failure, since "not paused" would then say nothing.
    for (int i = 0; i < Ulmara::CSoundModule::kChannelCount; ++i) {
      const Ulmara::SSoundChannel* channel = engine.module.GetChannel(i);
      if (channel->sound && channel->group == 0)
        return channel->engineHandle.instance->pausedByRequest;
    }
    ADD_FAILURE() << "nothing plays in group 0";
    return false;
  }
  // Uses up play id 0, which stops ignore.
  void SpendFirstPlayId()
  {
    // The first play on a fresh module gets id 0, which the ASSERT confirms. Clearing the event
    // list afterwards keeps this play's stop out of the counts a test makes.
    const SSoundHandle first = engine.module.Play(LoadedData("Blip"), 5, 1.0f, -1.0f, 1.0f);
    ASSERT_EQ(first.playId, 0u);
    engine.module.Stop(first);
    engine.events.list.clear();
  }

  // A handle of the test as a holder hands it to the loader: it lives as long
  // as the fixture.
  std::weak_ptr<SSoundHandle> Slot(SSoundHandle& handle) { return std::shared_ptr<SSoundHandle>(m_slots, &handle); }

  SoundEngine engine;
  // The layout loader gets the address of this context in SetUp, so it has to be a member and not
  // a local there.
  Ulmara::CAppContext context = MakeContext(1920, 1080);
  // Null until Start has run the dialogs factory.
  DialogManagerWithOpenList* dialogs = nullptr;

private:
  // The char itself is not read; what counts is its control block. Slot builds an aliasing
  // shared_ptr that shares this ownership but points at the test's handle, so the weak_ptr does
  // not expire when the temporary goes and the handle is not deleted through it. The handle must
  // stay in scope for as long as the loader may write to it.
  std::shared_ptr<char> m_slots = std::make_shared<char>();
};

TEST_F(SoundLoaderTest, NamesAreBoundExactlyAndTheLaterOfTwoWins)
{
  Tools::SLayoutObject container;
  // Carries a valid SoundID but is no sound object, so the slot of Sound_Buy has to stay empty.
  container.name = "NotASound";
  container.properties = {{"SoundID", "string", "Sound_Buy"}};
  // Of these eight objects three end up in slots: Second, Last and Zero. "Sound_Buy_Coins " with
  // its trailing space shows that names are not trimmed, as the Sound_Buy_Coins slot is expected
  // to be null in the loop below.
  WriteUISounds({{"First", "Sound_Take_Money", "Coins"},
                 {"Second", "Sound_Take_Money", "Chime"},
                 {"Lower", "sound_buy_gems", "Coins"},
                 {"Spaced", "Sound_Buy_Coins ", "Coins"},
                 {"Unknown", "Sound_Nothing", "Coins"},
                 {"NoName", "", "Coins"},
                 {"Last", "Sound_Tournament_Position_Changed", "Beep"},
                 {"Zero", "Sound_Buy_Gems", "Blip"}},
                {container});
  CSoundLoader& loader = Start();
  for (int id = 0; id < kUISoundCount; ++id) {
    Ulmara::Layout::CSoundObject* sound = loader.GetUISound(id);
    if (id == Sound_Take_Money)
      ASSERT_TRUE(sound && sound->GetName() == std::string("Second")) << "the later one takes the slot";
    else if (id == Sound_Tournament_Position_Changed)
      ASSERT_TRUE(sound && sound->GetName() == std::string("Last"));
    else if (id == Sound_Buy_Gems)
      ASSERT_TRUE(sound && sound->GetName() == std::string("Zero"));
    else
      EXPECT_EQ(sound, nullptr) << UISoundName(id);
  }
  // Id 69 is the last one with a name; the ids just past either end give null and not a
  // neighbouring string.
  EXPECT_STREQ(UISoundName(69), "Sound_Tournament_Position_Changed");
  EXPECT_EQ(UISoundName(70), nullptr);
  EXPECT_EQ(UISoundName(-1), nullptr);
  // One request for the whole layout, however many sounds were bound from it.
  EXPECT_EQ(Manager()->FindResource("UISounds")->m_iRequestCount, 1);
}

TEST_F(SoundLoaderTest, MissingIdsAndEmptySlotsPlayNothingAndWriteNoHandle)
{
  CSoundLoader& loader = StartWithSounds();
  SSoundHandle handle;
  // A marker value: if a refused start wrote or reset the handle, 77 would be gone.
  handle.playId = 77;
  loader.StartUISound(kUISoundCount, &handle);
  loader.StartUISound(-1, &handle);
  loader.StartUISound(Sound_Buy_Gems, &handle); // no object
  loader.PlaySoundObject(nullptr, &handle, 0);
  loader.PlayUISound(kUISoundCount, 0);
  // As an unsigned id, -1 becomes the largest value, so the upper bound is what has to reject it.
  loader.PlayUISound(unsigned(-1), 0);
  loader.PlayUISound(Sound_Buy_Gems, 0);
  loader.LoadUISound(kUISoundCount, false);
  loader.UnloadUISound(kUISoundCount);
  EXPECT_EQ(handle.playId, 77u);
  EXPECT_EQ(BusyChannels(), 0);
  EXPECT_TRUE(loader.GetLoadedSounds().empty());
}

TEST_F(SoundLoaderTest, WithoutTheLayoutEverySlotStaysEmptyWithOneLogLine)
{
  // Static because a lambda without captures can still use it. It outlives a single run, hence the
  // clear.
  static std::vector<std::string> lines;
  lines.clear();
  Platform::System::SetLogSink([](const char* line) { lines.emplace_back(line); });
  // The sink is set around the start alone, so the single line counted is the one written while
  // the layout is looked up.
  CSoundLoader& loader = Start();
  Platform::System::SetLogSink(nullptr);
  for (int id = 0; id < kUISoundCount; ++id)
    EXPECT_EQ(loader.GetUISound(id), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("UISounds"), std::string::npos);
  loader.PlayUISound(Sound_Take_Money, 0);
  // The event path ends at the same empty slot as the direct play, and has to cope with it as
  // well.
  Send(EUserEventType::CoinsTakenFromCustomer);
  EXPECT_EQ(BusyChannels(), 0);
}

TEST_F(SoundLoaderTest, PlaysCloseTogetherLoadOnceAndIdleSoundsAreUnloaded)
{
  CSoundLoader& loader = StartWithSounds();
  LoadCounter coins, reel;
  // The counters are attached before the first play, so the load which that play causes is
  // counted.
  Sound("Coins")->AddListener(&coins);
  Sound("Reel")->AddListener(&reel);

  loader.PlayUISound(Sound_Take_Money, 3);
  EXPECT_EQ(BusyChannels(Sound("Coins")->GetData()), 1);
  EXPECT_EQ(engine.module.GetChannel(0)->group, 3);
  // Three seconds of idle time, which the second play has to set back to zero.
  loader.Update(3.0f);
  loader.PlayUISound(Sound_Take_Money, 0);
  EXPECT_EQ(coins.loads, 1);
  // Two plays, one request: the loader asks for the resource when it enters the list, not once per
  // play, so a single release is enough later.
  EXPECT_EQ(Sound("Coins")->m_iRequestCount, 1);
  // This is 7.9 s after the first play but 4.9 s after the second. Had the idle time not
  // restarted, Coins would be gone by now.
  loader.Update(4.9f);
  EXPECT_TRUE(Sound("Coins")->IsLoaded()) << "the second play restarted the idle time";

  SSoundHandle reelHandle;
  loader.StartUISound(Sound_Casino_Spining, &reelHandle);
  EXPECT_FALSE(reelHandle.invalid);
  EXPECT_FLOAT_EQ(reelHandle.volumeLeft, 1.0f);
  // Coins reaches 4.9 + 0.2 = 5.1 s and passes the limit of 5 s, while Reel has been idle for 0.2
  // s.
  loader.Update(0.2f);
  EXPECT_FALSE(Sound("Coins")->IsLoaded());
  EXPECT_EQ(Sound("Coins")->m_iRequestCount, 0);
  EXPECT_EQ(coins.unloads, 1);
  // Reel is now at 0.2 + 19.8 = 20 s, about the limit; the next step takes it to 20.3 s and it
  // goes.
  loader.Update(19.8f);
  EXPECT_TRUE(Sound("Reel")->IsLoaded()) << "a started sound stays 20 s";
  loader.Update(0.3f);
  EXPECT_FALSE(Sound("Reel")->IsLoaded());
  EXPECT_EQ(reel.loads, 1);
  EXPECT_TRUE(loader.GetLoadedSounds().empty());
  // The counters are locals, while the sounds live on into TearDown. A listener left in place
  // would be called after its stack frame is gone.
  Sound("Coins")->RemoveListener(&coins);
  Sound("Reel")->RemoveListener(&reel);
}

TEST_F(SoundLoaderTest, AtMostOneUnloadAndOnePlayingRemovalPerUpdate)
{
  CSoundLoader& loader = StartWithSounds();
  loader.PlayUISound(Sound_Take_Money, 0);
  loader.PlayUISound(Sound_Achievement, 0);
  // Both sounds were played at the same moment, so both could have passed 5 s here. The update
  // unloads Coins and ends its walk, and the 6 s are not added to Chime.
  loader.Update(6.0f);
  EXPECT_FALSE(Sound("Coins")->IsLoaded());
  // Chime therefore stands at 4.9 s and not at 10.9 s. The next 0.2 s take it to 5.1 s.
  loader.Update(4.9f);
  EXPECT_TRUE(Sound("Chime")->IsLoaded()) << "the walk stopped before it";
  loader.Update(0.2f);
  EXPECT_FALSE(Sound("Chime")->IsLoaded());

  Ulmara::CSoundData* blip = LoadedData("Blip");
  SSoundHandle a, b;
  loader.PlayGameSound(blip, Slot(a));
  loader.PlayGameSound(blip, Slot(b));
  // Moving the clock ends both plays at once. The list of playing sounds then shrinks by one entry
  // per update: 2, 1, 0.
  SoundEngine::Advance(4410);
  loader.Update(0.1f);
  EXPECT_EQ(loader.GetPlayingSounds().size(), 1u);
  loader.Update(0.1f);
  EXPECT_TRUE(loader.GetPlayingSounds().empty());
}

TEST_F(SoundLoaderTest, LoadedWithoutIdleUnloadStaysUntilUnloaded)
{
  CSoundLoader& loader = StartWithSounds();
  // The second argument chooses whether idle time may unload the sound: false pins Coins, true
  // gives Chime the same 5 s as a play.
  loader.LoadUISound(Sound_Take_Money, false);
  loader.LoadUISound(Sound_Achievement, true);
  EXPECT_EQ(BusyChannels(), 0) << "loading plays nothing";
  EXPECT_TRUE(Sound("Coins")->IsLoaded());
  loader.Update(5.1f);
  EXPECT_FALSE(Sound("Chime")->IsLoaded());
  loader.Update(100.0f);
  // Playing a pinned sound must not turn it into one with an idle limit, which the 100 s after it
  // would show.
  loader.PlayUISound(Sound_Take_Money, 0);
  loader.Update(100.0f);
  EXPECT_TRUE(Sound("Coins")->IsLoaded()) << "a play keeps it pinned";
  loader.UnloadUISound(Sound_Take_Money);
  EXPECT_FALSE(Sound("Coins")->IsLoaded());
  EXPECT_EQ(Sound("Coins")->m_iRequestCount, 0);
  EXPECT_TRUE(loader.GetLoadedSounds().empty());
  // The sound has already left the list, so this call finds nothing to release. Otherwise the
  // request count would drop below 0.
  loader.UnloadUISound(Sound_Take_Money);
  EXPECT_EQ(Sound("Coins")->m_iRequestCount, 0) << "only what is in the list is released";
}

TEST_F(SoundLoaderTest, MoreInstancesOfOneSoundPlayQuieterAndLowerTheEarlierOnes)
{
  CSoundLoader& loader = StartWithSounds();
  Ulmara::CSoundData* reel = LoadedData("Reel");
  Ulmara::CSoundData* other = LoadedData("Beep");
  SSoundHandle unrelated;
  loader.PlayGameSound(other, Slot(unrelated));
  // The volume each instance plays at after each further play.
  const std::vector<std::vector<float>> want = {
      {1.0f}, {0.8f, 0.8f}, {0.6f, 0.48f, 0.6f}, {0.6f, 0.48f, 0.36f, 0.6f}};
  // Sized in full before the loop, because the loader gets pointers to the elements and a growing
  // vector would move them.
  std::vector<SSoundHandle> handles(want.size());
  // The factor of a new play falls with the number of instances: 1, 0.8, 0.6, 0.6. The new
  // instance starts at that factor, and each earlier one is set to its own starting volume times
  // the factor. On the fourth play this gives 1 * 0.6, 0.8 * 0.6 = 0.48 and 0.6 * 0.6 = 0.36.
  // Factors do not pile up, or the first instance would be at 0.288.
  for (size_t n = 0; n < want.size(); ++n) {
    loader.PlayGameSound(reel, Slot(handles[n]));
    ASSERT_FALSE(handles[n].invalid);
    for (size_t i = 0; i <= n; ++i) {
      EXPECT_FLOAT_EQ(Instance(handles[i])->volumeLeft, want[n][i]) << n << " " << i;
      EXPECT_FLOAT_EQ(Instance(handles[i])->volumeRight, want[n][i]) << n << " " << i;
    }
  }
  EXPECT_FLOAT_EQ(handles[3].volumeLeft, 0.6f);
  // Beep was playing before the first Reel and did not lower it either: instances are counted per
  // sound data.
  EXPECT_FLOAT_EQ(Instance(unrelated)->volumeLeft, 1.0f) << "another sound is left alone";
  EXPECT_EQ(engine.module.GetChannel(handles[0].channel)->group, 0);
}

TEST_F(SoundLoaderTest, StoppingAGameSoundDropsTheFirstEntryOfItsData)
{
  CSoundLoader& loader = StartWithSounds();
  // Moves the ids on, so that none of the three handles below has play id 0.
  SpendFirstPlayId();
  Ulmara::CSoundData* reel = LoadedData("Reel");
  Ulmara::CSoundData* beep = LoadedData("Beep");
  SSoundHandle first, second, third;
  loader.PlayGameSound(reel, Slot(first));
  loader.PlayGameSound(beep, Slot(second));
  loader.PlayGameSound(reel, Slot(third));
  // The list holds reel, beep, reel. The handle decides which channel stops, the data decides
  // which entry goes, so the channel of "third" stops while the entry of "first" is removed.
  loader.StopGameSound(reel, third);
  ASSERT_EQ(loader.GetPlayingSounds().size(), 2u);
  EXPECT_EQ(loader.GetPlayingSounds().front().sound, beep);
  EXPECT_EQ(loader.GetPlayingSounds().back().handle.playId, third.playId) << "the first entry went, not its own";
  EXPECT_TRUE(engine.module.IsPlaying(first));
  EXPECT_FALSE(engine.module.IsPlaying(third));
  ASSERT_EQ(engine.events.list.size(), 1u);
  EXPECT_EQ(engine.events.list[0].reason, CSoundEventArgs::Stopped);

  // "first" is still playing although its entry is gone, and it has to stop too. The stop covers
  // the channels, not just what the list names.
  loader.StopGameSounds();
  EXPECT_TRUE(loader.GetPlayingSounds().empty());
  EXPECT_EQ(BusyChannels(), 0);
  loader.PlayGameSound(nullptr, Slot(first));
  // An empty weak_ptr: without a handle to write to, the sound is not played.
  loader.PlayGameSound(reel, {});
  EXPECT_EQ(BusyChannels(), 0) << "both must be given";
}

TEST_F(SoundLoaderTest, StopsIgnoreStaleHandles)
{
  CSoundLoader& loader = StartWithSounds();
  Ulmara::CSoundData* reel = LoadedData("Reel");
  SSoundHandle zero;
  // The first play of the module, made on purpose so that this handle gets id 0.
  loader.StartUISound(Sound_Casino_Spining, &zero);
  ASSERT_EQ(zero.playId, 0u);
  SSoundHandle running;
  loader.PlayGameSound(reel, Slot(running));
  SSoundHandle invalid = running;
  // Right channel and right play id, but marked invalid: the flag alone is enough for a stop to
  // ignore it.
  invalid.invalid = true;
  SSoundHandle otherPlay = running;
  // The channel is in use, but by another play. Checking the channel without the id would stop a
  // sound that this handle does not own.
  otherPlay.playId += 10;
  for (const SSoundHandle& ignored : {zero, invalid, otherPlay}) {
    loader.StopUISound(ignored);
    loader.StopGameSoundNow(reel, ignored);
  }
  // The started Reel and the running one: neither was touched by the six ignored stops.
  EXPECT_EQ(BusyChannels(), 2);
  EXPECT_TRUE(engine.events.list.empty());

  // A stopped channel that was played again carries another play id.
  loader.StopUISound(running);
  SSoundHandle again;
  loader.PlayGameSound(reel, Slot(again));
  // The freed channel is taken again at once, so the old handle now points at a channel that
  // belongs to someone else. The play id is what keeps them apart.
  ASSERT_EQ(again.channel, running.channel);
  loader.StopUISound(running);
  loader.StopGameSoundNow(reel, running);
  EXPECT_TRUE(engine.module.IsPlaying(again));
  // One event for three stops: the first one was real, the two with the stale handle produced
  // nothing.
  ASSERT_EQ(engine.events.list.size(), 1u);
  EXPECT_EQ(engine.events.list[0].handle.playId, running.playId);
  EXPECT_EQ(engine.events.list[0].reason, CSoundEventArgs::Stopped);
}

TEST_F(SoundLoaderTest, HeldRequestsRunInOrderOnTheFirstUpdateAfterTheHold)
{
  CSoundLoader& loader = StartWithSounds();
  game->m_iCurrentAppStateKind = GameScreen;
  Ulmara::CSoundData* reel = LoadedData("Reel");
  SSoundHandle handle;
  // A marker that shows when the loader writes the handle: at the moment the play is carried out,
  // not when it is requested.
  handle.playId = 99;
  loader.SetGameSoundsHeld(true);
  loader.PlayGameSound(reel, Slot(handle));
  // The request copies the handle as it is now, with id 99. When it runs, the play has received
  // another id, so no channel matches; the entry is still dropped, since that goes by the data.
  loader.StopGameSound(reel, handle);
  loader.Update(0.1f);
  EXPECT_EQ(handle.playId, 99u) << "written only when carried out";
  EXPECT_EQ(BusyChannels(), 0);
  ASSERT_EQ(loader.GetHeldRequests().size(), 2u);

  SendDialog(EUserEventType::DialogClosed, 10); // the level start ends the hold
  // Ending the hold changes the state at once, but the queued requests wait for the next Update.
  EXPECT_FALSE(loader.AreGameSoundsHeld());
  EXPECT_EQ(BusyChannels(), 0);
  loader.Update(0.1f);
  EXPECT_FALSE(handle.invalid);
  EXPECT_NE(handle.playId, 99u);
  EXPECT_EQ(BusyChannels(reel), 1) << "the stop held the handle of before the play";
  EXPECT_TRUE(loader.GetPlayingSounds().empty()) << "play, then stop";
  EXPECT_TRUE(loader.GetHeldRequests().empty());
}

TEST_F(SoundLoaderTest, AHeldPlayWhoseHolderWentIsLeftOut)
{
  CSoundLoader& loader = StartWithSounds();
  Ulmara::CSoundData* reel = LoadedData("Reel");
  loader.SetGameSoundsHeld(true);
  auto gone = std::make_shared<SSoundHandle>();
  SSoundHandle kept;
  loader.PlayGameSound(reel, gone);
  loader.PlayGameSound(reel, Slot(kept));
  loader.StopGameSound(reel, *gone); // holds a copy
  // The request keeps a weak_ptr, which expires here. With no place left to write the handle, the
  // play is skipped and the requests behind it still run.
  gone.reset();
  loader.SetGameSoundsHeld(false);
  // Zero elapsed time is enough, as carrying out held requests does not depend on the clock.
  loader.Update(0.0f);
  EXPECT_FALSE(kept.invalid);
  EXPECT_EQ(BusyChannels(reel), 1) << "only the kept play";
  EXPECT_TRUE(loader.GetHeldRequests().empty());
}

// An appliance's sound played while held, with the appliance kept or gone
// by the end of the hold.
TEST_F(SoundLoaderTest, AHeldApplianceSoundReachesOnlyAnApplianceThatIsStillThere)
{
  CSoundLoader& loader = StartWithSounds();
  game->m_iCurrentAppStateKind = GameScreen;
  // Loaded and pinned, so that the sound object has its data in both rounds.
  loader.LoadUISound(Sound_Casino_Spining, false);
  Ulmara::Layout::CSoundObject* working = loader.GetUISound(Sound_Casino_Spining);
  ASSERT_TRUE(working && working->GetSoundData());
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "gone" : "kept");
    auto apparatus = std::make_unique<NullApparatusKind>("Grill", "", 3, game.get(), game->GetDispatcher());
    apparatus->m_apcSound[0][APPARATUS_SOUND_WORKING] = working;
    // The hold is set before the appliance plays, so the request has to wait with a handle that
    // belongs to the appliance.
    loader.SetGameSoundsHeld(true);
    apparatus->PlaySound(APPARATUS_SOUND_WORKING, false);
    ASSERT_EQ(loader.GetHeldRequests().size(), 1u);
    if (gone)
      apparatus.reset();
    SendDialog(EUserEventType::DialogClosed, 10);
    loader.Update(0.0f);
    EXPECT_TRUE(loader.GetHeldRequests().empty());
    EXPECT_EQ(BusyChannels(), gone ? 0 : 1);
    if (!gone) {
      EXPECT_TRUE(apparatus->IsSoundPlaying(APPARATUS_SOUND_WORKING));
    }
    // Frees the channel, so that the count in the next round starts from 0.
    loader.StopGameSounds();
  }
}

TEST_F(SoundLoaderTest, DialogsPauseAndResumeGroupZeroInTheLevelAndInteriorScreens)
{
  CSoundLoader& loader = StartWithSounds();
  Ulmara::CSoundData* reel = LoadedData("Reel");
  SSoundHandle handle;
  loader.PlayGameSound(reel, Slot(handle));
  // Group 4 plays throughout the test as the counterpart that a pause must leave alone.
  loader.PlayUISound(Sound_Level_Starts, 4);
  const EUserEventType show = EUserEventType::ShowDialog, closed = EUserEventType::DialogClosed;
  struct SStep {
    EUserEventType id;
    int dialog;
    bool open; // dialogs left open
    bool paused;
  };
  // The paused state carries over from one case to the next, so their order matters. Near the end,
  // show 19 in GameScreen pauses, close 19 in LocationScreen changes nothing, and close 19 back in
  // GameScreen resumes. Within a case, closing 26 while another dialog is open keeps the pause,
  // and closing 10 or 20 does not resume even with none open.
  const struct {
    int screen;
    std::vector<SStep> steps;
  } cases[] = {
      {GameScreen, {{show, 19, true, true}, {show, 26, true, true}, {closed, 26, true, true}, {closed, 19, false, false}}},
      {EnvUpgrades, {{show, 58, true, true}, {closed, 58, false, false}}},
      {GameScreen, {{show, 86, true, true}, {closed, 10, false, true}, {closed, 86, false, false}}},
      {GameScreen, {{show, 26, true, true}, {closed, 26, false, false}}},
      {GameScreen, {{show, 20, true, true}, {closed, 20, false, true}, {closed, 19, false, false}}},
      {GameScreen, {{show, 21, true, false}, {show, 10, true, false}, {closed, 19, false, false}}},
      {LocationScreen, {{show, 19, true, false}}},
      {StartScreen, {{show, 86, true, false}}},
      {GameScreen, {{show, 19, true, true}}},
      {LocationScreen, {{closed, 19, false, true}}},
      {GameScreen, {{closed, 19, false, false}}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    game->m_iCurrentAppStateKind = cases[i].screen;
    for (const SStep& step : cases[i].steps) {
      // Set before the event goes out, because the answer has to be right while the loader handles
      // it.
      dialogs->open = step.open;
      SendDialog(step.id, step.dialog);
      EXPECT_EQ(loader.IsMusicPaused(), step.paused) << "case " << i << " dialog " << step.dialog;
      EXPECT_EQ(GroupZeroPaused(), step.paused) << "case " << i << " dialog " << step.dialog;
    }
  }
  // Only a dialog argument counts.
  game->m_iCurrentAppStateKind = GameScreen;
  // It carries the number of a dialog that does pause, but in another argument type, so the
  // handler must check the type before it reads an id.
  CIntArg notADialog(19);
  Send(show, &notADialog);
  Send(show);
  EXPECT_FALSE(loader.IsMusicPaused());
  // The other group is never paused.
  SendDialog(show, 19);
  for (int i = 0; i < Ulmara::CSoundModule::kChannelCount; ++i) {
    if (engine.module.GetChannel(i)->group == 4) {
      EXPECT_FALSE(engine.module.GetChannel(i)->engineHandle.instance->pausedByRequest);
    }
  }
}

TEST_F(SoundLoaderTest, LeavingTheLevelStopsGroupZero)
{
  CSoundLoader& loader = StartWithSounds();
  Ulmara::CSoundData* reel = LoadedData("Reel");
  // An entry for RestaurantSelection, the state whose showing stops the sounds. The case with
  // RestaurantSelectionParadise expects them to play on.
  game->GetAppStateEntries().push_back({});
  game->GetAppStateEntries().back().kind = RestaurantSelection;
  // The level counts as left from GameScreen or EnvUpgrades. For dialog 50 the open flag decides:
  // closing it stops the sounds when no other dialog is open.
  const struct {
    int screen;
    EUserEventType id;
    int dialog; // -1: no argument
    int state;
    bool open;
    bool stops;
  } cases[] = {
      {GameScreen, EUserEventType::RestartCompletedLevel, -1, -1, false, true},
      {EnvUpgrades, EUserEventType::RestartIncompletedLevel, -1, -1, false, true},
      {GameScreen, EUserEventType::ExitLevel, -1, -1, false, true},
      {GameScreen, EUserEventType::ShowAppState, 0, RestaurantSelection, false, true},
      {GameScreen, EUserEventType::ShowAppState, 0, RestaurantSelectionParadise, false, false},
      {GameScreen, EUserEventType::ShowAppState, -1, -1, false, false},
      {GameScreen, EUserEventType::DialogClosed, 50, -1, false, true},
      {GameScreen, EUserEventType::DialogClosed, 50, -1, true, false},
      {LocationScreen, EUserEventType::ExitLevel, -1, -1, false, false},
      {StartScreen, EUserEventType::DialogClosed, 50, -1, false, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    loader.StopGameSounds();
    // Drops the events of the previous round, including the one from the stop just above, so that
    // exactly one can be expected below.
    engine.events.list.clear();
    SSoundHandle handle;
    loader.PlayGameSound(reel, Slot(handle));
    loader.PlayUISound(Sound_Level_Starts, 2);
    game->m_iCurrentAppStateKind = c.screen;
    dialogs->open = c.open;
    CDialogArg arg;
    arg.m_iDialogId = c.dialog;
    arg.m_iStateId = c.state;
    // A dialog of -1 sends no argument at all, which ShowAppState must take without stopping
    // anything.
    Send(c.id, c.dialog == -1 ? nullptr : &arg);
    EXPECT_EQ(BusyChannels(reel), c.stops ? 0 : 1) << "case " << i;
    EXPECT_EQ(loader.GetPlayingSounds().empty(), c.stops) << "case " << i;
    EXPECT_EQ(BusyChannels(Sound("Beep")->GetData()), 1) << "case " << i << ": group 2 plays on";
    if (c.stops) {
      ASSERT_EQ(engine.events.list.size(), 1u) << "case " << i;
      EXPECT_EQ(engine.events.list[0].reason, CSoundEventArgs::Stopped);
    }
    // Reel takes channel 0 and the group 2 sound channel 1. StopGameSounds does not reach group 2,
    // so this sound is stopped by its handle to give the next round the same channels.
    loader.StopUISound(engine.module.GetChannel(1)->handle);
  }
}

TEST_F(SoundLoaderTest, TheFiveEventSoundsPlayInEveryScreen)
{
  CSoundLoader& loader = StartWithSounds();
  const struct {
    EUserEventType id;
    const char* sound;
  } cases[] = {
      {EUserEventType::AchievementCompleted, "Chime"}, {EUserEventType::ApparatusBroke, "Chime"},
      {EUserEventType::CoinsTakenFromCustomer, "Coins"}, {EUserEventType::TutorialBoxClose, "Blip"},
      {EUserEventType::AchievementClaimed, "Beep"},
  };
  for (int screen : {StartScreen, GameScreen, LocationScreen, EnvUpgrades, RestaurantSelection}) {
    game->m_iCurrentAppStateKind = screen;
    for (const auto& c : cases) {
      // Event sounds play in group 0, so this clears the one before and the next lands on channel
      // 0 again.
      loader.StopGameSounds();
      Send(c.id);
      EXPECT_EQ(BusyChannels(), 1) << screen << " " << int(c.id);
      // The data is fetched after the event, since the event's play is what loads the sound.
      EXPECT_EQ(BusyChannels(Sound(c.sound)->GetData()), 1) << screen << " " << int(c.id);
      EXPECT_EQ(engine.module.GetChannel(0)->group, 0);
    }
  }
  loader.StopGameSounds();
  Send(EUserEventType::Cooked);
  EXPECT_EQ(BusyChannels(), 0);
}

TEST_F(SoundLoaderTest, GoingAwayReleasesWhatItHolds)
{
  CSoundLoader& loader = StartWithSounds();
  // One pinned sound and one with an idle limit, as both kinds must be released when the loader
  // goes.
  loader.LoadUISound(Sound_Take_Money, false);
  loader.PlayUISound(Sound_Achievement, 0);
  CResourceBase* layout = Manager()->FindResource("UISounds");
  EXPECT_EQ(layout->m_iRequestCount, 1);
  // The loader reference must not be used from here on. The layout pointer comes from the resource
  // manager and can still be read.
  game->ReleaseManagers();
  EXPECT_EQ(layout->m_iRequestCount, 0);
  EXPECT_FALSE(Sound("Coins")->IsLoaded());
  EXPECT_FALSE(Sound("Chime")->IsLoaded());
  Send(EUserEventType::CoinsTakenFromCustomer); // no longer a handler
}

// The demo's layout, read as the program reads it, over sounds of its names.
TEST_F(SoundLoaderTest, TheDemoLayoutBindsTheSoundsOfTheDemoScreens)
{
  std::ifstream demo(std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/UISounds.2dl");
  WriteFile("UISounds.2dl", std::string(std::istreambuf_iterator<char>(demo), {}));
  WriteFile("UISounds.res", "<R><Layout2D Name='UISounds' FileName='UISounds'/></R>");
  Manager()->AddResourceList("UISounds.res", nullptr);
  // The names have to match the assets that the demo layout refers to, or its objects would have
  // nothing to play.
  for (const char* name : {"UI.LevelStarts", "UI.LevelWon", "UI.LevelLost", "UI.TakeMoney"})
    AddSound(name, 441);
  CSoundLoader& loader = Start();
  for (int id : {Sound_Level_Starts, Sound_Level_Won, Sound_Level_Lost, Sound_Take_Money}) {
    loader.PlayUISound(unsigned(id), 0);
    EXPECT_NE(loader.GetUISound(id), nullptr) << UISoundName(id);
  }
  // The clock stands still, so all four sounds are still playing and each holds a channel of its
  // own.
  EXPECT_EQ(BusyChannels(), 4);
}

} // namespace
