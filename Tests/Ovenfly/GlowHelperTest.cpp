/*
 * Drives the glow helper with chosen time steps and reads the colours it writes into layout
 * objects. An object brings its settings as named properties, is added either alone or to a named
 * fade group, and changes only after its glow or group has been started. Updates then move it
 * between its own colour and the glow colour, and a group calls back once when its slowest item
 * has arrived. The expected colours follow from the two constants below, so changing either means
 * working them out again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Framework/Layout/ulUserObject.h"
#include "Src/Game/ovGlowHelper.h"
#include "Tests/Common/FatalCatcher.h"

namespace {

using Ovenfly::CGlowHelper;
using Ulmara::RGBA;
using Ulmara::Layout::CGenericProperty;
using Ulmara::Layout::CUserObject;

const RGBA kOwn(200, 100, 0, 255);
const RGBA kGlow(255, 0, 255, 255);

// A layout object with its own colour and the glow properties the helper looks up by name.
// GlowIntensity acts as the time in seconds of one sweep from one colour to the other.
struct GlowObject : CUserObject {
  // "GlowColor" on the 0..1 scale; a negative intensity leaves it missing.
  explicit GlowObject(float intensity, bool once = false) : CUserObject(nullptr)
  {
    SetColorProperty(kOwn);
    // The type is spelled out because a template parameter cannot be deduced from a braced list.
    Add<Ulmara::Vector4>("GlowColor", Ulmara::Layout::PROP_VECTOR4, {1.0f, 0.0f, 1.0f, 1.0f});
    if (intensity >= 0.0f)
      Add("GlowIntensity", Ulmara::Layout::PROP_FLOAT, intensity);
    if (once)
      Add("ChangeColorOnce", Ulmara::Layout::PROP_BOOL, true);
  }
  template <class T>
  void Add(const char* name, int type, const T& value)
  {
    GetProperties()->AddProperty(new CGenericProperty<T>(name, type, value));
  }
};

struct Counter {
  void Done() { ++calls; }
  int calls = 0;
};

// The helper takes ownership of the group, so the returned pointer is good only until the group is
// cleared or the helper is gone. The callback holds the address of the counter, which must still
// exist whenever the group can finish.
CGlowHelper::SFadeGroup* AddGroup(CGlowHelper& helper, const char* name, Counter& counter)
{
  CGlowHelper::SFadeGroup* group = helper.AddFadeGroup(std::make_unique<CGlowHelper::SFadeGroup>(name));
  group->SetCallback(Ulmara::FunctionMember<Counter, void>(&counter, &Counter::Done));
  return group;
}

// One sweep takes 0.5 s. After 0.25 s red is 200 + 55 / 2 = 227.5 and blue 127.5, both cut to
// whole numbers, so the result is (227, 50, 127). Adding the object twice keeps a single item.
TEST(GlowHelper, AnItemSwingsBetweenItsTwoColours)
{
  GlowObject object(0.5f);
  CGlowHelper helper;
  helper.AddGlow(&object);
  helper.AddGlow(&object);
  EXPECT_EQ(helper.GetItemCount(), 1u);
  helper.Update(0.5f);
  EXPECT_EQ(object.GetColor(), kOwn) << "not started";

  helper.StartGlow(&object);
  helper.Update(0.25f);
  EXPECT_EQ(object.GetColor(), RGBA(227, 50, 127, 255)) << "half way";
  helper.Update(0.25f);
  EXPECT_EQ(object.GetColor(), kGlow);
  helper.Update(0.5f);
  EXPECT_EQ(object.GetColor(), kOwn);
  // 0.75 s is one and a half sweeps, but an update ends at most one. The next 0.25 s therefore
  // starts from the full glow and gives the half way colour again.
  helper.Update(0.75f); // the overshoot is dropped
  EXPECT_EQ(object.GetColor(), kGlow);
  helper.Update(0.25f);
  EXPECT_EQ(object.GetColor(), RGBA(227, 50, 127, 255));

  // Stopping puts the own colour back at once, without waiting for an update.
  helper.StopGlow(&object);
  EXPECT_EQ(object.GetColor(), kOwn);
  helper.Update(0.5f);
  EXPECT_EQ(object.GetColor(), kOwn);
}

TEST(GlowHelper, AOnceItemStaysOnItsGlowUntilStopped)
{
  GlowObject object(0.5f, true);
  CGlowHelper helper;
  helper.AddGlow(&object);
  helper.StartGlow(&object);
  // Four full sweeps are an even number, so an item that swings would be back on its own colour
  // here.
  for (int i = 0; i < 4; ++i)
    helper.Update(0.5f);
  EXPECT_EQ(object.GetColor(), kGlow);
  helper.ResetAll();
  EXPECT_EQ(object.GetColor(), kOwn);
}

// A missing intensity leaves no sweep time to wait for. Whatever the time step, each update jumps
// to the other end, while the item marked to change once stays on its glow.
TEST(GlowHelper, AnItemWithoutIntensityEndsASweepAtEveryUpdate)
{
  GlowObject swinging(-1.0f), once(-1.0f, true);
  CGlowHelper helper;
  helper.AddGlow(&swinging);
  helper.AddGlow(&once);
  helper.StartGlow(&swinging);
  helper.StartGlow(&once);
  const RGBA expected[] = {kGlow, kOwn, kGlow};
  for (const RGBA& color : expected) {
    helper.Update(0.1f);
    EXPECT_EQ(swinging.GetColor(), color);
    EXPECT_EQ(once.GetColor(), kGlow);
  }
  // Also with no time passed.
  helper.Update(0.0f);
  EXPECT_EQ(swinging.GetColor(), kOwn);
}

// Sweeps take 0.25, 1 and 0.5 s, so the group is done after 0.5 + 0.25 + 0.25 = 1 s, when the slow
// item arrives. Adding the quick one again does not make a fourth item, and group names are case
// sensitive.
TEST(GlowHelper, AFadeGroupFinishesOnceWithItsLastItem)
{
  GlowObject quick(0.25f), slow(1.0f), middle(0.5f);
  CGlowHelper helper;
  Counter counter;
  AddGroup(helper, "Fade", counter);
  for (GlowObject* object : {&quick, &slow, &middle, &quick})
    helper.AddToFadeGroup(object, "Fade");
  EXPECT_EQ(helper.FindFadeGroup("Fade")->items.size(), 3u);
  EXPECT_EQ(helper.FindFadeGroup("fade"), nullptr);

  helper.Update(5.0f);
  EXPECT_EQ(counter.calls, 0) << "not started";
  helper.StartFadeGroup("Fade");
  helper.Update(0.5f);
  EXPECT_EQ(counter.calls, 0);
  EXPECT_EQ(quick.GetColor(), kGlow) << "group items change once";
  helper.Update(0.25f);
  EXPECT_EQ(counter.calls, 0);
  helper.Update(0.25f);
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(slow.GetColor(), kGlow);
  // Finishing makes the group inactive, so further updates do not call back again.
  helper.Update(1.0f);
  EXPECT_EQ(counter.calls, 1);
  EXPECT_FALSE(helper.FindFadeGroup("Fade")->active);

  helper.ResetAll();
  EXPECT_EQ(slow.GetColor(), kOwn);
  helper.Clear();
  EXPECT_EQ(helper.FindFadeGroup("Fade"), nullptr);
  EXPECT_EQ(helper.GetItemCount(), 0u);
}

// With no item left to wait for, the group is complete at once, even with no time passed. The
// second update shows that it does not call back twice.
TEST(GlowHelper, AnEmptyActiveGroupFinishesAtItsFirstUpdate)
{
  CGlowHelper helper;
  Counter counter;
  AddGroup(helper, "Empty", counter);
  helper.StartFadeGroup("Empty");
  helper.Update(0.0f);
  helper.Update(0.0f);
  EXPECT_EQ(counter.calls, 1);
}

// The items land in the group named FadeGroup, which is created beforehand. The styled object
// keeps its colour and its 2 s and gains only the once mark. The plain one gets all three
// settings, with the argument as its sweep time, and a null object is skipped.
TEST(GlowHelper, DefaultGlowFillsOnlyMissingProperties)
{
  CGlowHelper helper;
  Counter counter;
  AddGroup(helper, "FadeGroup", counter);
  GlowObject styled(2.0f);
  CUserObject plain(nullptr);
  plain.SetColorProperty(RGBA(10, 20, 30, 40));
  helper.AddDefaultGlow(&styled, 0.5f);
  helper.AddDefaultGlow(&plain, 0.5f);
  helper.AddDefaultGlow(nullptr, 0.5f);

  const auto& items = helper.FindFadeGroup("FadeGroup")->items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->glowColor, kGlow) << "kept";
  EXPECT_EQ(items[0]->period, 2.0f);
  EXPECT_TRUE(items[0]->once);
  // The own bytes as 0..255 numbers: each channel above 1 packs to 255.
  EXPECT_EQ(items[1]->glowColor, RGBA(255, 255, 255, 0));
  EXPECT_EQ(items[1]->period, 0.5f);
  EXPECT_TRUE(plain.GetBoolPropertyValue("ChangeColorOnce"));
}

TEST(GlowHelper, AFadeTakesTheObjectToItsAlphaInOneSecond)
{
  CGlowHelper helper;
  Counter counter;
  AddGroup(helper, "Intro", counter);
  CUserObject plain(nullptr);
  plain.SetColorProperty(RGBA(0, 0, 0, 255));
  GlowObject styled(2.0f);
  helper.AddFade(&plain, "Intro", 0.0f);
  helper.AddFade(&styled, "Intro", 0.0f);
  helper.AddFade(nullptr, "Intro", 0.0f);
  ASSERT_EQ(helper.FindFadeGroup("Intro")->items.size(), 2u);
  EXPECT_EQ(helper.FindFadeGroup("Intro")->items[1]->glowColor, kGlow) << "its own glow kept";

  helper.StartFadeGroup("Intro");
  helper.Update(0.5f);
  EXPECT_EQ(counter.calls, 0);
  EXPECT_GT(plain.GetColor().a, 0);
  helper.Update(1.5f);
  EXPECT_EQ(plain.GetColor(), RGBA(0, 0, 0, 0));
  EXPECT_EQ(counter.calls, 1);
  SR_EXPECT_FATAL(helper.AddFade(&plain, "None", 0.0f), "None");
}

// The alpha is given on the 0..255 scale, while colour properties use 0..1. Channels such as 1, 17
// and 254 would show a step lost in the conversion between the two.
TEST(GlowHelper, AFadeKeepsTheObjectsColourAndChangesOnlyItsAlpha)
{
  struct SCase {
    RGBA start;
    float alpha;
    RGBA end;
  };
  const SCase cases[] = {{RGBA(200, 100, 1, 255), 0.0f, RGBA(200, 100, 1, 0)},
                         {RGBA(17, 254, 128, 0), 255.0f, RGBA(17, 254, 128, 255)},
                         {RGBA(255, 0, 255, 255), 128.0f, RGBA(255, 0, 255, 128)}};
  for (const SCase& c : cases) {
    CGlowHelper helper;
    Counter counter;
    AddGroup(helper, "Fade", counter);
    CUserObject object(nullptr);
    object.SetColorProperty(c.start);
    helper.AddFade(&object, "Fade", c.alpha);
    helper.StartFadeGroup("Fade");
    helper.Update(0.5f);
    const RGBA half = object.GetColor();
    // Alpha is on its way here, so the start value is put in its place and the comparison covers
    // red, green and blue alone.
    EXPECT_EQ(RGBA(half.r, half.g, half.b, c.start.a), c.start) << "half way";
    helper.Update(0.5f);
    EXPECT_EQ(object.GetColor(), c.end);
    EXPECT_EQ(counter.calls, 1);
  }
}

// Starting an object that was never added, or naming a group that does not exist, ends in a fatal
// error and is not ignored.
TEST(GlowHelper, UnknownObjectsAndGroupsAreFatal)
{
  CGlowHelper helper;
  CUserObject object(nullptr);
  SR_EXPECT_FATAL(helper.StartGlow(&object), "StartGlow");
  SR_EXPECT_FATAL(helper.AddToFadeGroup(&object, "None"), "None");
  SR_EXPECT_FATAL(helper.StartFadeGroup("None"), "None");
}

} // namespace
