/*
 * Loads layouts with one sound object each and checks its properties, playback calls and script
 * methods against a running sound module. The fixture writes a tone and its resource list to the
 * test directory, registers them with the resource manager and reads the object back through the
 * layout loader. Play and Stop then act on the module in engine, whose recorded events show which
 * channel ended and why. A sound is registered before the layout that names it is loaded, and the
 * manager with its sounds has to go before the module stops.
 */
#include <gtest/gtest.h>

#include "Framework/Core/Sound/ulResourceSound.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulLayoutHelper.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Tests/Framework/LayoutFileSupport.h"
#include "Tests/Framework/LuaTestSupport.h"
#include "Tests/Framework/SoundTestSupport.h"
#include "Tools/Audio/OggVorbisWriter.h"
#include "Tools/Audio/WavWriter.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;

// Sound objects of layouts from the layout loader, playing through the
// sound module.
class LayoutSounds : public LayoutFileTest {
protected:
  void SetUp() override
  {
    LayoutFileTest::SetUp();
    manager->AddLoader(new CResourceSound::Loader());
    engine.Start(false);
  }
  void TearDown() override
  {
    manager.reset(); // the sounds go before the module
    engine.Stop();
    LayoutFileTest::TearDown();
  }

  // Registers "Sound:<name>": a WAV file, or an Ogg file when streamed.
  CResourceSound* AddSound(const std::string& name, int samples, bool streamed = false, bool load = true)
  {
    // The audio file gets an extension but the resource list names it without one, so the Streamed
    // flag there has to agree with the kind of file written here.
    const std::string path = dir + "/" + name;
    if (streamed)
      EXPECT_TRUE(Tools::WriteOggVorbis(path + ".ogg", Tone(samples), 1, int(kSoundRate)));
    else
      EXPECT_TRUE(Tools::WavWriter().Format(1, int(kSoundRate), 16).Data(Tone(samples)).Write(path + ".wav"));
    Write(name + "-sound.res", "<R><Sound Name='Sound:" + name + "' FileName='" + name + "' Streamed='" +
                             (streamed ? "True" : "False") + "'/></R>");
    manager->AddResourceList((name + "-sound.res").c_str(), nullptr);
    auto* sound = static_cast<CResourceSound*>(manager->FindResource(("Sound:" + name).c_str()));
    // With load false the sound is registered but stays unloaded, which
    // WithoutLoadedSoundNothingHappens relies on.
    if (load) {
      sound->BeginLoad();
      sound->EndLoad();
    }
    return sound;
  }
  // A layout holding one sound object "Sound" with that record, written in
  // the binary body or the descriptor.
  CSoundObject* LoadSoundObject(const std::string& layoutName, std::vector<Tools::SLayoutProperty> record,
                                bool binary = true, std::vector<Tools::SLayoutProperty> properties = {})
  {
    return dynamic_cast<CSoundObject*>(LoadSingle(
        layoutName, KindObject("Sound", OBJECT_SOUND, "Sound", std::move(record), std::move(properties)), binary));
  }

  SoundEngine engine;
};

TEST_F(LayoutSounds, GainsStayOneUntilTheVolumeIsSet)
{
  AddSound("Beep", 441);
  // The expected gains fit volume times (1 - |balance|) / (1 + |balance|) on the side the balance
  // turns away from, and the plain volume on the other. Volume 0.6 with balance -0.5 gives 0.6 on
  // the left and 0.6 * 0.5 / 1.5 = 0.2 on the right.
  const struct {
    float volume, balance;
    float left, right;
  } cases[] = {
      {0.3f, 0.0f, 0.3f, 0.3f},
      {1.0f, 0.5f, 1.0f / 3.0f, 1.0f},
      {0.6f, -0.5f, 0.6f, 0.2f},
      {1.0f, 1.0f, 0.0f, 1.0f},
      {1.0f, -1.0f, 1.0f, 0.0f},
  };
  // n counts across both loops so that the ten layouts get different names, "Gains0" to "Gains9".
  int n = 0;
  for (const auto& c : cases) {
    for (bool binary : {true, false}) {
      CSoundObject* sound =
          LoadSoundObject("Gains" + std::to_string(n++), Tools::SoundRecord("Sound:Beep", c.volume, c.balance), binary);
      ASSERT_NE(sound, nullptr);
      EXPECT_FLOAT_EQ(sound->GetSoundVolume(), c.volume);
      EXPECT_FLOAT_EQ(sound->GetLeftGain(), 1.0f);
      EXPECT_FLOAT_EQ(sound->GetRightGain(), 1.0f);
      // Setting the very volume the object already has still derives the gains, while loading
      // alone leaves both at 1 whatever the record's balance.
      sound->SetSoundVolume(c.volume);
      EXPECT_FLOAT_EQ(sound->GetLeftGain(), c.left) << c.balance;
      EXPECT_FLOAT_EQ(sound->GetRightGain(), c.right) << c.balance;
    }
  }
}

TEST_F(LayoutSounds, TwoPlaysThenStopStopsOnlyTheSecond)
{
  // 44100 samples last one second, and the test does not advance the clock, so the event below
  // comes from Stop and not from a sound running out.
  AddSound("Long", 44100);
  CSoundObject* sound =
      LoadSoundObject("Plays", Tools::SoundRecord("Sound:Long", 0.5f, 0.0f, 2.0f), false,
                      {{"SoundGroupId", "int", "3"}});
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->GetSoundGroupId(), 3);
  sound->SetSoundVolume(0.5f);
  sound->Play();
  // The handle is copied because the next Play replaces the one in the object.
  const SSoundHandle first = sound->GetHandle();
  sound->Play();
  const SSoundHandle second = sound->GetHandle();
  ASSERT_FALSE(first.invalid);
  ASSERT_FALSE(second.invalid);
  EXPECT_NE(first.channel, second.channel);
  EXPECT_FLOAT_EQ(second.volumeLeft, 0.5f);
  EXPECT_EQ(engine.module.GetChannel(second.channel)->group, 3);
  EXPECT_TRUE(sound->IsPlaying());

  // The object remembers its latest handle alone, so Stop reaches the second channel, and the
  // first plays on with no way to stop it through this object.
  EXPECT_TRUE(sound->Stop());
  ASSERT_EQ(engine.events.list.size(), 1u);
  EXPECT_EQ(engine.events.list[0].handle.channel, second.channel);
  EXPECT_EQ(engine.events.list[0].reason, CSoundEventArgs::Stopped);
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_TRUE(engine.module.IsPlaying(first));
  EXPECT_FALSE(sound->Stop()) << "the second play is over";
  EXPECT_EQ(engine.events.list.size(), 1u);
}

TEST_F(LayoutSounds, ScriptsPlayStopAndTuneTheSound)
{
  AddSound("Tune", 44100);
  CSoundObject* sound = LoadSoundObject("Tune", Tools::SoundRecord("Sound:Tune"));
  ASSERT_NE(sound, nullptr);
  CLayoutHelper helper;
  LuaRunner lua;
  lua.Start();
  lua.SetGlobal("helper", &helper);
  lua.SetGlobal("base", static_cast<IObject*>(sound));
  ASSERT_TRUE(lua.Run("s = helper:CastToSound(base) s:SetSoundGroupId(4) s:SetSoundVolume(0.25)"))
      << lua.LastError();
  EXPECT_EQ(lua.Eval("s:GetSoundGroupId()"), "4");
  EXPECT_EQ(lua.Eval("s:GetSoundVolume()"), "0.25");
  EXPECT_EQ(lua.Eval("s:GetLength()"), "1.0");
  EXPECT_EQ(lua.Eval("s:IsLooped() or s:IsPlaying()"), "false");
  ASSERT_TRUE(lua.Run("s:Play()"));
  EXPECT_EQ(lua.Eval("s:IsPlaying()"), "true");
  EXPECT_EQ(engine.module.GetChannel(sound->GetHandle().channel)->group, 4);
  // select('#', ...) counts the returned values, so 0 tells "no value" from a nil or a false. The
  // C++ Stop, in contrast, returns a bool.
  EXPECT_EQ(lua.Eval("select('#', s:Stop())"), "0") << "Stop answers scripts nothing";
  EXPECT_EQ(lua.Eval("s:IsPlaying()"), "false");
  EXPECT_EQ(lua.Eval("s:GetBaseObject() == base"), "true");
  lua.Stop();
}

TEST_F(LayoutSounds, StopAfterTheChannelWasReleasedSendsNothing)
{
  AddSound("Short", 2000);
  CSoundObject* sound = LoadSoundObject("Short", Tools::SoundRecord("Sound:Short"));
  ASSERT_NE(sound, nullptr);
  sound->Play();
  // 4000 is twice the 2000 samples of the sound, hence past its end when Update looks.
  SoundEngine::Advance(4000);
  engine.module.Update(); // frees the channel: event 8, reason 0
  ASSERT_EQ(engine.events.list.size(), 1u);
  EXPECT_EQ(engine.events.list[0].reason, CSoundEventArgs::Ended);
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_FALSE(sound->Stop());
  EXPECT_EQ(engine.events.list.size(), 1u);
}

TEST_F(LayoutSounds, LengthOfWholeSoundsAndStreams)
{
  AddSound("Second", 44100);
  AddSound("Stream", 44100, true);
  CSoundObject* whole = LoadSoundObject("Whole", Tools::SoundRecord("Sound:Second"));
  CSoundObject* stream = LoadSoundObject("Streamed", Tools::SoundRecord("Sound:Stream"));
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(stream, nullptr);
  EXPECT_FLOAT_EQ(whole->GetLength(), 1.0f);
  // A stream reports 0 although it holds the same 44100 samples as the whole sound, so a length of
  // 0 does not mean that nothing is loaded.
  EXPECT_FLOAT_EQ(stream->GetLength(), 0.0f);
  EXPECT_FALSE(whole->IsLooped());
}

TEST_F(LayoutSounds, WithoutLoadedSoundNothingHappens)
{
  CResourceSound* later = AddSound("Later", 441, false, false);
  for (const char* asset : {"", "Sound:Later"}) {
    CSoundObject* sound = LoadSoundObject(std::string("None") + (*asset ? "Later" : ""), Tools::SoundRecord(asset));
    ASSERT_NE(sound, nullptr);
    sound->Play();
    EXPECT_TRUE(sound->GetHandle().invalid);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->Stop());
    EXPECT_FALSE(sound->IsLooped());
    EXPECT_EQ(sound->GetLength(), 0.0f);
    EXPECT_FALSE(sound->ResourcesAvailable());
  }
  EXPECT_TRUE(engine.events.list.empty());

  // The UI-sound player loads a sound before playing it.
  CSoundObject* sound = LoadSoundObject("Ensure", Tools::SoundRecord("Sound:Later"));
  // This step turns an object that stayed silent in the loop above into a playing one: Play itself
  // does not load.
  sound->EnsureSoundLoaded();
  EXPECT_TRUE(later->IsLoaded());
  sound->Play();
  EXPECT_TRUE(sound->IsPlaying());
}

} // namespace
