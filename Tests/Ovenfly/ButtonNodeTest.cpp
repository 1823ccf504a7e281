/*
 * Tests of a dialog button built from a layout file: each test describes its child objects, the
 * fixture writes them to disk and loads them through the resource manager, and a scene object over
 * the loaded layout is handed to Build. The tests then send pointer calls and read the results
 * back from the button's fields, the objects' visibility, a recording sound loader, an event log
 * and a Spine draw recorder. The pressed and hovered button live in globals shared by all buttons,
 * so SetUp resets them. Teardown order matters as well, because buttons point into the layouts of
 * the scenes. A derived fixture at the end swaps the recording sound loader for a real one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Core/Sound/ulResourceSound.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Skeleton.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Platform/Particles/Particles.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Framework/SoundTestSupport.h"
#include "Tests/Framework/SpineTestSupport.h"
#include "Tests/Ovenfly/ButtonLayouts.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tools/LayoutWriter.h"
#include "Tools/Audio/OggVorbisWriter.h"
#include "Tools/ParticleWriter.h"
#include "Tools/Spine/SpineWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::MagicParticles::CEmitter;
namespace PP = Platform::Particles;

using namespace ButtonLayouts;

// The record names the resource the object shows, and the UI_ButtonPart tag is what brings it into
// the button's m_idleSpines. Without the tag the same object would only be a child with an
// animation.
Tools::SLayoutObject IdleSpine()
{
  Tools::SLayoutObject object = Child("SpineAnim", 9, "Idle", {{"UI_ButtonPart", "string", "IdleSpineAnim"}});
  object.record = Tools::SpineAnimRecord("SpineAnim:Idle", "", "");
  return object;
}

// A skeleton whose arm turns 90 degrees in its one-second "animation".
std::string IdleSkeleton()
{
  Tools::SpineSkeletonWriter writer;
  writer.Bone("root").Bone("arm", {.parent = "root", .length = 10});
  // The angle runs from 0 to 90 over one second, so the bone's rotation tells the time within the
  // run: 0.25 s reads as 22.5 degrees. The animation's name has to be "animation", the one an idle
  // Spine object is expected to loop.
  writer.Animation("animation")["bones"]["arm"]["rotate"] = {Tools::SpineSkeletonWriter::Key(0, {{"angle", 0}}),
                                                             Tools::SpineSkeletonWriter::Key(1, {{"angle", 90}})};
  return writer.Text();
}

// A button layout written by the layout writer and loaded by the layout
// loader, with the central object's sound loader a recording fake.
class ButtonNodeTest : public GameDataTest {
protected:
  // The order matters: the game comes first, then the loaders, then the files on disk, and last
  // the resource list naming those files. Nothing is loaded here; Load does that, so a test can
  // still replace Button.2dl with its own objects.
  void SetUp() override
  {
    GameDataTest::SetUp();
    // Parts is virtual, so a derived fixture decides here which parts the game is made with.
    Make(true, Parts());
    game->Init();
    std::string error;
    ASSERT_TRUE(Tools::WriteParticleFile(TestDir() + "/Spark.ptc", OvenflyTest::SparkFile(), error)) << error;
    Manager()->AddLoader(new Ulmara::CResourceEffect::CLoader(7));
    Manager()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    // The loader receives the addresses of the fixture's context and dispatcher. TearDown unloads
    // the layouts while both still exist.
    Manager()->AddLoader(new Ulmara::CResourceLayout2D::CLoader(&context, &dispatcher));
    WriteLayout(Usual());
    // The face of a button drawn as a nested scene.
    Tools::SLayoutFile inner;
    // InnerFace has no UI_State and so belongs to every state, while InnerDown belongs to Pressed
    // alone. The nested scene test counts on this difference: one object in the Available block,
    // two in the Pressed block.
    inner.xmlObjects = {
        Sprite("InnerFace", "1;0.5", "0;0", {{"UI_SetID", "int", "0"}}),
        Sprite("InnerDown", "0.2;0.2", "0;0", {{"UI_SetID", "int", "0"}, {"UI_State", "string", "Pressed"}}),
        Child("Dummy", 0, "InnerZone", {{"SelectionZone", "bool", "True"}, {"Size", "Vector2", "0.2;0.2"}})};
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // whole file is on disk before a loader reads it.
    std::ofstream(TestDir() + "/Inner.2dl") << Tools::MakeLayoutDescriptor(inner);
    SpineTest::WriteText(TestDir() + "/Idle.json", IdleSkeleton());
    SpineTest::WriteText(TestDir() + "/Idle.xml", "<S><UseAtlas>False</UseAtlas></S>");
    // The names given here are the ones FindResource is asked for in Load, in TearDown and in the
    // records of the layout objects, so a rename has to be made in all of these places.
    std::ofstream(TestDir() + "/Button.res")
        << "<R><Effect Name='Effect:Spark' FileName='Spark'/><SpineAnim Name='SpineAnim:Idle' FileName='Idle'/>"
           "<Layout2D Name='Layout2D:Inner' FileName='Inner'/><Layout2D Name='Layout2D:Button' FileName='Button'/></R>";
    Manager()->AddResourceList("Button.res", nullptr);
    dispatcher.AddGlobalHandler(&events);
    // These globals outlive a fixture. A button still pressed or hovered at the end of one test
    // would otherwise be seen by the next test after it was destroyed. Touch input is the default,
    // and a test that wants a mouse sets the flag itself.
    g_pPressedButton = g_pHoveredButton = nullptr;
    g_bMouseInput = false;
    Ulmara::SetSpineRenderer(&spineDraws);
  }
  void TearDown() override
  {
    // The renderer is a member of this fixture, so the global pointer to it is cleared before the
    // fixture goes.
    Ulmara::SetSpineRenderer(nullptr);
    // Buttons go before scenes: a button keeps raw pointers to objects inside a scene's layout,
    // such as its selection zone and its sounds, and the scenes own those layouts.
    buttons.clear();
    scenes.clear();
    dispatcher.RemoveHandler(&events);
    // The layouts are unloaded before the Spine animation and the effect that their objects refer
    // to. A name that is not found is skipped, so teardown also works when SetUp stopped early at
    // an assertion, before the resource list was added.
    for (const char* name : {"Layout2D:Button", "Layout2D:Inner", "SpineAnim:Idle", "Effect:Spark"})
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name))
        resource->Unload();
    GameDataTest::TearDown();
  }
  static Ulmara::CResourceManager* Manager() { return Ulmara::CResourceManager::GetInstance(); }
  // Hook for derived fixtures; SetUp calls it once, before the game exists.
  virtual SGameParts Parts() { return AllParts(); }

  // The usual button: one face in all states of set 0 (the hit area, 1 x 0.5
  // around the centre), a pressed look, set 3, a zone to the right, sounds
  // and effects.
  static std::vector<Tools::SLayoutObject> Usual()
  {
    // Several entries are there to be ignored or replaced. NotAZone covers 2.5 units to each side
    // and would turn the misses of the hit test into hits if it counted. PressFirst shares its
    // state with Press, and the sound Nothing has a state for which the button keeps no sound.
    return {Sprite("Face", "1;0.5", "0;0", {{"UI_SetID", "int", "0"}}),
            Sprite("Down", "0.2;0.2", "0;0", {{"UI_SetID", "int", "0"}, {"UI_State", "string", "Pressed"}}),
            Sprite("Three", "0.4;0.4", "-2;0", {{"UI_SetID", "int", "3"}, {"UI_State", "string", "Available"}}),
            Child("Dummy", 0, "Zone", {{"SelectionZone", "bool", "True"}, {"Size", "Vector2", "0.2;0.2"},
                                       {"Offset", "Vector2", "1.5;0"}}),
            Child("Dummy", 0, "NotAZone", {{"Size", "Vector2", "5;5"}}),
            Sound("PressFirst", "Pressed"),
            Sound("Press", "Pressed"),
            Sound("Hover", "MouseOver"),
            Sound("Release", "Available"),
            Sound("Refused", "Disabled"),
            Sound("Nothing", "Hidden"),
            Effect("Idle", {{"UI_ButtonPart", "string", "IdleEffect"}}),
            Effect("Click", {{"UI_ButtonEvent", "string", "OnClick"}}),
            Effect("Hovering", {{"UI_ButtonEvent", "string", "OnHover"}}),
            Effect("Released", {{"UI_ButtonEvent", "string", "OnRelease"}}),
            Effect("Back", {{"UI_ButtonEvent", "string", "Background"}})};
  }

  // Overwrites Button.2dl. This has an effect only until the layout resource is loaded, since the
  // file is read at that moment.
  void WriteLayout(const std::vector<Tools::SLayoutObject>& objects)
  {
    Tools::SLayoutFile file;
    file.xmlObjects = objects;
    std::ofstream(TestDir() + "/Button.2dl") << Tools::MakeLayoutDescriptor(file);
  }
  // Returns a new scene over the button layout. The layout file is written only while the resource
  // is not loaded yet, so a second call in the same test ignores its objects argument and shows
  // the layout of the first call.
  Ulmara::Layout::CSceneObject* Load(const std::vector<Tools::SLayoutObject>& objects)
  {
    // One layout per test: written and loaded by the first button.
    if (!Manager()->FindResource("Layout2D:Button")->IsLoaded())
      WriteLayout(objects);
    // The effect and the animation are loaded before the layout whose objects name them. Resources
    // that are already loaded are skipped, which lets a test make several buttons.
    for (const char* name : {"Effect:Spark", "SpineAnim:Idle", "Layout2D:Button"}) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name);
      if (resource->IsLoaded())
        continue;
      // Both halves of the load run back to back here, so the resource is ready when the loop
      // moves on; the expectation below reports by name one that is not.
      resource->BeginLoad();
      resource->EndLoad();
      EXPECT_TRUE(resource->IsLoaded()) << name;
    }
    scenes.push_back(std::make_unique<Ulmara::Layout::CSceneObject>(&context));
    Ulmara::Layout::CSceneObject* scene = scenes.back().get();
    // Setting the asset only names the layout. The scene is updated and its replacements applied
    // before the layout is asked for, and Build needs that layout to find the button's children.
    scene->m_pAsset->SetValue(Manager()->FindResource("Layout2D:Button"));
    scene->Update();
    scene->ApplyReplacements();
    EXPECT_NE(scene->GetLayout(), nullptr);
    return scene;
  }
  // Builds a button at the given place with scale 1. The reference stays valid when further
  // buttons are added, because the vector moves its unique_ptrs and not the buttons they own.
  CButtonNode& Button(const std::vector<Tools::SLayoutObject>& objects = Usual(), Vector2 at = {0.0f, 0.0f})
  {
    buttons.push_back(std::make_unique<CButtonNode>("Button"));
    buttons.back()->Build(Load(objects), at, {1.0f, 1.0f});
    return *buttons.back();
  }
  // Searches the layout of the first scene only. In a test with two buttons this finds the first
  // button's objects, never the second's.
  IObject* Object(const char* name) const { return scenes.front()->GetLayout()->FindObject((std::string("root/") + name).c_str()); }
  // Returns the names of the sounds played since the last call, in order, and empties the record.
  // Tests also call it just to drop sounds that do not matter to the next check.
  std::vector<std::string> Played()
  {
    std::vector<std::string> names;
    for (Ulmara::Layout::CSoundObject* object : sounds->played)
    {
      const std::string name = static_cast<IObject*>(object)->GetName();
      // Keeps what follows the last slash, so "root/Press" becomes "Press". Without a slash rfind
      // gives npos, and npos + 1 wraps to 0, which keeps the whole name.
      names.push_back(name.substr(name.rfind('/') + 1));
    }
    sounds->played.clear();
    return names;
  }
  // Element of the event effect list whose object has the name.
  static SEffectElement* EventEffect(CButtonNode& button, const char* name)
  {
    for (auto* node = button.m_eventEffects.head; node; node = node->next)
      if (SEffectElement* element = node->payload->GetElement(0); element->object && std::string(element->object->GetName()).ends_with(name))
        return element;
    return nullptr;
  }

  Ulmara::CAppContext context = MakeContext(1920, 1080);
  SpineTest::DrawRecorder spineDraws;
  std::vector<std::unique_ptr<Ulmara::Layout::CSceneObject>> scenes;
  std::vector<std::unique_ptr<CButtonNode>> buttons;
  EventLog events;
};


TEST_F(ButtonNodeTest, ChildrenAreSortedIntoSetsBlocksZoneSoundsAndEffects)
{
  std::vector<Tools::SLayoutObject> objects = Usual();
  // Tagged with a state but no set id, to bring about the set with id -1. It comes last in the
  // layout, so that set is last in the list.
  objects.push_back(Sprite("Loose", "0.1;0.1", "0;0", {{"UI_State", "string", "Disabled"}}));
  CButtonNode& button = Button(objects);
  // Sets in order of first appearance; a missing set id is set -1.
  std::vector<int> ids;
  for (auto* node = button.m_sets.head; node; node = node->next)
    ids.push_back(node->payload->id);
  EXPECT_EQ(ids, (std::vector<int>{0, 3, -1}));
  CButtonNode::SButtonSet& set0 = *button.m_sets.head->payload;
  // Blocks are numbered 0 Available, 1 Pressed, 2 Disabled and 3 MouseOver. Face has no state and
  // is therefore in all four, Down only in block 1 and after Face, in layout order.
  const struct {
    int block;
    std::vector<std::string> names;
  } blocks[] = {{0, {"Face"}}, {1, {"Face", "Down"}}, {2, {"Face"}}, {3, {"Face"}}};
  for (const auto& b : blocks) {
    std::vector<std::string> names;
    for (auto* node = set0.blocks[b.block].objects.head; node; node = node->next) {
      const std::string name = node->payload->GetName();
      names.push_back(name.substr(name.rfind('/') + 1));
    }
    EXPECT_EQ(names, b.names) << "block " << b.block;
  }
  // The set with id -1 holds only the Disabled sprite Loose: one object in block 2 and none in
  // block 0.
  EXPECT_EQ(button.m_sets.tail->payload->blocks[2].objects.count, 1);
  EXPECT_EQ(button.m_sets.tail->payload->blocks[0].objects.count, 0);
  EXPECT_EQ(button.m_pSelectionZone, Object("Zone"));
  // The later sound of a state replaces the earlier; other states are ignored.
  EXPECT_EQ(button.m_pPressedSound, Object("Press"));
  EXPECT_EQ(button.m_pMouseOverSound, Object("Hover"));
  EXPECT_EQ(button.m_pAvailableSound, Object("Release"));
  EXPECT_EQ(button.m_pDisabledSound, Object("Refused"));
  // The idle effect loops with id 32; event effects carry their bit and start hidden.
  const struct {
    const char* name;
    int id;
  } effects[] = {{"Idle", WhileActive}, {"Click", OnClick}, {"Hovering", OnHover}, {"Released", OnRelease}};
  for (const auto& e : effects) {
    SEffectElement* element = EventEffect(button, e.name);
    ASSERT_NE(element, nullptr) << e.name;
    EXPECT_EQ(element->id, e.id) << e.name;
    EXPECT_FALSE(element->visible) << e.name;
    ASSERT_NE(element->emitter, nullptr) << e.name;
  }
  // The idle emitter already plays and loops straight after Build, although its element's visible
  // flag is still false like those of the event effects.
  EXPECT_EQ(EventEffect(button, "Idle")->emitter->m_iState, CEmitter::kPlaying);
  EXPECT_TRUE(PP::Magic_GetLoopMode(EventEffect(button, "Idle")->emitter->m_iHandle));
  ASSERT_EQ(button.m_backgroundEffects.count, 1);
  EXPECT_EQ(button.m_backgroundEffects.head->payload->GetElement(0)->id, Background);
  // Set 0 selected, resting in Available: only its Available arrays are shown.
  EXPECT_EQ(button.m_pCurrentSet, &set0);
  // The current block follows the state, and visibility is kept per array: the Pressed block of
  // the same set has its arrays switched off although Face is in both blocks.
  EXPECT_EQ(set0.current, &set0.blocks[0]);
  EXPECT_TRUE(set0.blocks[0].arrays.head->payload->m_bVisible);
  EXPECT_FALSE(set0.blocks[1].arrays.head->payload->m_bVisible);
  EXPECT_TRUE(Object("Face")->IsVisible());
  EXPECT_FALSE(Object("Down")->IsVisible());
}

TEST_F(ButtonNodeTest, TheHitBoxCoversTheZoneAndTheAvailableSpritesAndTheOffsetMovesThePointerBack)
{
  CButtonNode& button = Button();
  // The box is the union of Face, from -0.5 to 0.5 by -0.25 to 0.25, and the zone, 0.2 wide around
  // x 1.5 and so reaching 1.6. The zone's height of 0.1 to each side lies within that of Face.
  EXPECT_NEAR(button.m_fHitMinX, -0.5f, 1e-5f);
  EXPECT_NEAR(button.m_fHitMinY, -0.25f, 1e-5f);
  EXPECT_NEAR(button.m_fHitMaxX, 1.6f, 1e-5f);
  EXPECT_NEAR(button.m_fHitMaxY, 0.25f, 1e-5f);
  // The point (1, 0) is inside the box but in the gap between Face, ending at 0.5, and the zone,
  // starting at 1.4. It must miss, so the box alone does not decide a hit.
  const struct {
    Vector2 point;
    bool hit;
  } cases[] = {{{0.0f, 0.0f}, true},  {{0.45f, 0.2f}, true}, {{1.5f, 0.0f}, true},
               {{1.0f, 0.0f}, false}, {{0.0f, 0.4f}, false}, {{-2.0f, 0.0f}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(button.HitTest(c.point), c.hit) << c.point.x << ", " << c.point.y;
  // The origin is taken off the pointer before the test: 2.5 becomes 1.5 and meets the zone, while
  // 0 becomes -1 and falls left of Face.
  button.SetOrigin({1.0f, 0.0f});
  EXPECT_TRUE(button.HitTest({1.0f, 0.0f}));
  EXPECT_FALSE(button.HitTest({0.0f, 0.0f}));
  EXPECT_TRUE(button.HitTest({2.5f, 0.0f}));
  // Set 3 has its own Available sprite.
  button.SetOrigin({0.0f, 0.0f});
  // Three is 0.4 wide around x -2, so it reaches from -2.2 to -1.8. The centre is a miss now
  // because Face belongs to set 0 and the zone starts only at 1.4.
  button.SelectSet(3);
  button.RecalculateHitBox();
  EXPECT_TRUE(button.HitTest({-2.0f, 0.0f}));
  EXPECT_FALSE(button.HitTest({0.0f, 0.0f}));
}

// As a dialog builds a button from a layout object placed off the centre.
TEST_F(ButtonNodeTest, AButtonBuiltAtItsPlacedObjectIsHitWhereItsFaceIs)
{
  // The scene is loaded and moved by hand, since the button is to be built at the position the
  // scene itself reports.
  Ulmara::Layout::CSceneObject* scene = Load(Usual());
  scene->SetOffset({0.0f, -0.35f});
  scene->Update();
  buttons.push_back(std::make_unique<CButtonNode>("Placed"));
  CButtonNode& button = *buttons.back();
  button.Build(scene, scene->GetPosition(), {1.0f, 1.0f});
  // Face now reaches from -0.6 to -0.1 in y. The second point, -0.7, is where its centre would be
  // if the offset were counted twice.
  EXPECT_TRUE(button.HitTest({0.0f, -0.35f}));
  EXPECT_FALSE(button.HitTest({0.0f, -0.7f}));
}

// A layout with only a sound and an effect gives no set at all, so the current set is null and the
// pointer calls have to cope with that by taking nothing.
TEST_F(ButtonNodeTest, WithoutSetsAndZoneNothingIsHit)
{
  CButtonNode& bare = Button({Sound("Press", "Pressed"), Effect("Click", {{"UI_ButtonEvent", "string", "OnClick"}})});
  EXPECT_EQ(bare.m_pCurrentSet, nullptr);
  EXPECT_FALSE(bare.HitTest({0.0f, 0.0f}));
  EXPECT_FALSE(bare.OnPointerDown({0.0f, 0.0f}));
}

TEST_F(ButtonNodeTest, AClickSendsTheEventOnAReleaseInsideWhereverThePointerWentBetween)
{
  CButtonNode& button = Button();
  // The id and the argument are set after Build; the log must receive this very argument pointer,
  // not a copy of what it points to.
  button.m_iEventId = 23;
  Ulmara::CEventArgs arg;
  button.m_pEventArg = &arg;
  ASSERT_TRUE(button.OnPointerDown({0.0f, 0.0f}));
  EXPECT_EQ(button.m_state, Pressed);
  EXPECT_EQ(g_pPressedButton, &button);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Press"}));
  EXPECT_TRUE(EventEffect(button, "Click")->visible);
  EXPECT_FALSE(button.OnPointerMove({3.0f, 0.0f})) << "a move while pressed changes nothing";
  EXPECT_EQ(button.m_state, Pressed);
  EXPECT_TRUE(button.OnPointerUp({0.0f, 0.0f}));
  EXPECT_EQ(events.ids, (std::vector<int>{23}));
  EXPECT_EQ(events.args, (std::vector<Ulmara::CEventArgs*>{&arg}));
  EXPECT_EQ(Played(), (std::vector<std::string>{"Release"}));
  EXPECT_EQ(button.m_state, Available) << "touch";
  EXPECT_EQ(g_pPressedButton, nullptr);
  EXPECT_TRUE(EventEffect(button, "Released")->visible);

  // Released outside: no event, back to the base state.
  button.OnPointerDown({0.0f, 0.0f});
  EXPECT_FALSE(button.OnPointerUp({3.0f, 0.0f}));
  EXPECT_EQ(events.ids.size(), 1u);
  EXPECT_EQ(button.m_state, Available);
  EXPECT_EQ(g_pPressedButton, nullptr);

  // With a mouse a click ends in MouseOver; event id 0 is still sent.
  g_bMouseInput = true;
  // The log then holds 23 and 0: an id of 0 counts as an event like any other and does not mean
  // that there is none.
  button.m_iEventId = 0;
  button.OnPointerDown({0.0f, 0.0f});
  EXPECT_TRUE(button.OnPointerUp({0.0f, 0.0f}));
  EXPECT_EQ(events.ids, (std::vector<int>{23, 0}));
  EXPECT_EQ(button.m_state, MouseOver);

  // Disabled: the refusal sound and the click effects, the press taken, no event.
  button.SetState(Disabled, false, true);
  Played();
  // The earlier clicks left this flag set. Only after clearing it does finding it set again show
  // that the refused press started the effect.
  EventEffect(button, "Click")->visible = false;
  EXPECT_TRUE(button.OnPointerDown({0.0f, 0.0f}));
  EXPECT_EQ(Played(), (std::vector<std::string>{"Refused"}));
  EXPECT_TRUE(EventEffect(button, "Click")->visible);
  EXPECT_EQ(button.m_state, Disabled);
  EXPECT_EQ(g_pPressedButton, nullptr);
  EXPECT_FALSE(button.OnPointerUp({0.0f, 0.0f}));
  EXPECT_EQ(events.ids.size(), 2u);

  // Input disabled or hidden: nothing is taken.
  button.SetState(Available, false, true);
  button.m_bInputEnabled = false;
  EXPECT_FALSE(button.OnPointerDown({0.0f, 0.0f}));
  button.m_bInputEnabled = true;
  button.SetVisible(false);
  EXPECT_FALSE(button.OnPointerDown({0.0f, 0.0f}));
}

TEST_F(ButtonNodeTest, PressModeTwoStaysPressedAndClicksAgainWithoutThePressSound)
{
  CButtonNode& button = Button();
  // In this mode a release leaves the state at Pressed, so the next press starts from Pressed.
  // That second press still sends the event and shows the click effect, but has no press sound.
  button.m_iPressMode = 2;
  button.m_iEventId = 7;
  button.OnPointerDown({0.0f, 0.0f});
  EXPECT_TRUE(button.OnPointerUp({0.0f, 0.0f}));
  EXPECT_EQ(button.m_state, Pressed);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Press", "Release"}));
  EventEffect(button, "Click")->visible = false;
  EXPECT_TRUE(button.OnPointerDown({0.0f, 0.0f}));
  EXPECT_EQ(Played(), std::vector<std::string>{}) << "no press sound";
  EXPECT_TRUE(EventEffect(button, "Click")->visible);
  EXPECT_EQ(g_pPressedButton, &button);
  EXPECT_TRUE(button.OnPointerUp({0.0f, 0.0f}));
  EXPECT_EQ(events.ids, (std::vector<int>{7, 7}));
  EXPECT_EQ(button.m_state, Pressed);
  // A release outside leaves it pressed too.
  button.OnPointerDown({0.0f, 0.0f});
  EXPECT_FALSE(button.OnPointerUp({3.0f, 0.0f}));
  EXPECT_EQ(button.m_state, Pressed);
}

TEST_F(ButtonNodeTest, HoverPlaysItsSoundOncePerEntryAndHandsTheHoverOn)
{
  CButtonNode& first = Button(Usual(), {0.0f, 0.0f});
  CButtonNode& second = Button(Usual(), {0.0f, 0.0f});
  // Both buttons show the same layout at the same place. With this origin the second one's face
  // reaches from 0.75 to 1.25 in y, so no point used here hits both.
  second.SetOrigin({0.0f, 1.0f}); // drawn and hit one unit higher
  EXPECT_TRUE(first.OnPointerMove({0.0f, 0.0f}));
  EXPECT_EQ(first.m_state, MouseOver);
  EXPECT_EQ(g_pHoveredButton, &first);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Hover"}));
  EXPECT_TRUE(EventEffect(first, "Hovering")->visible);
  // Moves inside: the effect again, the sound not.
  EventEffect(first, "Hovering")->visible = false;
  EXPECT_TRUE(first.OnPointerMove({0.1f, 0.0f}));
  EXPECT_TRUE(EventEffect(first, "Hovering")->visible);
  EXPECT_EQ(Played(), std::vector<std::string>{});
  // Entering the second returns the first to its base state.
  EXPECT_TRUE(second.OnPointerMove({0.0f, 1.0f}));
  EXPECT_EQ(second.m_state, MouseOver);
  EXPECT_EQ(first.m_state, Available);
  EXPECT_EQ(g_pHoveredButton, &second);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Hover"}));
  // The first's sound is re-armed only by a miss.
  EXPECT_TRUE(first.OnPointerMove({0.0f, 0.0f}));
  EXPECT_EQ(Played(), std::vector<std::string>{});
  EXPECT_EQ(second.m_state, Available);
  // x 3 lies beyond the zone's right edge at 1.6. This miss lets the hover sound play again at the
  // next entry; being replaced by the other button as the hovered one did not.
  EXPECT_FALSE(first.OnPointerMove({3.0f, 0.0f}));
  EXPECT_EQ(first.m_state, Available);
  EXPECT_TRUE(first.OnPointerMove({0.0f, 0.0f}));
  EXPECT_EQ(Played(), (std::vector<std::string>{"Hover"}));

  // While one button is pressed another is not lit and stays silent.
  first.OnPointerMove({3.0f, 0.0f});
  ASSERT_TRUE(first.OnPointerDown({0.0f, 0.0f}));
  Played();
  // A miss first, so that the second button's hover sound is armed again. Its silence on the next
  // move then comes from the other button being pressed and not from a sound already used up.
  second.OnPointerMove({3.0f, 0.0f});
  EXPECT_TRUE(second.OnPointerMove({0.0f, 1.0f}));
  EXPECT_EQ(second.m_state, Available);
  EXPECT_EQ(Played(), std::vector<std::string>{});
  EXPECT_EQ(first.m_state, Pressed);
}

TEST_F(ButtonNodeTest, SelectSetFallsBackToTheFirstSetAndSetStateReportsChanges)
{
  CButtonNode& button = Button();
  button.SelectSet(3);
  EXPECT_EQ(button.m_pCurrentSet->id, 3);
  EXPECT_TRUE(Object("Three")->IsVisible());
  EXPECT_FALSE(Object("Face")->IsVisible());
  // No set has the id 42, so the first set is taken and the requested id is changed to that set's
  // id, 0, instead of staying at 42.
  button.SelectSet(42);
  EXPECT_EQ(button.m_pCurrentSet, button.m_sets.head->payload);
  EXPECT_EQ(button.m_iRequestedSetId, 0);
  EXPECT_TRUE(Object("Face")->IsVisible());
  EXPECT_FALSE(Object("Three")->IsVisible());

  // The current state again without force: only base state and the keep flag change.
  EXPECT_FALSE(button.SetState(Available, false, false, true));
  EXPECT_TRUE(button.m_bKeepEffectsWhenHidden);
  EXPECT_EQ(button.m_baseState, Available);
  EXPECT_EQ(button.m_state, Available);
  // Set by hand to differ from the state, so the next call has a base state to change although it
  // reports no change of state. With force, the second argument, the same state counts as a
  // change.
  button.m_baseState = Disabled;
  EXPECT_FALSE(button.SetState(Available, false, true, false));
  EXPECT_EQ(button.m_baseState, Available);
  EXPECT_FALSE(button.m_bKeepEffectsWhenHidden);
  EXPECT_EQ(button.m_pCurrentSet->current, &button.m_pCurrentSet->blocks[0]);
  EXPECT_TRUE(button.SetState(Available, true));

  // Each state differs from the one before it, starting from Available, so each call must return
  // true. Hidden has no block of its own: the current block becomes null and Face, shown in all
  // other states, goes too.
  const struct {
    EButtonState state;
    int block; // -1: none
  } cases[] = {{Pressed, 1}, {Disabled, 2}, {MouseOver, 3}, {Hidden, -1}, {Available, 0}};
  for (const auto& c : cases) {
    EXPECT_TRUE(button.SetState(c.state)) << c.state;
    EXPECT_EQ(button.m_pCurrentSet->current, c.block < 0 ? nullptr : &button.m_pCurrentSet->blocks[c.block])
        << c.state;
    EXPECT_EQ(Object("Down")->IsVisible(), c.state == Pressed) << c.state;
    EXPECT_EQ(Object("Face")->IsVisible(), c.state != Hidden) << c.state;
  }
  EXPECT_EQ(button.m_baseState, Available);
}

// A face drawn as a nested scene: its objects take their own states and
// zone, under the scene's scale.
TEST_F(ButtonNodeTest, ANestedSceneIsOpenedChildByChild)
{
  // Load does not load the inner layout, so it is loaded here, before the button layout whose
  // object refers to it.
  Ulmara::CResourceBase* innerResource = Manager()->FindResource("Layout2D:Inner");
  innerResource->BeginLoad();
  innerResource->EndLoad();
  ASSERT_TRUE(innerResource->IsLoaded());
  Tools::SLayoutObject nested = Child("Layout2D", 3, "Nested", {{"Scale", "Vector2", "2;2"}});
  nested.record = Tools::AssetRecord("Layout2D:Inner");

  CButtonNode& button = Button({nested});
  auto* scene = static_cast<Ulmara::Layout::CSceneObject*>(Object("Nested"));
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->GetLayout(), nullptr);
  IObject* down = scene->GetLayout()->FindObject("root/InnerDown");
  ASSERT_NE(down, nullptr);
  ASSERT_EQ(button.m_sets.count, 1);
  const CButtonNode::SButtonSet& set0 = *button.m_sets.head->payload;
  // The inner objects are sorted into the blocks and the nested scene itself is not counted:
  // Available holds InnerFace, Pressed holds InnerFace and InnerDown.
  EXPECT_EQ(set0.blocks[0].objects.count, 1);
  EXPECT_EQ(set0.blocks[1].objects.count, 2);
  EXPECT_EQ(button.m_pSelectionZone, scene->GetLayout()->FindObject("root/InnerZone"));
  EXPECT_FLOAT_EQ(button.m_scale.x, 2.0f);
  EXPECT_FALSE(down->IsVisible());
  button.SetState(Pressed);
  EXPECT_TRUE(down->IsVisible());
  button.SetState(Available);
  EXPECT_FALSE(down->IsVisible());
}

TEST_F(ButtonNodeTest, PlayEffectsPlacesRewindsAndLoopsTheMatchingEmitters)
{
  CButtonNode& button = Button(Usual(), {0.5f, -0.25f});
  SEffectElement& click = *EventEffect(button, "Click");
  SEffectElement& hover = *EventEffect(button, "Hovering");
  CEmitter& emitter = *click.emitter;
  // The mode is switched on and the emitter left stopping, interrupted and 0.3 s into its run.
  // Each of these must be undone or kept by PlayEffects, which a fresh emitter would not show.
  PP::Magic_SetEmitterPositionMode(emitter.m_iHandle, true);
  emitter.m_iState = CEmitter::kStopping;
  PP::Magic_SetInterrupt(emitter.m_iHandle, true);
  emitter.Update(0.3f);
  // The first argument is a mask of event bits. Click matches one of them and is shown; Hovering
  // has neither bit and keeps its flag.
  button.PlayEffects(OnClick | OnRelease, true);
  EXPECT_TRUE(click.visible);
  EXPECT_FALSE(hover.visible);
  EXPECT_EQ(emitter.m_iState, CEmitter::kPlaying);
  EXPECT_TRUE(PP::Magic_GetLoopMode(emitter.m_iHandle));
  EXPECT_NEAR(PP::Magic_GetPosition(emitter.m_iHandle), PP::Magic_GetInterval1(emitter.m_iHandle), 1e-3);
  EXPECT_TRUE(PP::Magic_GetEmitterPositionMode(emitter.m_iHandle)) << "the mode is restored";
  // Emitter places are in units of half the reference height, with y pointing the other way. At a
  // height of 960 the half is 480, and the button at (0.5, -0.25) puts its emitter at (240, 120).
  const float half = float(click.file ? click.file->m_iReferenceHeight : 960) * 0.5f;
  PP::Magic_SetEmitterPositionMode(emitter.m_iHandle, false);
  const PP::Point at = PP::Magic_GetEmitterPosition(emitter.m_iHandle);
  EXPECT_NEAR(at.x, 0.5f * half, 1e-3f);
  EXPECT_NEAR(at.y, 0.25f * half, 1e-3f) << "y negated";
  button.PlayEffects(OnClick, false);
  EXPECT_FALSE(PP::Magic_GetLoopMode(emitter.m_iHandle));

  button.StopEffects();
  EXPECT_EQ(emitter.m_iState, CEmitter::kStopped);
  EXPECT_EQ(button.m_backgroundEffects.head->payload->GetElement(0)->emitter->m_iState, CEmitter::kStopped);
}

TEST_F(ButtonNodeTest, AnIdleSpineObjectLoopsItsAnimationNamedAnimation)
{
  std::vector<Tools::SLayoutObject> objects = Usual();
  objects.push_back(IdleSpine());
  CButtonNode& button = Button(objects);
  ASSERT_EQ(button.m_idleSpines.count, 1);
  SSpineElement& element = *button.m_idleSpines.head->payload->GetElement(0);
  ASSERT_NE(element.animation, nullptr);
  EXPECT_EQ(element.id, WhileActive);
  EXPECT_STREQ(element.animation->GetCurrentAnimationName(0), "animation");
  EXPECT_TRUE(element.animation->IsLooped(0));
  // Past its one second it starts again: a quarter into the second run.
  button.Update(1.249f); // after the 0.001 s it was started with
  EXPECT_NEAR(element.animation->FindBone("arm")->rotation, 22.5f, 0.05f);
}

TEST_F(ButtonNodeTest, AHiddenButtonDrawsItsEffectsOnlyWhenToldToKeepThem)
{
  std::vector<Tools::SLayoutObject> objects = Usual();
  objects.push_back(IdleSpine());
  CButtonNode& button = Button(objects);
  CEmitter& click = *EventEffect(button, "Click")->emitter;
  // The click effect has to be playing and shown, or it would be missing from the drawing for a
  // reason other than the hidden state.
  button.PlayEffects(OnClick, true);
  ASSERT_EQ(click.m_iState, CEmitter::kPlaying);
  // Drawing poses the emitter at its element; a far place shows whether it was drawn.
  const PP::Point far{9999.0f, 9999.0f};
  // Reports whether Draw moved the emitter back from the far place. It also checks that the Spine
  // renderer was begun in just the same cases, so both kinds of effect follow one rule.
  const auto drawn = [&] {
    PP::Magic_SetEmitterPosition(click.m_iHandle, far);
    const int begins = spineDraws.begins;
    button.Draw();
    const PP::Point at = PP::Magic_GetEmitterPosition(click.m_iHandle);
    const bool effect = at.x != far.x || at.y != far.y;
    EXPECT_EQ(effect, spineDraws.begins > begins) << "the idle Spine object goes with the effects";
    return effect;
  };
  EXPECT_TRUE(drawn()) << "shown";
  // The fourth argument is the keep flag. The second call names the state the button is already in
  // and changes nothing but that flag, which is enough to have the effects drawn again.
  button.SetState(Hidden, false, false, false);
  EXPECT_FALSE(drawn());
  button.SetState(Hidden, false, false, true);
  EXPECT_TRUE(drawn()) << "hidden with keep-effects";
  EXPECT_FALSE(Object("Face")->IsVisible()) << "the button itself stays hidden";
}

// The press sound of a real sound loader on the engine's null output.
class ButtonPressSoundTest : public ButtonNodeTest {
protected:
  void SetUp() override
  {
    // The engine runs before the base SetUp makes the game and loads anything, and TearDown stops
    // it in the reverse order.
    engine.Start(false);
    ButtonNodeTest::SetUp();
    Manager()->AddLoader(new Ulmara::CResourceSound::Loader());
    // Long enough to play on until the test moves the engine's clock.
    ASSERT_TRUE(Tools::WriteOggVorbis(TestDir() + "/Beep.ogg", Tone(4410), 1, int(kSoundRate)));
    std::ofstream(TestDir() + "/Beep.res") << "<R><Sound Name='Sound:Beep' FileName='Beep'/></R>";
    Manager()->AddResourceList("Beep.res", nullptr);
    // Play id 0 counts as no sound to stop; the first play takes it.
    Ulmara::CResourceBase* beep = Manager()->FindResource("Sound:Beep");
    beep->BeginLoad();
    beep->EndLoad();
    // Plays and stops the sound once so that id 0 is used up. The press in the test then gets
    // another id, one the button can stop.
    engine.module.Stop(engine.module.Play(static_cast<Ulmara::CResourceSound*>(beep)->GetData(), 5, 1.0f, -1.0f, 1.0f));
  }
  void TearDown() override
  {
    ButtonNodeTest::TearDown(); // the sounds go before the module
    engine.Stop();
  }
  SGameParts Parts() override
  {
    SGameParts parts = AllParts();
    // Leaves out the recording fake, so the game plays through a real loader and the sound module
    // can be asked whether a handle is playing.
    parts.soundLoader = {};
    return parts;
  }

  SoundEngine engine;
};

TEST_F(ButtonPressSoundTest, AClickStopsThePressSoundUnlessTheButtonKeepsIt)
{
  CButtonNode& button = Button({Sprite("Face", "1;0.5", "0;0", {{"UI_SetID", "int", "0"}}),
                                Sound("Press", "Pressed", "Sound:Beep")});
  // The kept sound comes first and still plays when the second press begins. That press stores a
  // new handle in m_pressedHandle, so the last check is about the second sound only.
  for (bool keep : {true, false}) {
    button.m_bKeepPressSound = keep;
    ASSERT_TRUE(button.OnPointerDown({0.0f, 0.0f}));
    ASSERT_TRUE(Ulmara::g_pSoundModule->IsPlaying(button.m_pressedHandle)) << keep;
    ASSERT_TRUE(button.OnPointerUp({0.0f, 0.0f}));
    EXPECT_EQ(Ulmara::g_pSoundModule->IsPlaying(button.m_pressedHandle), keep) << keep;
  }
}

} // namespace
