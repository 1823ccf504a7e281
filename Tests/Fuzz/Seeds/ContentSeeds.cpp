/*
 * Builds starting inputs for the save slot, compressed data, particle, Spine, resource list and
 * layout fuzz targets. Binary formats are filled in as plain structures and handed to the writers
 * in Tools, while text formats are spelled out and turned into bytes by Text. Each SR_FUZZ_SEEDS
 * body only registers itself at start-up; the seed program calls it later and writes every
 * returned element to its own file. The layout seeds take one step more, since LayoutInput joins
 * two writer results into a single input.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"
#include "Tests/Fuzz/Support/SpineHost.h"

#include "Tools/LayoutWriter.h"
#include "Tools/ParticleWriter.h"
#include "Tools/ZWriter.h"
#include "ZarN/ZSave.h"

#include <string>

namespace {

Fuzz::Seed Text(const std::string& text)
{
  return Fuzz::Seed(text.begin(), text.end());
}

// Reserves kHeaderSize bytes in front of the payload and lets SealSlot work on the whole buffer.
// The length passed on counts the payload alone: "progress: level 3, coins 250" gives 28, while
// the slot holds kHeaderSize + 28 bytes.
Fuzz::Seed SealedSlot(const std::string& payload)
{
  Fuzz::Seed slot(CZarnSave::kHeaderSize + payload.size());
  // The payload has to be in place before SealSlot, which is given only the start of the buffer
  // and a length.
  std::copy(payload.begin(), payload.end(), slot.begin() + CZarnSave::kHeaderSize);
  CZarnSave::SealSlot(slot.data(), static_cast<uint32_t>(payload.size()), 1700000000);
  return slot;
}

} // namespace

SR_FUZZ_SEEDS(save_slot)
{
  // The second slot has an empty payload, so it is exactly kHeaderSize bytes long.
  return {SealedSlot("progress: level 3, coins 250"), SealedSlot("")};
}

SR_FUZZ_SEEDS(z_file)
{
  // One phrase three times over, so that a compressor finds repeats to encode; the other seed
  // covers input of length zero.
  const std::string text = "Compressed content, compressed content, compressed content.";
  return {Tools::MakeZ(text.data(), text.size()), Tools::MakeZ("", 0)};
}

SR_FUZZ_SEEDS(particles)
{
  namespace PP = Platform::Particles;
  PP::FileData file;
  file.atlases = {{"Sparks.mpt", "Textures"}};
  PP::EmitterDef sparks;
  sparks.name = "Sparks";
  sparks.loop = PP::LoopMode::Loop;
  PP::ParticleTypeDef spark;
  spark.rate = 40.0f;
  spark.speed = 80.0f;
  spark.speedSpread = 20.0f;
  spark.angleSpread = 90.0f;
  spark.blend = PP::BlendMode::Additive;
  // An emitter with two types: one with its own values, one left entirely at the defaults.
  sparks.types = {spark, PP::ParticleTypeDef{}};
  PP::EmitterDef puff;
  puff.name = "Puff";
  puff.types = {PP::ParticleTypeDef{}};
  file.root.emitters = {sparks, puff};
  PP::FolderDef folder;
  folder.name = "More";
  // The same emitter sits in the root and in the folder, so the name "Puff" occurs twice in one
  // file at different depths.
  folder.emitters = {puff};
  file.root.folders = {folder};
  return {Tools::MakeParticleFile(file)};
}

SR_FUZZ_SEEDS(spine_atlas)
{
  return {Text(Fuzz::kSpineAtlas)};
}

SR_FUZZ_SEEDS(spine_skeleton)
{
  // The parts refer to each other by name, so a renamed bone, slot, skin attachment or event must
  // be renamed everywhere. The mesh has three points: six uv numbers and six vertex numbers, and
  // equal counts mean vertices without bone weights. The clipping shape has vertexCount 4 and
  // therefore eight numbers. In "walk", the offset 1 moves "body" from place 0 to place 1 in the
  // draw order, and the "step" key overrides the event's default int 1 with 3.
  return {Text(R"json({
  "skeleton": { "spine": "3.8.99" },
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 10, "rotation": 30 } ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "a" },
    { "name": "hand", "bone": "arm", "color": "ff000080", "attachment": "b", "blend": "additive" },
    { "name": "clip", "bone": "root" }
  ],
  "skins": [
    { "name": "default", "attachments": {
      "body": { "a": { "x": 5, "width": 16, "height": 16 } },
      "hand": { "b": { "type": "mesh", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2],
                       "vertices": [0,0, 10,0, 10,10], "hull": 3, "width": 10, "height": 10 } },
      "clip": { "cut": { "type": "clipping", "end": "hand", "vertexCount": 4,
                         "vertices": [0,-10, 5,-10, 5,10, 0,10] } }
    } },
    { "name": "alt", "attachments": { "body": { "a": { "name": "b", "width": 20, "height": 20 } } } }
  ],
  "events": { "hit": {}, "step": { "int": 1 } },
  "animations": {
    "idle": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 },
                                              { "time": 1, "angle": 90, "curve": 0.25, "c3": 0.75 } ] } } },
    "walk": {
      "slots": { "hand": { "color": [ { "time": 0, "color": "ffffffff" }, { "time": 1, "color": "00ff00ff" } ],
                           "attachment": [ { "time": 0.5, "name": null } ] } },
      "bones": { "arm": { "translate": [ { "time": 0 }, { "time": 2, "x": 20 } ],
                          "scale": [ { "time": 0, "x": 1 }, { "time": 1, "x": 2, "curve": "stepped" } ] } },
      "drawOrder": [ { "time": 1, "offsets": [ { "slot": "body", "offset": 1 } ] } ],
      "events": [ { "time": 0.5, "name": "hit" }, { "time": 1, "name": "step", "int": 3, "string": "x" } ]
    }
  }
})json")};
}

SR_FUZZ_SEEDS(resource_list)
{
  // Covers entries inside a Directory, entries inside a Condition nested in that Directory, and
  // entries directly under the root. Zipped is given on two entries and left out on the others.
  return {Text(R"(<Resources>
  <Directory Path="Level1">
    <Texture Name="Texture:Level1.Floor" FileName="Floor.mpt"/>
    <Camera Name="Camera:Intro" FileName="Intro"/>
    <Buffer Name="Buffer:Notes" FileName="Notes.txt" Zipped="True"/>
    <Condition Value="HD">
      <Texture Name="Texture:Level1.Big" FileName="Big.mpt"/>
    </Condition>
  </Directory>
  <XmlFile Name="XmlFile:Config" FileName="Config.xml"/>
  <Dictionary Name="Dictionary:Sys" FileName="Sys" Zipped="True"/>
  <Effect Name="Effect:Sparks" FileName="Sparks.ptc"/>
  <TexAnim Name="TexAnim:Walk" FileName="Walk.tax"/>
  <ResourceList Name="ResourceList:More" FileName="More.res"/>
</Resources>
)")};
}

namespace {

// The layout target's input: descriptor, a zero byte, then the body.
Fuzz::Seed LayoutInput(const Tools::SLayoutFile& file)
{
  const std::string descriptor = Tools::MakeLayoutDescriptor(file);
  Fuzz::Seed seed(descriptor.begin(), descriptor.end());
  // The zero is written even when no body follows, so an input without a binary file ends with it.
  seed.push_back(0);
  // The body depends on binaryFile, not on binaryObjects: objects put into a file without that
  // name would be missing from the seed.
  if (!file.binaryFile.empty()) {
    const std::vector<uint8_t> body = Tools::MakeLayoutBody(file);
    seed.insert(seed.end(), body.begin(), body.end());
  }
  return seed;
}

// Sets name and properties only. Type, typeId, record and replacements keep their defaults until
// the caller fills them in.
Tools::SLayoutObject LayoutObject(const char* name, std::vector<Tools::SLayoutProperty> properties)
{
  Tools::SLayoutObject object;
  object.name = name;
  object.properties = std::move(properties);
  return object;
}

} // namespace

SR_FUZZ_SEEDS(layout)
{
  Tools::SLayoutFile withBody;
  withBody.binaryFile = "Body.bil";
  Tools::SLayoutObject panel = LayoutObject(
      "Layout/Panel", {{"Offset", "Vector2", "0.5;0.25"}, {"DownLink", "ObjectLink", "root/Button"}, {"Tag", "string", "x"}});
  // A replacement names a property its object already has and gives it another value: here Tag
  // goes from "x" to "y", and in the next one Offset goes from "0.5;0.25" to "0;1".
  Tools::SLayoutReplacement german;
  german.kind = 4;
  german.value = 2;
  german.properties = {{"Tag", "string", "y"}};
  Tools::SLayoutReplacement portrait;
  portrait.kind = 5;
  portrait.value = 1;
  portrait.properties = {{"Offset", "Vector2", "0;1"}};
  panel.replacements = {german, portrait};
  withBody.binaryObjects = {panel, LayoutObject("Layout/Panel/Button", {{"Visible", "bool", "0"}})};
  withBody.xmlObjects = {LayoutObject("Layout/Xml", {{"UpLink", "ObjectLink", "root/Panel"}})};

  // Copied once withBody is complete, so both seeds hold the same objects and differ only in the
  // two version fields. An object added to withBody below this line would not reach the old form.
  Tools::SLayoutFile oldBody = withBody;
  oldBody.bodyVersion = 3;
  oldBody.version = "1.3";

  Tools::SLayoutFile xmlOnly;
  xmlOnly.version = "Dev";
  xmlOnly.xmlObjects = {LayoutObject("A", {{"Offset", "Vector2", "1;0"}, {"Angle", "float", "0.5"}})};
  // This replacement states its condition through language and orientation, where those above use
  // kind and value.
  Tools::SLayoutReplacement french;
  french.language = "fr";
  french.orientation = "Portrait";
  french.properties = {{"Angle", "float", "1"}};
  xmlOnly.xmlObjects[0].replacements = {french};

  // The kinds with records of their own, naming resources nobody has.
  Tools::SLayoutFile kinds;
  kinds.binaryFile = "Body.bil";
  // Each row keeps the type name, its number and the matching record together, because the loop
  // below copies all three into one object.
  const struct {
    const char* type;
    int typeId;
    std::vector<Tools::SLayoutProperty> record;
  } records[] = {
      {"TexAnim", 2, Tools::AssetRecord("TexAnim:Steam")},
      {"Layout2D", 3, Tools::AssetRecord("Layout2D:Fuzz")},
      {"Graph", 5, Tools::AssetRecord("Graph:Route")},
      {"Effect", 6, Tools::EffectRecord("Effect:Fire", "Flame")},
      {"Sound", 7, Tools::SoundRecord("Sound:Bell", 0.5f, -0.25f, 1.5f)},
      {"Mask", 8, Tools::AssetRecord("Mask:Door")},
      {"SpineAnim", 9, Tools::SpineAnimRecord("SpineAnim:Chef", "alt", "idle")},
  };
  for (const auto& r : records) {
    Tools::SLayoutObject object = LayoutObject(r.type, {{"Autoplay", "bool", "True"}});
    object.type = r.type;
    object.typeId = r.typeId;
    object.record = r.record;
    kinds.binaryObjects.push_back(object);
    kinds.xmlObjects.push_back(object);
    // Renamed after both copies were made, so only the XML one changes: "TexAnim" in the body,
    // "TexAnimXml" in the descriptor.
    kinds.xmlObjects.back().name += "Xml";
  }
  return {LayoutInput(withBody), LayoutInput(oldBody), LayoutInput(xmlOnly), LayoutInput(kinds)};
}
