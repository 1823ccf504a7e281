/*
 * Checks how a DLC list is taken over, refused, stored and restored. A list is a JSON object with
 * cid, href and files; ParseDLC replaces the current list only when all three are present with the
 * right types, then stores the new one and tells the manager's listener at the next update.
 * Restore reads the stored text back and reports it in the same way, flagged as coming from
 * storage.
 */
#include <gtest/gtest.h>

#include "RVS/ManagerListener.h"
#include "Tests/RVS/DlcRig.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using RVS::Context::DLCFile;

// Keeps the list updates and ignores the other calls; the flag is true for a list that came from
// storage.
struct DlcListUpdates : RVS::ManagerListener {
  void OnUpdateData(RVS::Commands::BaseCommand*, const nlohmann::json&, bool) override {}
  void OnSessionExpired() override {}
  void OnDLCUpdated(RVS::Context::DLC* dlc, bool fromStorage) override { updates.emplace_back(dlc, fromStorage); }
  std::vector<std::pair<RVS::Context::DLC*, bool>> updates;
};

constexpr char kDlcListGood[] =
  R"({"cid":"c1","href":["cdn-a","cdn-b"],"files":{"a.zip":{"p":"packs","h":"abc","s":123,"cdn":false},"b":{}}})";
// Ends in the game version that DlcRig sets, so the two must change together.
constexpr char kDlcListStorageKey[] = "RVS::DLC::DLC::1.2.3.4";

TEST(RvsDlcList, AListLackingAMemberOrOfWrongTypesKeepsTheOldOne)
{
  DlcRig dlc;
  ASSERT_TRUE(dlc.Parse(kDlcListGood));
  // The first three lists lack one member each, the next two are not objects, and the others have
  // a member of the wrong type, once only in a single element of href.
  const std::vector<const char*> refused = {
    R"({"files":{},"href":[]})",
    R"({"cid":"c2","href":[]})",
    R"({"cid":"c2","files":{}})",
    "null",
    "[]",
    R"({"cid":7,"files":{},"href":[]})",
    R"({"cid":"c2","files":[],"href":[]})",
    R"({"cid":"c2","files":{},"href":["a",1]})",
    R"({"cid":"c2","files":{},"href":"a"})",
  };
  for (const char* list : refused) {
    SCOPED_TRACE(list);
    dlc.lines.clear();
    EXPECT_FALSE(dlc.Parse(list));
    // One warning for each refused list, while id, files and servers all stay: nothing is taken
    // over by halves.
    ASSERT_EQ(dlc.lines.size(), 1u);
    EXPECT_EQ(dlc.lines[0], std::make_pair(int(RVS::Utils::kWarning), std::string("DLC::ParseDLC Failed('json parse error')")));
    EXPECT_EQ(dlc.dlc.GetContentId(), "c1");
    EXPECT_NE(dlc.dlc.FindFile("a.zip"), nullptr);
    EXPECT_EQ(dlc.dlc.GetContentServers(), (std::vector<std::string>{"cdn-a", "cdn-b"}));
  }
}

TEST(RvsDlcList, FilesTakeTheirValuesOrDefaultsAndOnlyPlainNames)
{
  DlcRig dlc;
  // A bad file entry does not refuse the whole list. Wrong types in b and a number in place of c
  // fall back to defaults, while names that are empty or could lead out of the folder are left
  // out.
  ASSERT_TRUE(dlc.Parse(R"({"cid":"c1","href":[],"files":{
    "a.zip":{"p":"packs","h":"abc","s":123,"cdn":false},
    "b":{"p":1,"h":null,"s":-4,"cdn":"no"},
    "c":7,
    "../up":{}, "sub/file":{}, "back\\slash":{}, "..":{}, "":{}}})"));
  const DLCFile* a = dlc.dlc.FindFile("a.zip");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->folder, "packs");
  EXPECT_EQ(a->hash, "abc");
  EXPECT_EQ(a->size, 123u);
  EXPECT_FALSE(a->useContentServers);
  EXPECT_EQ(a->downloading, 0);
  for (const char* name : {"b", "c"}) {
    const DLCFile* file = dlc.dlc.FindFile(name);
    ASSERT_NE(file, nullptr) << name;
    EXPECT_EQ(file->name, name);
    EXPECT_EQ(file->folder, "");
    EXPECT_EQ(file->hash, "");
    EXPECT_EQ(file->size, 0u);
    EXPECT_TRUE(file->useContentServers);
  }
  for (const char* name : {"../up", "sub/file", "back\\slash", "..", ""})
    EXPECT_EQ(dlc.dlc.FindFile(name), nullptr) << name;
}

TEST(RvsDlcList, AGoodListIsStoredAndComesBackAtTheNextFirstStart)
{
  DlcListUpdates updates;
  std::string stored;
  {
    DlcRig first;
    first.rig.references.listener = &updates;
    // DlcRig's constructor has already handed over its references, without this listener, so they
    // are set again.
    first.dlc.SetReferences(first.rig.references);
    ASSERT_TRUE(first.Parse(kDlcListGood));
    EXPECT_EQ(first.dlc.GetContentId(), "c1");
    stored = first.rig.utils->GetValue(kDlcListStorageKey);
    // Compared as parsed JSON, because the stored text may differ in spacing and key order.
    EXPECT_EQ(nlohmann::json::parse(stored), nlohmann::json::parse(kDlcListGood));
    // Told at the manager's next update.
    EXPECT_TRUE(updates.updates.empty());
    first.rig.manager.Update();
    EXPECT_EQ(updates.updates, (std::vector<std::pair<RVS::Context::DLC*, bool>>{{&first.dlc, false}}));
  }
  updates.updates.clear();

  struct Case {
    const char* what;
    std::string text;
    bool restored;
  };
  const std::vector<Case> cases = {
    {"stored list", stored, true},
    {"text that does not parse", "{\"cid\":", false},
    {"nothing stored", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DlcRig next;
    next.rig.utils->SetValue(kDlcListStorageKey, c.text);
    // Another game version's list is not this one's.
    next.rig.utils->SetValue("RVS::DLC::DLC::0.9", kDlcListGood);
    // A new context is used because the rig's own had its Restore in the constructor, before the
    // text was put into storage.
    RVS::Context::DLC restored;
    RVS::Object::References references = next.rig.references;
    references.listener = &updates;
    restored.SetReferences(references);
    restored.Restore();
    next.rig.manager.Update();
    EXPECT_EQ(restored.GetContentId(), c.restored ? "c1" : "");
    EXPECT_EQ(restored.FindFile("a.zip") != nullptr, c.restored);
    // A restore that finds no usable list leaves the context empty and tells nobody.
    EXPECT_EQ(updates.updates.size(), c.restored ? 1u : 0u);
    if (c.restored) {
      EXPECT_EQ(updates.updates[0], std::make_pair(&restored, true));
    }
    updates.updates.clear();
  }
}

} // namespace
