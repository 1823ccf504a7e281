/*
 * Feeds small resource lists to the manager and checks what they register: names, paths, load
 * flags, reference counts and dependencies. Reading a list registers its entries at once and
 * follows nested lists and the dependency elements of resource files, so a missing file, a cycle
 * or too deep a chain already shows in AddResourceList. Loading a list resource later only looks
 * up the names which that reading saved. The tests write their files first, add the lists that
 * others rely on, and then look resources up by name.
 */
#include "Tests/Framework/ResourceTestSupport.h"

#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Core/Assets/ulResourceListReader.h"
#include "Tests/Common/FatalCatcher.h"

namespace {

class DescriptorList : public ResourceTest {
protected:
  std::string PathOf(const char* name)
  {
    // The placeholder makes an unregistered name show up as a failed comparison instead of a null
    // access.
    Ulmara::CResourceBase* resource = manager->FindResource(name);
    return resource ? resource->m_sPath : "(none)";
  }
};

TEST_F(DescriptorList, DirectoriesComposePathsAndSetTheExplicitFlagForWhatFollows)
{
  Write("List.res", "<Anything>"
                    "<Probe Name='Root' FileName='Root'/>"
                    "<Directory Path='Sounds'>"
                    "  <Probe Name='InSounds' FileName='S'/>"
                    "  <Directory Path='Deep/' ExplicitDir='True'>"
                    "    <Probe Name='Deep' FileName='D'/>"
                    "  </Directory>"
                    "  <Probe Name='AfterDeep' FileName='A'/>"
                    "</Directory>"
                    "<Probe Name='Outer' FileName='O'/>"
                    "<Directory Path='Back\\' ExplicitDir='true'>"
                    "  <Probe Name='NotTrue' FileName='N'/>"
                    "</Directory>"
                    "<Directory Path=''><Probe Name='EmptyPath' FileName='E'/></Directory>"
                    "</Anything>");
  manager->AddResourceList("List.res", nullptr);
  // Outside any Directory the flag starts set: no kind folder.
  EXPECT_EQ(PathOf("Root"), "Root.prb");
  EXPECT_EQ(PathOf("InSounds"), "Sounds\\Probes\\S.prb");
  // A nested Path is appended to the outer one. "Deep/" already ends in a separator and gets no
  // second one, and ExplicitDir leaves the folder out.
  EXPECT_EQ(PathOf("Deep"), "Sounds\\Deep/D.prb");
  // The flag outlives its Directory; the directory does not.
  EXPECT_EQ(PathOf("AfterDeep"), "Sounds\\A.prb");
  EXPECT_EQ(PathOf("Outer"), "O.prb");
  // Only "True" sets it.
  EXPECT_EQ(PathOf("NotTrue"), "Back\\Probes\\N.prb");
  // An empty Path adds nothing, not even a separator; otherwise the result would start with a
  // backslash. The Directory still clears the flag, so the folder is used.
  EXPECT_EQ(PathOf("EmptyPath"), "Probes\\E.prb");
}

TEST_F(DescriptorList, EntriesWithoutLoaderNameOrFileNameAreSkipped)
{
  // Texture stands for a kind without a loader here; its entry is passed over and reading goes on
  // to the last one.
  Write("List.res", "<R>"
                    "<Texture Name='NoLoader' FileName='T'/>"
                    "<Probe Name='NoFile'/>"
                    "<Probe FileName='NoName'/>"
                    "<directory Path='X'><Probe Name='Inside' FileName='I'/></directory>"
                    "<probe Name='LowerKind' FileName='L'/>"
                    "<!-- a comment -->text"
                    "<Probe Name='Last' FileName='Last'/>"
                    "</R>");
  manager->AddResourceList("List.res", "G");
  EXPECT_FALSE(manager->HasResource("NoLoader"));
  EXPECT_FALSE(manager->HasResource("NoFile"));
  // "directory" in lower case is not a Directory but a kind without loader.
  EXPECT_FALSE(manager->HasResource("Inside"));
  EXPECT_TRUE(manager->HasResource("LowerKind"));
  // Kinds are matched without regard to case, and the resource carries the spelling of the loader,
  // not that of the element.
  EXPECT_EQ(manager->FindResource("LowerKind")->m_sKindName, "Probe");
  // LowerKind and Last are the two that remain; skipped entries leave no empty places in the
  // group.
  EXPECT_EQ(manager->FindGroup("G")->resources.size(), 2u);
}

TEST_F(DescriptorList, ASecondEntryOfANameCountsAReferenceAndMergesTheLoadFlag)
{
  struct Case {
    const char* first;
    const char* second;
    bool explicitAfter;
  };
  // The load stays explicit only if both entries say "False". One entry that does not, with "True"
  // or with an empty value, is enough to clear the flag.
  for (const Case& c : {Case{"False", "False", true}, Case{"False", "True", false}, Case{"", "False", false}}) {
    SCOPED_TRACE(std::string(c.first) + "/" + c.second);
    // The cases share one manager, so each needs its own resource and file names, such as
    // SharedFalseTrue. With a common name the references of one case would add to those of the
    // next.
    const std::string name = std::string("Shared") + c.first + c.second;
    Write(name + "1.res", "<R><Probe Name='" + name + "' FileName='X' Load='" + c.first + "'/></R>");
    Write(name + "2.res", "<R><Probe Name='" + name + "' FileName='Y' Load='" + c.second + "'/></R>");
    manager->AddResourceList((name + "1.res").c_str(), nullptr);
    Ulmara::CResourceBase* first = manager->FindResource(name.c_str());
    manager->AddResourceList((name + "2.res").c_str(), nullptr);
    EXPECT_EQ(manager->FindResource(name.c_str()), first);
    EXPECT_EQ(first->m_iReferenceCount, 2);
    // The second entry names file Y but finds the resource already there, so the path of the first
    // entry stands.
    EXPECT_EQ(first->m_sPath, "X.prb");
    EXPECT_EQ(first->m_bLoadExplicitly, c.explicitAfter);
  }
}

TEST_F(DescriptorList, ConditionsWithValuesAreSkippedButAListResourceSeesInside)
{
  Write("Inner.res", "<R>"
                     "<Probe Name='Plain' FileName='P'/>"
                     "<Condition Any='HD'><Probe Name='Hd' FileName='H'/></Condition>"
                     "<Condition><Probe Name='Always' FileName='A'/></Condition>"
                     "<Directory Path='D'><Probe Name='InDir' FileName='I'/></Directory>"
                     "<Probe Name='Unregistered' FileName='U'/>"
                     "</R>");
  // Hd is registered by another list, so the list resource finds it.
  Write("Other.res", "<R><Probe Name='Hd' FileName='H'/></R>");
  // The list kind adds ".res" to the FileName, so this entry opens Inner.res.
  Write("Outer.res", "<R><ResourceList Name='List:Inner' FileName='Inner'/></R>");
  manager->AddResourceList("Other.res", nullptr);
  manager->AddResourceList("Outer.res", nullptr);
  auto* list = static_cast<Ulmara::CResourceDescriptorList*>(manager->FindResource("List:Inner"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_sPath, "Inner.res");
  // Registered as the list's dependencies: the Condition with a value is not read.
  std::vector<std::string> names;
  for (Ulmara::CResourceBase* d : list->m_dependencies)
    names.push_back(d->m_szName);
  // A Condition without attributes has nothing to fail and is read like plain content. The one
  // asking for HD is not met, so Hd is no dependency, although the resource exists.
  EXPECT_EQ(names, (std::vector<std::string>{"Plain", "Always", "InDir", "Unregistered"}));

  // The resource leaves the manager under its name, and pop_back takes the same one, last in the
  // order checked above, off the dependency list. Without the second step the list would go on
  // holding a pointer to a resource that the manager has given up.
  manager->RemoveResource(manager->FindResource("Unregistered"));
  list->m_dependencies.pop_back();
  list->BeginLoad();
  list->EndLoad();
  ASSERT_TRUE(list->IsLoaded());
  names.clear();
  for (Ulmara::CResourceBase* r : *list->GetResources())
    names.push_back(r->m_szName);
  // Loading looks up the names in file order, those inside conditions included, so Hd stands
  // between Plain and Always. Unregistered is no longer found and is left out without an error.
  EXPECT_EQ(names, (std::vector<std::string>{"Plain", "Hd", "Always", "InDir"}));
  EXPECT_EQ(list->GetMemorySize(), 16u);
  list->Unload();
  EXPECT_EQ(list->GetMemorySize(), 0u);
}

// The reading that registers a list resource is its only parse: loading
// it later takes the names that reading saw, not the file as it is by then.
TEST_F(DescriptorList, AListResourceIsParsedOnceWhenRegisteredAndNotAgainWhenLoaded)
{
  Write("Inner.res", "<R><Probe Name='First' FileName='F'/>"
                     "<Condition Any='HD'><Probe Name='Second' FileName='S'/></Condition></R>");
  // Later is registered here on purpose. If loading parsed the changed Inner.res, the name would
  // be found and would show in the result; unregistered, it would be dropped unnoticed.
  Write("Other.res", "<R><Probe Name='Second' FileName='S'/><Probe Name='Later' FileName='L'/></R>");
  Write("Outer.res", "<R><ResourceList Name='List:Inner' FileName='Inner'/></R>");
  manager->AddResourceList("Other.res", nullptr);
  manager->AddResourceList("Outer.res", nullptr);
  Write("Inner.res", "<R><Probe Name='Later' FileName='L'/></R>");
  auto* list = static_cast<Ulmara::CResourceDescriptorList*>(manager->FindResource("List:Inner"));
  ASSERT_NE(list, nullptr);
  // The second round shows that unloading keeps the saved names, so a list can be loaded again
  // without its file.
  for (int load = 0; load < 2; ++load) {
    list->BeginLoad();
    list->EndLoad();
    ASSERT_TRUE(list->IsLoaded());
    std::vector<std::string> names;
    for (Ulmara::CResourceBase* r : *list->GetResources())
      names.push_back(r->m_szName);
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
    list->Unload();
  }
}

TEST_F(DescriptorList, AConditionIsReadWhenEveryValueNamesAConditionHeldTrue)
{
  Write("List.res", "<R>"
                    "<Condition a='HD'><Probe Name='Hd' FileName='H'/></Condition>"
                    "<Condition a='HD' b='Tablet'><Probe Name='HdTablet' FileName='T'/></Condition>"
                    "<Condition a='Phone'><Probe Name='Phone' FileName='P'/></Condition>"
                    "<Condition a='hd'><Probe Name='LowerHd' FileName='L'/></Condition>"
                    "</R>");
  Ulmara::CResourceListReader reader(manager.get());
  // The values of the attributes are looked up here, not the attribute names. For a='HD'
  // b='Tablet' the first value holds, but Tablet was never set, so the element is skipped; Phone
  // is set but false and fails as well.
  reader.m_conditions["HD"] = true;
  reader.m_conditions["Phone"] = false;
  std::vector<Ulmara::CResourceBase*> out;
  reader.ReadFile("List.res", nullptr, -1, &out);
  std::vector<std::string> names;
  for (Ulmara::CResourceBase* r : out)
    names.push_back(r->m_szName);
  // Condition names compare case-insensitively; a missing or false one fails.
  EXPECT_EQ(names, (std::vector<std::string>{"Hd", "LowerHd"}));
}

TEST_F(DescriptorList, ResourcesWithADependencyElementReadItDirectlyBelowTheirRoot)
{
  // Makes the probe loader look into each resource's own file for an element of this name and
  // register what it lists as dependencies of that resource. Screens/Main.prb therefore has to
  // exist before the list is added.
  probeLoader->dependencyElement = "Resources";
  Write("Layout.res", "<R><Probe Name='Layout' FileName='Screens/Main'/></R>");
  Write("Screens/Main.prb", "<Layout>"
                            "<Resources><XmlFile Name='Near' FileName='N'/></Resources>"
                            "<Group><Resources><XmlFile Name='TooDeep' FileName='T'/></Resources></Group>"
                            "</Layout>");
  manager->AddResourceList("Layout.res", "G");
  Ulmara::CResourceBase* layout = manager->FindResource("Layout");
  ASSERT_EQ(layout->m_dependencies.size(), 1u);
  // Only the Resources element directly below Layout counts. The one inside Group is passed over,
  // so TooDeep is not even registered.
  EXPECT_STREQ(layout->m_dependencies[0]->m_szName, "Near");
  EXPECT_FALSE(manager->HasResource("TooDeep"));
  // Read with an empty root and directory: the path is the file's own.
  EXPECT_EQ(layout->m_dependencies[0]->m_sPath, "N.xml");
}

// Registering a resource reads its file only as far as its dependency
// elements: what follows them (a layout's objects, here nested too deep to
// be parsed at all) is not parsed then. Where that part does not parse by
// itself the whole file is read, with the same result.
TEST_F(DescriptorList, ADependencyElementIsFoundWithoutParsingWhatFollowsIt)
{
  probeLoader->dependencyElement = "Resources";
  std::string deep;
  // Each pass wraps the text in one more element, which ends in 120 levels.
  for (int i = 0; i < 120; ++i)
    deep = "<o>" + deep + "</o>";
  // A has unparsable depth after its element. B repeats the closing tag inside a comment, where a
  // plain text search could stop wrongly. C has a declaration and a comment before the root, and a
  // second element one level too deep. E has two elements at the right level, and both must be
  // read. In F the root itself is the element. The last has none, and its depth must give an empty
  // result rather than an error.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"<L><Resources><XmlFile Name='A' FileName='A'/></Resources><Objects>" + deep + "</Objects></L>", {"A"}},
      {"<L><Resources><XmlFile Name='B' FileName='B'/></Resources><Objects><!-- </Resources> --></Objects></L>", {"B"}},
      {"<?xml version='1.0'?><!-- <Other> --><L><Resources><XmlFile Name='C' FileName='C'/></Resources>"
       "<G><Resources><XmlFile Name='Deeper' FileName='D'/></Resources></G></L>",
       {"C"}},
      {"<L><Resources><XmlFile Name='E1' FileName='E1'/></Resources><Objects/>"
       "<Resources><XmlFile Name='E2' FileName='E2'/></Resources></L>",
       {"E1", "E2"}},
      {"<Resources><XmlFile Name='F' FileName='F'/></Resources>", {"F"}},
      {"<L><Objects>" + deep + "</Objects></L>", {}},
  };
  std::string list = "<R>";
  for (size_t i = 0; i < std::size(cases); ++i) {
    Write("Case" + std::to_string(i) + ".prb", cases[i].first);
    list += "<Probe Name='Case" + std::to_string(i) + "' FileName='Case" + std::to_string(i) + "'/>";
  }
  Write("Cases.res", list + "</R>");
  // One call registers all the cases, so a fatal error in any of their files would stop the whole
  // list.
  manager->AddResourceList("Cases.res", nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<std::string> names;
    for (Ulmara::CResourceBase* r : manager->FindResource(("Case" + std::to_string(i)).c_str())->m_dependencies)
      names.push_back(r->m_szName);
    EXPECT_EQ(names, cases[i].second) << "case " << i;
  }
  EXPECT_FALSE(manager->HasResource("Deeper"));
}

TEST_F(DescriptorList, AMissingNestedListIsFatal)
{
  Write("Outer.res", "<R><ResourceList Name='List:Gone' FileName='Gone'/></R>");
  // The nested file is opened while the outer list is being read, so the error comes on adding,
  // not on a later load.
  SR_EXPECT_FATAL(manager->AddResourceList("Outer.res", nullptr), "Failed to open \"Gone.res\"");
}

// Lists that include themselves, directly or through others, would make
// dependency walks endless.
TEST_F(DescriptorList, AListIncludingItselfIsFatalNamingTheList)
{
  Write("Self.res", "<R><ResourceList Name='List:Self' FileName='Self'/></R>");
  // The file given to AddResourceList is part of the chain too: Self.res is still being read when
  // its own entry would open it again.
  SR_EXPECT_FATAL(manager->AddResourceList("Self.res", nullptr), "\"Self.res\" includes itself through \"List:Self\"");

  Write("A.res", "<R><Probe Name='P' FileName='P'/><ResourceList Name='List:B' FileName='B'/></R>");
  Write("B.res", "<R><Directory Path=''><ResourceList Name='List:C' FileName='C'/></Directory></R>");
  Write("C.res", "<R><ResourceList Name='List:A' FileName='A'/></R>");
  Write("Top.res", "<R><ResourceList Name='List:A' FileName='A'/></R>");
  // The chain runs Top, A, B, C and back to A. The message names A.res, where the circle closes,
  // and the entry leading back to it, not the list that was added. The Directory in B.res must not
  // hide the cycle.
  SR_EXPECT_FATAL(manager->AddResourceList("Top.res", nullptr), "\"A.res\" includes itself through \"List:A\"");
}

// Each nested list costs stack: a long chain of lists, or of layouts naming
// the next in their resources, is refused by name instead of overflowing it.
TEST_F(DescriptorList, ChainsNestUpToTheLimitAndNoDeeper)
{
  probeLoader->dependencyElement = "Resources";
  for (const bool layouts : {false, true}) {
    SCOPED_TRACE(layouts ? "layouts" : "lists");
    // Both passes use the same manager, so the prefix keeps the names of the second apart from
    // those the first has already registered.
    const std::string prefix = layouts ? "Lay" : "List";
    // Gives the entry that leads from file n to file n + 1. link(-1) therefore names number 0 and
    // starts the chain.
    const auto link = [&](int n) {
      const std::string next = prefix + std::to_string(n + 1);
      return layouts ? "<Probe Name='" + next + "' FileName='" + next + "'/>"
                     : "<ResourceList Name='" + next + "' FileName='" + next + "'/>";
    };
    // Files 0 to 299 each name the next and number 300 ends the chain, so nothing but the limit
    // can stop the reading. Number 0 is the first level below the added list, which makes number
    // 256 the 257th. Lists and layouts run into the same limit with the same message.
    for (int n = 0; n < 300; ++n)
      Write(prefix + std::to_string(n) + (layouts ? ".prb" : ".res"),
            layouts ? "<Layout><Resources>" + link(n) + "</Resources></Layout>" : "<R>" + link(n) + "</R>");
    Write(prefix + "300" + (layouts ? ".prb" : ".res"), layouts ? "<Layout/>" : "<R/>");
    Write(prefix + ".res", "<R>" + link(-1) + "</R>");
    // The 257th level down is one too many.
    const std::string deepest = prefix + "256" + (layouts ? ".prb" : ".res");
    SR_EXPECT_FATAL(manager->AddResourceList((prefix + ".res").c_str(), nullptr),
                    "\"" + deepest + "\" nests resource lists deeper than 256");
  }
}

TEST_F(DescriptorList, AListIncludedTwiceWithoutACycleIsNoError)
{
  Write("Shared.res", "<R><Probe Name='P' FileName='P'/></R>");
  Write("Left.res", "<R><ResourceList Name='List:Shared' FileName='Shared'/></R>");
  Write("Top.res", "<R><ResourceList Name='List:Left' FileName='Left'/>"
                   "<ResourceList Name='List:Shared' FileName='Shared'/></R>");
  manager->AddResourceList("Top.res", "G");
  // Shared is reached once through Left and once directly, and each entry counts a reference. Left
  // has been read to its end before the second entry comes, so Shared is not among the lists still
  // open and no cycle is seen.
  EXPECT_EQ(manager->FindResource("List:Shared")->m_iReferenceCount, 2);
}

} // namespace
