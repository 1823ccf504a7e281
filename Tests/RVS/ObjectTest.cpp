#include <gtest/gtest.h>

#include "RVS/Object.h"
#include "Tests/RVS/RvsFakes.h"

namespace {

TEST(RvsObject, InitCopiesReferencesOrClearsThem)
{
  RvsClientRig rig;
  RVS::Object object;
  object.Init(&rig.settings);
  EXPECT_EQ(object.GetManager(), &rig.manager);
  EXPECT_EQ(object.GetSettings(), &rig.settings);
  EXPECT_EQ(object.GetSession(), &rig.session);
  EXPECT_EQ(object.GetUtils(), rig.utils.get());
  EXPECT_EQ(object.GetConsole(), &rig.console);
  // A reference the source lacks stays none.
  EXPECT_EQ(object.GetDLC(), nullptr);
  EXPECT_EQ(object.GetListener(), nullptr);
  object.Init(nullptr);
  EXPECT_EQ(object.GetManager(), nullptr);
  EXPECT_EQ(object.GetSettings(), nullptr);
  EXPECT_EQ(object.GetUtils(), nullptr);
  EXPECT_EQ(object.GetConsole(), nullptr);
}

TEST(RvsObject, PostedTaskRunsOnceAtTheNextManagerUpdate)
{
  RvsClientRig rig;
  RVS::Object object;
  object.Init(&rig.console);
  int runs = 0;
  RVS::Object* argument = nullptr;
  object.Post([&](RVS::Object* manager) {
    ++runs;
    argument = manager;
  });
  EXPECT_EQ(runs, 0);
  rig.manager.Update();
  rig.manager.Update();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(argument, &rig.manager);
}

TEST(RvsObject, TaskPostedWithoutAManagerIsDropped)
{
  RVS::Object object;
  bool ran = false;
  object.Post([&](RVS::Object*) { ran = true; });
  EXPECT_FALSE(ran);
}

} // namespace
