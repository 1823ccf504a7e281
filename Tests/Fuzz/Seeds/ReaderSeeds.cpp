/*
 * Builds starting inputs for the readers of level files, start-up XML, side files, shader
 * configurations, input scripts and whole content volumes. Single texts go through TextSeed;
 * inputs that stand for several files go through Pieces, where a file is known only by its
 * position. Many makers pair a full input with a sparse one, so that missing elements are covered
 * from the start.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"
#include "Tests/Fuzz/Support/RestaurantFixture.h"

#include "Tools/GameXmlWriter.h"
#include "Tools/LayoutWriter.h"

#include <string>
#include <vector>

namespace {

Fuzz::Seed TextSeed(const std::string& text)
{
  return Fuzz::Seed(text.begin(), text.end());
}

// Files of a multi-file input, between zero bytes.
Fuzz::Seed Pieces(const std::vector<std::string>& files)
{
  Fuzz::Seed seed;
  for (const std::string& file : files) {
    // The zero depends on bytes already being there, so the first file must not be empty, or its
    // separator would be left out.
    if (!seed.empty())
      seed.push_back(0);
    seed.insert(seed.end(), file.begin(), file.end());
  }
  return seed;
}

} // namespace

SR_FUZZ_SEEDS(level_file)
{
  Tools::LevelXml plain = Fuzz::Fixture::Level();
  Tools::LevelXml hard = plain;
  // MaxXpLevel is 0 and thus below MinXpLevel, which is 1.
  hard.difficulties = {Fuzz::Fixture::Node("CustomDifficulty", {{"MinXpLevel", "1"}, {"MaxXpLevel", "0"}},
                                         {Fuzz::Fixture::Node("TipMultiplier", {{"Value", "1.5"}}),
                                          Fuzz::Fixture::Node("DelayMultiplier", {{"Value", "0.8"}})})};
  hard.events = true;
  // Added to the customers copied from the fixture; "Tea" is listed twice, so the order contains a
  // duplicate.
  hard.customers.push_back({{{"Type", "Chef"}, {"EnterPos", "1"}, {"ExtraCustomer", "true"}, {"TipTime", "4"}},
                            {"Tea", "Tea"}});
  Tools::LevelXml bare;
  bare.sequence = false;
  return {TextSeed(Tools::WriteLevelXml(plain)), TextSeed(Tools::WriteLevelXml(hard)),
          TextSeed(Tools::WriteLevelXml(bare))};
}

SR_FUZZ_SEEDS(start_xmls)
{
  Tools::LanguagesXml languages;
  // The second language has both attributes, the first lacks a Name and the third an ID.
  languages.languages = {{{"ID", "en"}}, {{"ID", "de"}, {"Name", "Deutsch"}}, {{"Name", "none"}}};
  Tools::HintsXml hints;
  hints.hints = {{{"Type", "Loading"}, {"MinXP", "0"}, {"HintID", "HINT_1"}, {"FontSize", "18.5"}},
                 {{"Type", "Level"}, {"Location", "3"}, {"Level", "2"}, {"HintID", "HINT_2"}}};
  // The second input is made from default structures but still has two pieces.
  return {Pieces({Tools::WriteLanguagesXml(languages), Tools::WriteHintsXml(hints)}),
          Pieces({Tools::WriteLanguagesXml({}), Tools::WriteHintsXml({})})};
}

SR_FUZZ_SEEDS(spine_side)
{
  return {TextSeed("<S><ReferenceWidth>1600</ReferenceWidth><ReferenceHeight>960</ReferenceHeight>"
                   "<UseAtlas>True</UseAtlas></S>"),
          TextSeed("<S><UseAtlas>False</UseAtlas></S>")};
}

SR_FUZZ_SEEDS(particle_side)
{
  return {TextSeed("<Effect><TextureType>Bmp</TextureType><ReferenceWidth>800</ReferenceWidth>"
                   "<ReferenceHeight>480</ReferenceHeight><VertexBufferSize>4096</VertexBufferSize></Effect>"),
          TextSeed("<Effect><TextureType>WebP</TextureType></Effect>")};
}

SR_FUZZ_SEEDS(shader_config)
{
  // The second configuration has no CompiledShader element and names another interface class.
  return {TextSeed(R"(<Shader>
  <CompiledShader Path="Simple.cso"/>
  <VertexShader Path="Simple_VS.cso"/>
  <PixelShader Path="Simple_PS.cso"/>
  <ShaderInterface ClassName="VS_mat_PS_tex"/>
</Shader>)"),
          TextSeed(R"(<Shader><VertexShader Path="A.cso"/><PixelShader Path="B.cso"/>)"
                   R"(<ShaderInterface ClassName="VS_mat_PS_2tex_col"/></Shader>)")};
}

SR_FUZZ_SEEDS(input_script)
{
  // Keys are given both as a hexadecimal code and by name, the wheel has a negative step, and the
  // typed text contains characters outside ASCII.
  return {TextSeed(R"(# a tap, a drag and some typing
0 mouse-down 100 200
2 mouse-move 120 210
3 mouse-up 120 210
5 key-down 0x25
6 key-up left
7 key space
8 mouse-wheel -2 40 50
9 touch-down 1 10 10
10 touch-move 1 20 20
11 touch-up 1 20 20
12 text "Grüße"
13 hide
14 show
15 deactivate
16 activate
17 suspend
18 resume
20 screenshot shot.png
)")};
}

SR_FUZZ_SEEDS(content_volume)
{
  // c0 names a list, a layout and a level file; the layout names another.
  Tools::SLayoutFile inner;
  inner.xmlObjects.resize(1);
  inner.xmlObjects[0].name = "Inner";
  Tools::SLayoutFile outer = inner;
  outer.xmlObjects[0].name = "Outer";
  outer.resourcesXml = R"(<Resources><Layout2D Name="Layout2D:C4" FileName="c4"/></Resources>)";
  // The position is the file's name: c0 and c1 are lists, c2 is the outer layout, c3 the level and
  // c4 the inner layout. Both c1 and the outer layout name c4, so it is reached in two ways.
  // Moving an element breaks these references.
  const std::vector<std::string> mixed = {
      R"(<Resources>
  <ResourceList Name="ResourceList:C1" FileName="c1"/>
  <Layout2D Name="Layout2D:C2" FileName="c2"/>
  <XmlFile Name="Level_01_Loc03" FileName="c3"/>
</Resources>)",
      R"(<Resources><Layout2D Name="Layout2D:C4" FileName="c4"/></Resources>)",
      Tools::MakeLayoutDescriptor(outer),
      Tools::WriteLevelXml(Fuzz::Fixture::Level()),
      Tools::MakeLayoutDescriptor(inner)};
  // A chain of lists through every file of the volume.
  std::vector<std::string> chain;
  // Element n - 1 is file c(n - 1) and names c(n). The loop adds c0 to c30, and the empty list
  // after it is c31, which ends the chain at 32 files.
  for (int n = 1; n < 32; ++n)
    chain.push_back("<Resources><ResourceList Name=\"ResourceList:C" + std::to_string(n) + "\" FileName=\"c" +
                    std::to_string(n) + "\"/></Resources>");
  chain.push_back("<Resources/>");
  return {Pieces(mixed), Pieces(chain)};
}
