/*
 * Checks how XML and JSON file resources reach their documents: a resource list names them, the
 * manager finds them by name, and a load reads the plain or the zipped file. Pack puts files into
 * a mounted package, while Write makes loose files that a test can change later. List.res must be
 * in place before AddResourceList, and the files it names before the load. Failures show up either
 * as a fatal error with a given text or as an error kept in the loaded document.
 */
#include "Tests/Framework/ResourceTestSupport.h"

#include "Framework/Core/Assets/ulResourceJsonFile.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "Framework/Core/ulHelpers.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tools/PkfWriter.h"
#include "Tools/ZWriter.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <tinyxml2.h>

namespace {

using Ulmara::CResourceXmlFile;
using Ulmara::ResourceJsonFile;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The files live in a package made at test time, mounted over the folder.
class FileResources : public ResourceTest {
protected:
  // An ASSERT here returns from Pack alone, not from the calling test. After such a failure
  // package stays null and the test runs on without a mounted volume.
  void Pack(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files)
  {
    Tools::PkfWriter writer;
    std::string error;
    for (const auto& [name, bytes] : files)
      ASSERT_TRUE(writer.AddFile(name, bytes, error)) << error;
    ASSERT_TRUE(writer.Write(dir + "/Content", error)) << error;
    package = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumePkf_Win8>((dir + "/Content").c_str());
    package->Mount();
  }
  void TearDown() override
  {
    // The base class cleans up while the package is still mounted. Tests that never call Pack have
    // a null package, for which reset does nothing.
    ResourceTest::TearDown();
    package.reset();
  }
  // Runs both halves of a load on the calling thread. The cast is unchecked, so T must match the
  // kind of the list entry, and the name must already be registered.
  template <typename T>
  T* Load(const char* name)
  {
    auto* resource = static_cast<T*>(manager->FindResource(name));
    resource->BeginLoad();
    resource->EndLoad();
    return resource;
  }

  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumePkf_Win8> package;
};

TEST_F(FileResources, XmlFilesLoadPlainOrZippedAndReloadIntoANewDocument)
{
  const std::string zipped = "<Game coins='7'/>";
  // The two GameConfig files differ in coins, 7 zipped and 1 plain, so the value tells which one
  // was read. Hints exists only as a plain file although its entry says Zipped='true', so its load
  // works only because the lower-case word does not count as zipped.
  Pack({{"Configs/GameConfig.xml.z", Tools::MakeZ(zipped.data(), zipped.size())},
        {"Configs/GameConfig.xml", Bytes("<Game coins='1'/>")},
        {"Configs/Hints.xml", Bytes("<Hints><Hint/><Hint/></Hints>")},
        {"List.res", Bytes("<R><Directory Path='Configs'>"
                           "<XmlFile Name='XmlFile:Configs.GameConfig' FileName='GameConfig' Zipped='True'/>"
                           "<XmlFile Name='XmlFile:Configs.Hints' FileName='Hints' Zipped='true'/>"
                           "</Directory></R>")}});
  manager->AddResourceList("List.res", nullptr);

  auto* game = Load<CResourceXmlFile>("XmlFile:Configs.GameConfig");
  // Directory and file name are joined with a backslash and the extension is added, but the .z of
  // the zipped file is not part of the stored path.
  EXPECT_EQ(game->m_sPath, "Configs\\GameConfig.xml");
  ASSERT_TRUE(game->IsLoaded());
  EXPECT_EQ(game->GetDocument()->RootElement()->IntAttribute("coins"), 7); // read the .z, not the plain file

  auto* hints = Load<CResourceXmlFile>("XmlFile:Configs.Hints");
  int count = 0;
  for (auto* h = hints->GetDocument()->RootElement()->FirstChildElement("Hint"); h; h = h->NextSiblingElement("Hint"))
    ++count;
  EXPECT_EQ(count, 2);
  // Three elements and the root.
  EXPECT_EQ(hints->GetMemorySize(), 448 + 3 * sizeof(tinyxml2::XMLElement));

  game->Unload();
  EXPECT_FALSE(game->IsLoaded());
  EXPECT_EQ(game->GetDocument(), nullptr);
  EXPECT_EQ(game->GetMemorySize(), 0u);
  // The same object is loaded a second time and gets 7 again, so Unload drops the document but not
  // the choice of the zipped file.
  game->BeginLoad();
  game->EndLoad();
  ASSERT_NE(game->GetDocument(), nullptr);
  EXPECT_EQ(game->GetDocument()->RootElement()->IntAttribute("coins"), 7);
}

// A file several resources name (one configuration for three guest kinds)
// is read once for them all while any of them holds it; released by all, the
// next load reads it anew. The same name zipped is another file.
TEST_F(FileResources, AFileNamedBySeveralResourcesIsReadOnceForThemAll)
{
  // Three speeds tell the reads apart: 9 is the zipped file, 1 the plain file at first and 2 the
  // plain file once rewritten.
  const std::string zipped = "<Guest speed='9'/>";
  const std::vector<uint8_t> packed = Tools::MakeZ(zipped.data(), zipped.size());
  Write("Configs/Guest.xml.z", std::string(packed.begin(), packed.end()));
  Write("Configs/Guest.xml", "<Guest speed='1'/>");
  Write("List.res", "<R><Directory Path='Configs'><XmlFile Name='Regular' FileName='Guest'/>"
                    "<XmlFile Name='Student' FileName='Guest'/><XmlFile Name='Grandma' FileName='Guest'/>"
                    "<XmlFile Name='Packed' FileName='Guest' Zipped='True'/></Directory></R>");
  manager->AddResourceList("List.res", nullptr);
  auto speed = [](const CResourceXmlFile* file) { return file->GetDocument()->RootElement()->IntAttribute("speed"); };

  auto* regular = Load<CResourceXmlFile>("Regular");
  // Read again now, the file would give the others another speed.
  Write("Configs/Guest.xml", "<Guest speed='2'/>");
  auto* student = Load<CResourceXmlFile>("Student");
  auto* grandma = Load<CResourceXmlFile>("Grandma");
  EXPECT_EQ(student->GetDocument(), regular->GetDocument());
  EXPECT_EQ(grandma->GetDocument(), regular->GetDocument());
  EXPECT_EQ(speed(grandma), 1);
  EXPECT_EQ(speed(Load<CResourceXmlFile>("Packed")), 9);

  // The resource that first read the file lets go first, so the document must not depend on it.
  regular->Unload();
  student->Unload();
  EXPECT_EQ(speed(grandma), 1); // the last holder keeps it
  grandma->Unload();
  // Packed is still loaded here and does not keep the plain document alive. Student therefore
  // reads the file again and sees the 2 written earlier.
  EXPECT_EQ(speed(Load<CResourceXmlFile>("Student")), 2);
}

// A syntax error is not fatal: the resource counts as loaded and keeps a document whose Error() is
// set. Code that uses the document has to ask for that, as IsLoaded() alone does not tell.
TEST_F(FileResources, BrokenXmlKeepsTheParserError)
{
  Pack({{"Bad.xml", Bytes("<Open><Unclosed></Open>")}});
  Write("List.res", "<R><XmlFile Name='Bad' FileName='Bad'/></R>");
  manager->AddResourceList("List.res", nullptr);
  auto* bad = Load<CResourceXmlFile>("Bad");
  ASSERT_TRUE(bad->IsLoaded());
  EXPECT_TRUE(bad->GetDocument()->Error());
}

TEST_F(FileResources, JsonFilesLoadPlainOrZippedAndReportTheTextLength)
{
  // These 18 characters are the expected memory size for both entries, so the zipped one reports
  // its unpacked length and not the size of the packed bytes.
  const std::string text = R"({"offers":[1,2,3]})";
  Pack({{"Data/Offers.json", Bytes(text)},
        {"Data/Packed.json.z", Tools::MakeZ(text.data(), text.size())},
        {"Data/Empty.json.z", Tools::MakeZ("", 0)}});
  Write("List.res", "<R><Directory Path='Data/'>"
                    "<JsonFile Name='Plain' FileName='Offers'/>"
                    "<JsonFile Name='Packed' FileName='Packed' Zipped='True'/>"
                    "<JsonFile Name='Empty' FileName='Empty' Zipped='True'/>"
                    "</Directory></R>");
  manager->AddResourceList("List.res", nullptr);
  for (const char* name : {"Plain", "Packed"}) {
    auto* json = Load<ResourceJsonFile>(name);
    ASSERT_TRUE(json->IsLoaded()) << name;
    EXPECT_EQ((*json->GetDocument())["offers"].Size(), 3u);
    EXPECT_EQ(json->GetMemorySize(), text.size());
    json->Unload();
    EXPECT_EQ(json->GetMemorySize(), 0u);
  }
  // An empty text unpacks and loads, but rapidjson reports a parse error. The size is 0 even while
  // loaded, so a size of 0 does not mean unloaded.
  auto* empty = Load<ResourceJsonFile>("Empty");
  ASSERT_TRUE(empty->IsLoaded());
  EXPECT_TRUE(empty->GetDocument()->HasParseError());
  EXPECT_EQ(empty->GetDocument()->GetParseError(), rapidjson::kParseErrorDocumentEmpty);
  EXPECT_EQ(empty->GetMemorySize(), 0u);
}

TEST_F(FileResources, MissingFilesAreFatalNamingThePath)
{
  // The list is the only file written. Its entries stand outside a Directory, so the expected
  // paths are the bare file names with their extensions, plus .z for the zipped ones.
  Write("List.res", "<R>"
                    "<XmlFile Name='X' FileName='NoXml'/><XmlFile Name='XZ' FileName='NoXml' Zipped='True'/>"
                    "<JsonFile Name='J' FileName='NoJson'/><JsonFile Name='JZ' FileName='NoJson' Zipped='True'/>"
                    "</R>");
  manager->AddResourceList("List.res", nullptr);
  SR_EXPECT_FATAL(manager->FindResource("X")->Load(), "Failed to open \"NoXml.xml\"");
  SR_EXPECT_FATAL(manager->FindResource("XZ")->Load(), "Failed to open \"NoXml.xml.z\"");
  SR_EXPECT_FATAL(manager->FindResource("J")->Load(), "Failed to open \"NoJson.json\"");
  SR_EXPECT_FATAL(manager->FindResource("JZ")->Load(), "Failed to open \"NoJson.json.z\"");
  tinyxml2::XMLDocument document;
  SR_EXPECT_FATAL(Ulmara::LoadXmlDocument("Nowhere.xml", document), "Failed to open \"Nowhere.xml\"");
}

// Readers walk documents recursively: deeper nesting is refused, naming the
// file, and a document at the limit still loads.
TEST_F(FileResources, DocumentsNestedTooDeeplyAreFatalNamingTheFile)
{
  const auto nested = [](const std::string& open, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
      text += open;
    for (int i = 0; i < depth; ++i)
      text += close;
    return text;
  };
  const int limit = Ulmara::kMaxDocumentDepth;
  const std::string deepXml = nested("<a>", "</a>", 200000);
  const std::string deepJson = nested("[", "]", 200000);
  // The object in Edge.json is a level of its own, so the array inside goes to limit - 1 and the
  // whole reaches exactly limit. Its string holds seven brackets around an escaped quote; a scan
  // that ended the string at that quote would count the last three.
  Pack({{"Deep.xml", Bytes(deepXml)},
        {"DeepZ.xml.z", Tools::MakeZ(deepXml.data(), deepXml.size())},
        {"Deep.json", Bytes(deepJson)},
        {"DeepZ.json.z", Tools::MakeZ(deepJson.data(), deepJson.size())},
        {"Edge.xml", Bytes(nested("<a>", "</a>", limit))},
        {"Edge.json", Bytes("{\"s\":\"[[[[\\\"[[[\",\"t\":" + nested("[", "]", limit - 1) + "}")}});
  Write("List.res", "<R><XmlFile Name='X' FileName='Deep'/><XmlFile Name='XZ' FileName='DeepZ' Zipped='True'/>"
                    "<JsonFile Name='J' FileName='Deep'/><JsonFile Name='JZ' FileName='DeepZ' Zipped='True'/>"
                    "<XmlFile Name='XE' FileName='Edge'/><JsonFile Name='JE' FileName='Edge'/></R>");
  manager->AddResourceList("List.res", nullptr);
  const std::string levels = " nested deeper than " + std::to_string(limit) + " levels";
  SR_EXPECT_FATAL(manager->FindResource("X")->Load(), "\"Deep.xml\": elements" + levels);
  // The XML message names the zipped file with its .z, while the JSON one below leaves it out.
  SR_EXPECT_FATAL(manager->FindResource("XZ")->Load(), "\"DeepZ.xml.z\": elements" + levels);
  SR_EXPECT_FATAL(manager->FindResource("J")->Load(), "\"Deep.json\": arrays and objects" + levels);
  SR_EXPECT_FATAL(manager->FindResource("JZ")->Load(), "\"DeepZ.json\": arrays and objects" + levels);
  EXPECT_FALSE(Load<CResourceXmlFile>("XE")->GetDocument()->Error());
  // Brackets inside strings do not count.
  EXPECT_FALSE(Load<ResourceJsonFile>("JE")->GetDocument()->HasParseError());
}

TEST_F(FileResources, ATruncatedCompressedFileIsFatal)
{
  const std::string text = "<Long>" + std::string(2000, 'x') + "</Long>";
  std::vector<uint8_t> packed = Tools::MakeZ(text.data(), text.size());
  // Half of the packed bytes still leaves a beginning to unpack, which fails as corrupt; the file
  // of two bytes runs out first and fails as an end of file.
  packed.resize(packed.size() / 2);
  Pack({{"Cut.xml.z", packed}, {"Short.json.z", {1, 2}}});
  Write("List.res", "<R><XmlFile Name='Cut' FileName='Cut' Zipped='True'/>"
                    "<JsonFile Name='Short' FileName='Short' Zipped='True'/></R>");
  manager->AddResourceList("List.res", nullptr);
  SR_EXPECT_FATAL(manager->FindResource("Cut")->Load(), "Corrupt");
  SR_EXPECT_FATAL(manager->FindResource("Short")->Load(), "End of file");
}

} // namespace
