/*
 * Checks what the dialog base class does for its derived dialogs: cutting a layout into render
 * runs, building its node, loading resources, passing the pointer to buttons and asking to be
 * opened. One layout file with eleven root objects serves the tests, and NotingDialog records
 * which hooks the base calls and in what order. SetUp only registers the layout and gives the
 * dialog its resource. Tests that need the objects call LoadLayout first, as building from the
 * layout fails before that. The last test stands apart and checks the table of dialog ids.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Text/ulResourceFont.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Tests/Common/TestFont.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Ovenfly/SpriteScreen.h"
#include "Tools/LayoutWriter.h"

namespace {

using namespace Ovenfly;

Tools::SLayoutObject Object(const char* type, int typeId, const char* name, const char* element = nullptr,
                            const char* size = "0.2;0.2", const char* offset = "0;0")
{
  Tools::SLayoutObject object = PlacedObject(type, typeId, name, size, offset);
  if (element)
    object.properties.push_back({"UI_Element", "string", element});
  // A text needs a font and a text source of its own. The font is Font:Box, which LoadLayout
  // therefore loads ahead of the layout.
  if (typeId == 4) {
    object.properties.push_back({"Asset", "Asset", "Font:Box"});
    object.textSource = Tools::SLayoutTextSource{};
    object.textSource->text = "T";
  }
  return object;
}

// A dialog that notes what the base asks of it and can claim runs.
class NotingDialog : public CBaseDialogNode {
public:
  NotingDialog() : CBaseDialogNode("LevelStart", EDialogID::LevelStart, nullptr) {}
  bool ClaimLayoutObject(IObject* first, CRenderDataArray*, int, int, int) override
  {
    // The base asks once per run and passes the run's first object, so the claims list shows where
    // runs begin. Returning true takes the run away from the base. The default claimKind of -1
    // matches none of the types used here.
    claims.push_back(first->GetName());
    return first->GetTypeID() == claimKind;
  }
  void AddLayoutRootObject(IObject* object) override { roots.push_back(object->GetName()); }
  void BeforeLoad() override { notes.push_back("BeforeLoad"); }
  void RequestLayoutResources(bool first) override { notes.push_back(first ? "Request1" : "Request2"); }

  int claimKind = -1;
  std::vector<std::string> claims, roots, notes;
};

// Answers as told and counts what it was asked.
class CountingButton : public CButtonNode {
public:
  explicit CountingButton(bool answer) : CButtonNode("Counting"), answer(answer) {}
  // The comma counts the call first and then returns the fixed answer, so refused calls are
  // counted too.
  bool OnPointerDown(const Vector2&) override { return ++downs, answer; }
  bool OnPointerUp(const Vector2&) override { return ++ups, answer; }
  bool OnPointerMove(const Vector2&) override { return ++moves, answer; }
  bool answer;
  int downs = 0, ups = 0, moves = 0;
};

struct EventNotes : Ulmara::IEventHandler {
  void OnEvent(const Ulmara::SEvent* event) override
  {
    // The cast is unchecked, so this handler may only be registered for events whose argument is a
    // CDialogArg or null. A null argument is noted as -1.
    const auto* arg = static_cast<const CDialogArg*>(event->args);
    seen.push_back({event->id, arg ? arg->m_iDialogId : -1});
  }
  std::vector<std::pair<int, int>> seen;
};

// The dialog layout written with the layout writer and loaded on a headless
// screen.
class BaseDialogs : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartFrame();
    manager = screen.StartWithLayouts(ContentDir(), context, dispatcher);
    Tools::SLayoutFile file;
    // The order matters. A and B stand together to form one run, and T separates them from C. Two
    // objects are HiddenZone dummies, and Case spells the name in lower case to show that the
    // match is exact.
    file.xmlObjects = {Object("Dummy", 0, "Zone1", "HiddenZone", "0.4;0.2", "0.1;0.2"),
                       Object("Sprite2D", 1, "A"),
                       Object("Sprite2D", 1, "B"),
                       Object("Text", 4, "T"),
                       Object("Sprite2D", 1, "C"),
                       Object("Layout2D", 3, "S1"),
                       Object("Layout2D", 3, "S2"),
                       Object("Layout2D", 3, "S3"),
                       Object("Dummy", 0, "Case", "hiddenzone", "9;9"),
                       Object("Dummy", 0, "Zone2", "HiddenZone", "0.6;0.4", "-0.2;0.1"),
                       Object("Dummy", 0, "Plain")};
    std::ofstream(ContentDir() + "/Dialog.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(ContentDir() + "/Dialog.res")
        << "<R><Font Name='Font:Box' FileName='Box'/><Layout2D Name='Layout2D:Dialog' FileName='Dialog'/></R>";
    manager->AddResourceList("Dialog.res", nullptr);
    dialog.m_pLayoutResource = manager->FindResource("Layout2D:Dialog");
  }
  void TearDown() override
  {
    screen.Stop();
    RenderTest::TearDown();
  }
  void LoadLayout()
  {
    for (const char* name : {"Font:Box", "Layout2D:Dialog"}) {
      Ulmara::CResourceBase* resource = manager->FindResource(name);
      resource->BeginLoad();
      resource->EndLoad();
      // A failed assertion leaves only this helper; the calling test carries on.
      ASSERT_TRUE(resource->IsLoaded()) << name;
    }
  }
  static std::vector<int> Kinds(const CRenderDataArray& list)
  {
    std::vector<int> kinds;
    for (auto* node = list.m_children.head; node; node = node->next)
      kinds.push_back(node->payload->m_iObjectKind);
    return kinds;
  }

  Ulmara::CAppContext context = MakeContext(64, 64);
  Ulmara::CEventDispatcher dispatcher;
  SpriteScreen screen;
  Ulmara::CResourceManager* manager = nullptr;
  // Built together with the fixture, before SetUp starts the screen. The default size test depends
  // on that.
  NotingDialog dialog;
};

TEST_F(BaseDialogs, StartsClosedWithItsDefaults)
{
  EXPECT_TRUE(dialog.IsClosed());
  EXPECT_TRUE(dialog.IsClosingDone());
  EXPECT_FALSE(dialog.m_bLoaded);
  EXPECT_EQ(dialog.m_iLoadStep, 1);
  EXPECT_EQ(dialog.m_uShadeColor, 0xA8000000u);
  // Made before there was a back buffer: the aspect is 4/3.
  EXPECT_FLOAT_EQ(dialog.m_size.x, 2.0f);
  // The width is 4/3 times 1.5, which is 2.0, and the box is centred, so it runs from -1 to 1. The
  // height of 1 gives 0.5 upwards.
  EXPECT_FLOAT_EQ(dialog.m_max.y, 0.5f);
  EXPECT_FLOAT_EQ(dialog.m_min.x, -1.0f);
  NotingDialog square;
  EXPECT_FLOAT_EQ(square.m_size.x, 1.5f) << "the 64 x 64 screen's aspect times 1.5";
  EXPECT_FALSE(dialog.ShowsDialogBelow());
  EXPECT_TRUE(dialog.Reshow());
}

TEST_F(BaseDialogs, RunsAreCutByKindAndTheLastHiddenZoneIsRecorded)
{
  LoadLayout();
  CRenderDataArray list;
  dialog.BuildContainerRenderData(&list, dialog.GetLayout(), nullptr);
  // A+B, T, C, then one composite per scene; the dummies give nothing.
  EXPECT_EQ(Kinds(list), (std::vector<int>{1, 4, 1, 3, 3, 3}));
  // A and B share one entry. The claims that follow agree: B is not asked about because it is
  // inside A's run, each scene is asked about by itself, and the dummies are not offered at all.
  EXPECT_EQ(list.m_children.head->payload->m_iCount, 2);
  EXPECT_EQ(dialog.claims, (std::vector<std::string>{"A", "T", "C", "S1", "S2", "S3"}));
  EXPECT_NEAR(dialog.m_hiddenZoneSize.x, 0.6f, 1e-5f) << "the later zone wins, another case is none";
  EXPECT_NEAR(dialog.m_hiddenZoneSize.y, 0.4f, 1e-5f);
  EXPECT_NEAR(dialog.m_hiddenZoneCenter.x, -0.2f, 1e-5f);
  EXPECT_NEAR(dialog.m_hiddenZoneCenter.y, 0.1f, 1e-5f);

  // A claimed run gives nothing more.
  NotingDialog claiming;
  // The new dialog borrows the layout that is already loaded, so no second load is needed. With 4
  // claimed, the text's entry is missing, yet A with B and C stay two entries: the claimed run
  // still separates them.
  claiming.m_pLayoutResource = dialog.m_pLayoutResource;
  claiming.claimKind = 4;
  CRenderDataArray claimed;
  claiming.BuildContainerRenderData(&claimed, claiming.GetLayout(), nullptr);
  EXPECT_EQ(Kinds(claimed), (std::vector<int>{1, 1, 3, 3, 3}));
}

TEST_F(BaseDialogs, ElementListsBecomeOneArrayPerGroup)
{
  LoadLayout();
  Ulmara::Layout::CLayout2D* layout = dialog.GetLayout();
  auto at = [&](const char* name) { return layout->FindObject((std::string("root/") + name).c_str()); };
  // The last three numbers of an element are its id, flags and layer, which are read back from the
  // scene's array as 9, 8 and 2. Sprites A and B are merged, but S1 and S2 remain one array each
  // although they are neighbours of the same kind.
  std::vector<SRenderElement> elements = {
      {at("A"), 0.1f, 0.2f, 1, 1, 3, 5, 7}, {at("B"), 0, 0, 1, 1}, {at("T"), 0, 0, 1, 1},
      {at("S1"), 0, 0, 1, 1, 9, 8, 2},      {at("S2"), 0, 0, 1, 1}, {at("C"), 0, 0, 1, 1}};
  Ulmara::CList<CRenderDataArray*> arrays;
  dialog.BuildRenderArrays(elements, arrays);
  std::vector<int> kinds;
  for (auto* node = arrays.head; node; node = node->next)
    kinds.push_back(node->payload->m_iObjectKind);
  EXPECT_EQ(kinds, (std::vector<int>{1, 4, 3, 3, 1}));
  CRenderDataArray* sprites = arrays.head->payload;
  // The capacity matches the group: two sprites, A and B.
  EXPECT_EQ(sprites->m_iCapacity, 2);
  CRenderDataArray* scene = arrays.head->next->next->payload;
  EXPECT_EQ(scene->m_iId, 9);
  EXPECT_EQ(scene->m_iFlags, 8);
  EXPECT_EQ(scene->m_iLayer, 2);
  EXPECT_EQ(scene->m_pObject, nullptr);
  // The list holds plain pointers and the arrays belong to the caller, who has to delete them.
  for (auto* node = arrays.head; node; node = node->next)
    delete node->payload;
  // No array is made for a null element list, nor for kind 5, even when there are elements. An
  // empty list of elements gives no arrays either.
  EXPECT_EQ(dialog.CreateRenderArray(nullptr, 1), nullptr);
  std::vector<SRenderElement> graphs = {{at("A"), 0, 0, 1, 1}};
  EXPECT_EQ(dialog.CreateRenderArray(&graphs, 5), nullptr);
  Ulmara::CList<CRenderDataArray*> none;
  dialog.BuildRenderArrays({}, none);
  EXPECT_EQ(none.count, 0);
}

TEST_F(BaseDialogs, BuildingNeedsTheLoadedLayout)
{
  // Before the layout is loaded, building reports false and leaves the node null, so it can be
  // tried again later.
  EXPECT_FALSE(dialog.BuildFromLayout());
  EXPECT_EQ(dialog.m_pLayoutNode, nullptr);
  LoadLayout();
  ASSERT_TRUE(dialog.BuildFromLayout());
  ASSERT_NE(dialog.m_pLayoutNode, nullptr);
  // The node's name does not come from the dialog, which is called LevelStart.
  EXPECT_EQ(dialog.m_pLayoutNode->m_sName, "SpecialOfferMachine");
  // Every root object is handed over in file order, including the dummies that give no render
  // data.
  EXPECT_EQ(dialog.roots.size(), 11u);
  EXPECT_EQ(dialog.roots.front(), "Zone1");
  dialog.SetOffset({0.0f, 0.25f});
  EXPECT_FLOAT_EQ(dialog.m_pLayoutNode->m_position.y, 0.25f);
  // Put into a later state by hand, so that Clear has something to undo. It drops the node, closes
  // the dialog and returns the load step to 1.
  dialog.m_bOpen = true;
  dialog.m_iLoadStep = 2;
  dialog.Clear();
  EXPECT_EQ(dialog.m_pLayoutNode, nullptr);
  EXPECT_FALSE(dialog.m_bOpen);
  EXPECT_EQ(dialog.m_iLoadStep, 1);
}

TEST_F(BaseDialogs, LoadingInOneOrTwoSteps)
{
  Ulmara::CResourceBase* layout = dialog.m_pLayoutResource;
  // Without m_bLoadsInSteps the step number does not matter: 7 still loads everything in one call
  // and requests the layout once. Unload gives that request back and clears the release flag.
  dialog.Load(7);
  EXPECT_EQ(dialog.notes, std::vector<std::string>{"BeforeLoad"});
  EXPECT_TRUE(dialog.m_bLoaded);
  EXPECT_EQ(layout->m_iRequestCount, 1);
  dialog.m_bReleaseOnUnload = true;
  dialog.Unload();
  EXPECT_FALSE(dialog.m_bLoaded);
  EXPECT_FALSE(dialog.m_bReleaseOnUnload);
  EXPECT_EQ(layout->m_iRequestCount, 0);

  // Not loaded: nothing, the flag stays.
  dialog.m_bReleaseOnUnload = true;
  dialog.Unload();
  EXPECT_TRUE(dialog.m_bReleaseOnUnload);

  dialog.notes.clear();
  dialog.m_bLoadsInSteps = true;
  // Step 1 runs BeforeLoad and the first request but does not count as loaded. Step 3 leaves no
  // note, and step 2 makes the second request and completes the load.
  dialog.Load(1);
  EXPECT_FALSE(dialog.m_bLoaded);
  dialog.Load(3);
  dialog.Load(2);
  EXPECT_TRUE(dialog.m_bLoaded);
  EXPECT_EQ(dialog.notes, (std::vector<std::string>{"BeforeLoad", "Request1", "Request2"}));
  EXPECT_EQ(layout->m_iRequestCount, 0) << "the dialog requests its own resources";
}

TEST_F(BaseDialogs, ThePointerReachesTheButtons)
{
  auto* first = new CountingButton(true);
  auto* second = new CountingButton(true);
  dialog.m_buttons.PushBack(first);
  dialog.m_buttons.PushBack(second);
  // Down and up stop at the first button that answers true, which is why the second one stays at
  // zero. A move goes on to the other buttons even after one has taken it.
  EXPECT_TRUE(dialog.OnPointerDown({0, 0}));
  EXPECT_TRUE(dialog.OnPointerUp({0, 0}));
  EXPECT_EQ(first->downs + first->ups, 2);
  EXPECT_EQ(second->downs + second->ups, 0) << "the first taker ends the walk";
  EXPECT_TRUE(dialog.OnPointerMove({0, 0}));
  EXPECT_EQ(second->moves, 1) << "every button hears a move";
  dialog.SetChildrenEnabled(false);
  EXPECT_FALSE(first->m_bInputEnabled);

  dialog.m_bVisible = false;
  EXPECT_FALSE(dialog.OnPointerDown({0, 0}));
  EXPECT_FALSE(dialog.OnPointerUp({0, 0}));
  EXPECT_FALSE(dialog.OnPointerMove({0, 0}));
  // Three is one down, one up and one move from before the dialog was hidden. The calls after that
  // returned false and reached no button.
  EXPECT_EQ(first->downs + first->ups + first->moves, 3);
}

TEST_F(BaseDialogs, RequestOpenSendsShowDialogOnlyWhileClosed)
{
  EventNotes notes;
  // Registered for id 26 only, the event that asks for a dialog to be shown, with the dialog's id
  // in its argument.
  dispatcher.AddHandler(&notes, 26);
  dialog.m_pDispatcher = &dispatcher;
  EXPECT_TRUE(dialog.RequestOpen());
  dialog.m_bOpen = true;
  // An open dialog refuses and sends nothing, so only the first request is in the notes.
  EXPECT_FALSE(dialog.RequestOpen());
  EXPECT_EQ(notes.seen, (std::vector<std::pair<int, int>>{{26, EDialogID::LevelStart}}));
  // The notes are local while the dispatcher belongs to the fixture, so the handler has to be
  // removed before the test returns.
  dispatcher.RemoveHandler(&notes);
  // Without owner nothing is closed.
  dialog.Close(true);
}

TEST_F(BaseDialogs, CreatedButtonsAreVisibleAndCarryTheirEvent)
{
  CDialogArg arg;
  CButtonNode* button = dialog.CreateButton("Close", nullptr, 23, &arg);
  EXPECT_EQ(dialog.m_buttons.count, 1);
  EXPECT_EQ(button->m_iEventId, 23);
  // The button keeps the address it was given, not a copy, so an argument must live as long as the
  // button may send it.
  EXPECT_EQ(button->m_pEventArg, &arg);
  EXPECT_TRUE(button->IsVisible());
}

TEST(DialogIds, TheTableHoldsNinetySevenIdsAndSixtySixDialogs)
{
  // Valid ids run from 1 to 97, and the numbers just outside give null. An id in the range can
  // still have no dialog object; its nodeName is then null, as for BuyMoreCoins.
  EXPECT_EQ(FindDialogInfo(0), nullptr);
  EXPECT_EQ(FindDialogInfo(98), nullptr);
  EXPECT_STREQ(FindDialogInfo(95)->scriptName, "Beginner'sPackPopup");
  EXPECT_STREQ(FindDialogInfo(95)->nodeName, "Beginner'sPackPopup");
  EXPECT_EQ(EDialogID::BeginnersPackPopup, 95);
  EXPECT_STREQ(FindDialogInfo(EDialogID::Lose)->nodeName, "Lose_Screen_Dialog");
  EXPECT_EQ(FindDialogInfo(EDialogID::BuyMoreCoins)->nodeName, nullptr);
  int objects = 0;
  // Counts the entries with a node name. Each id from 1 to 97 must have an entry, since the result
  // is used without a null check.
  for (int id = 1; id <= 97; ++id)
    objects += FindDialogInfo(id)->nodeName != nullptr;
  EXPECT_EQ(objects, kDialogObjectCount);
  EXPECT_EQ(DialogConstructionOrder()[0], EDialogID::ChallengeStart);
  // Index 65 is the last of the 66 places in the construction order.
  EXPECT_EQ(DialogConstructionOrder()[65], EDialogID::IDCopied);
}

} // namespace
