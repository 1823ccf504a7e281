/*
 * Exercises the engine's named parameters: what registration puts in the global list, and how the
 * world-view-projection product is built and kept current. A prototype such as Zarn_WVP is looked
 * up globally and instantiated into a local list, which gains its own Zarn_W if it has none yet.
 * Refresh then recomputes the product when an input has changed and raises its version. Camera
 * changes arrive through Render::g_Transform, global state that the fixture resets along with the
 * engine's.
 */
#include "Tests/Common/FatalCatcher.h"

#include "ZarN/GlobalParams.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZTransform.h"

#include <string>
#include <vector>

namespace {

using namespace Zarn;

// The camera moves through the engine's transform state: view changes,
// projection stays identity.
void SetView(const M4& view)
{
  Render::g_Transform.view.matrix = view;
  // The updater goes by this counter, so a matrix stored without raising it goes unnoticed by the
  // next Refresh.
  ++Render::g_Transform.view.counter;
}

class GlobalParams : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetEngineStateForTests();
    Render::ResetTransforms();
  }
  void TearDown() override
  {
    ResetEngineStateForTests();
  }
};

TEST_F(GlobalParams, RegistrationFillsTheListInOrder)
{
  RegisterGlobalParams();
  struct Expected {
    const char* name;
    bool prototype;
    uint8_t type;
  };
  // New entries go in front, so the list reads the registration backwards.
  const std::vector<Expected> expected = {
      {"Zarn_WVP", true, paramtype_M4},          {"Zarn_Env", false, paramtype_TexCube},
      {"Zarn_PassClearEnv", false, paramtype_TexCube}, {"Zarn_ViewDnRt", false, paramtype_V3},
      {"Zarn_ViewDnLt", false, paramtype_V3},    {"Zarn_ViewUpRt", false, paramtype_V3},
      {"Zarn_ViewUpLt", false, paramtype_V3},    {"Zarn_CameraDir", false, paramtype_V3},
      {"Zarn_CameraPos", false, paramtype_V3},   {"Zarn_Bone", true, paramtype_M4Arr},
      {"Zarn_W", true, paramtype_M4},            {"Zarn_VP", false, paramtype_M4},
  };
  // Checked first and fatally, because the walk below takes as many steps as the table has rows.
  ASSERT_EQ(g_GlobalParams.Count(), static_cast<int>(expected.size()));
  auto* node = g_GlobalParams.Head();
  for (const Expected& e : expected) {
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->entry->name, e.name);
    EXPECT_EQ(node->entry->IsPrototype(), e.prototype) << e.name;
    EXPECT_EQ(node->entry->type, e.type) << e.name;
    node = node->next;
  }
  // The unchecked casts rest on the table above: Zarn_WVP is a prototype and Zarn_VP an ordinary
  // parameter.
  EXPECT_NE(static_cast<CNamedProto*>(g_GlobalParams.Find("Zarn_WVP"))->instancer, nullptr);
  EXPECT_NE(static_cast<CNamedParam*>(g_GlobalParams.Find("Zarn_VP"))->updater, nullptr);
}

TEST_F(GlobalParams, InstantiatingWvpIntoAnEmptyListAddsWorldThenWvp)
{
  RegisterGlobalParams();
  auto* wvpProto = static_cast<CNamedProto*>(g_GlobalParams.Find("Zarn_WVP"));
  CNamedParamList list;
  CNamedParam* wvp = list.Instantiate(wvpProto);

  ASSERT_EQ(list.Count(), 2);
  // New entries go in front, so finding the product at the head means Zarn_W was added before it.
  EXPECT_EQ(list.Head()->entry, wvp);
  EXPECT_STREQ(wvp->name, "Zarn_WVP");
  EXPECT_EQ(wvp->prototype, wvpProto);
  EXPECT_NE(wvp->updater, nullptr);
  CNamedParamBase* world = list.Head()->next->entry;
  EXPECT_STREQ(world->name, "Zarn_W");
  EXPECT_EQ(static_cast<CNamedParam*>(world)->prototype, g_GlobalParams.Find("Zarn_W"));
  // The view-projection is not copied into the list, yet the product follows the camera, as the
  // next test shows.
  EXPECT_EQ(list.Find("Zarn_VP"), nullptr);
}

TEST_F(GlobalParams, WvpFollowsWorldAndViewProjection)
{
  RegisterGlobalParams();
  CNamedParamList list;
  CNamedParam* wvp = list.Instantiate(static_cast<CNamedProto*>(g_GlobalParams.Find("Zarn_WVP")));
  M4& world = ParamAs<CNamedParamM4>(static_cast<CNamedParam*>(list.Find("Zarn_W"))).value;
  const M4& result = ParamAs<CNamedParamM4>(wvp).value;

  TranslationM4(world, 1, 2, 3);
  M4 view;
  SetView(ScaleM4(view, 2, 2, 2));
  wvp->Refresh();
  EXPECT_EQ(wvp->version, 1);
  // Row vectors: world first, then the scale, so the translation doubles.
  EXPECT_EQ(result.m[3][0], 2);
  EXPECT_EQ(result.m[3][1], 4);
  EXPECT_EQ(result.m[3][2], 6);
  EXPECT_EQ(result.m[0][0], 2);

  wvp->Refresh();
  EXPECT_EQ(wvp->version, 1) << "nothing moved";

  // Only the camera changes.
  SetView(ScaleM4(view, 3, 3, 3));
  wvp->Refresh();
  EXPECT_EQ(wvp->version, 2);
  EXPECT_EQ(result.m[3][0], 3);

  // Only the world changes: its owner bumps the version.
  TranslationM4(world, 1, 0, 0);
  auto* worldParam = static_cast<CNamedParam*>(list.Find("Zarn_W"));
  // Writing through the reference leaves the version as it was, so the change has to be announced
  // here for Refresh to pick it up.
  ++worldParam->version;
  wvp->Refresh();
  EXPECT_EQ(wvp->version, 3);
  // This entry proves the update: it was 2 * 3 = 6 and is now 0 * 3 = 0, while m[3][0] is 1 * 3 =
  // 3 both times.
  EXPECT_EQ(result.m[3][1], 0);
  EXPECT_EQ(result.m[3][0], 3);
}

TEST_F(GlobalParams, ViewProjectionCopiesOnlyOnNewCounter)
{
  RegisterGlobalParams();
  auto* vp = static_cast<CNamedParam*>(g_GlobalParams.Find("Zarn_VP"));
  M4 view;
  view.SetIdentity().m[1][2] = 7;
  SetView(view);
  vp->Refresh();
  EXPECT_EQ(vp->version, 1);
  EXPECT_EQ(ParamAs<CNamedParamM4>(vp).value.m[1][2], 7);
  Render::g_Transform.view.matrix.m[1][2] = 8; // same counter: not seen
  vp->Refresh();
  EXPECT_EQ(vp->version, 1);
  EXPECT_EQ(ParamAs<CNamedParamM4>(vp).value.m[1][2], 7);
}

TEST_F(GlobalParams, ExistingWorldOfAnotherTypeIsFatal)
{
  RegisterGlobalParams();
  CNamedParamList list;
  // Takes the name with a vector type, so the instancer finds a Zarn_W that cannot serve as its
  // matrix.
  list.CreateParam(paramtype_V3, "Zarn_W");
  SR_EXPECT_FATAL(list.Instantiate(static_cast<CNamedProto*>(g_GlobalParams.Find("Zarn_WVP"))),
                  "Parameter paramtype_M4 \"Zarn_W\" is already stored with different type paramtype_V3");
}

TEST_F(GlobalParams, ExistingWorldParameterIsUsed)
{
  RegisterGlobalParams();
  CNamedParamList list;
  CNamedParam* world = list.CreateParam(paramtype_M4, "Zarn_W");
  list.Instantiate(static_cast<CNamedProto*>(g_GlobalParams.Find("Zarn_WVP")));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Find("Zarn_W"), world);
}

TEST_F(GlobalParams, InitRegistersOnceAndShutdownDropsTheInstancer)
{
  Init();
  Init();
  // Registering twice would have given 24 entries.
  EXPECT_EQ(g_GlobalParams.Count(), 12);
  auto* wvpProto = static_cast<CNamedProto*>(g_GlobalParams.Find("Zarn_WVP"));
  // The prototype is looked up beforehand and read afterwards, so the test relies on the entry
  // itself outliving Shutdown.
  Shutdown();
  EXPECT_EQ(wvpProto->instancer, nullptr);
}

} // namespace
