#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"

#include "Tests/Platform/SpineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform::Spine;

TEST(SpineSkeletonJson, ReadsBonesSlotsSkinsEventsAndAnimations)
{
  FakeSpineHost host;
  auto atlas = Atlas::CreateFromText(kSpineAtlas, "", nullptr);
  SkeletonJson json(atlas.get());
  auto data = json.ReadSkeletonData(kSpineSkeletonJson);
  ASSERT_TRUE(data) << json.Error();
  EXPECT_EQ(data->version, "3.8.99");

  ASSERT_EQ(data->bones.size(), 3u);
  EXPECT_EQ(data->bones[2]->parent, data->bones[1].get());
  EXPECT_FLOAT_EQ(data->bones[1]->x, 10);
  EXPECT_FLOAT_EQ(data->bones[1]->scaleX, 1);

  ASSERT_EQ(data->slots.size(), 4u);
  const SlotData* arm = data->FindSlot("arm");
  ASSERT_TRUE(arm);
  EXPECT_EQ(arm->boneData, data->bones[1].get());
  EXPECT_FLOAT_EQ(arm->color.g, 128.0f / 255);
  EXPECT_FLOAT_EQ(arm->color.a, 128.0f / 255);
  EXPECT_EQ(data->FindSlot("fx")->blendMode, BlendMode::Additive);
  EXPECT_TRUE(data->FindSlot("fx")->attachmentName.empty());

  ASSERT_EQ(data->skins.size(), 2u);
  ASSERT_TRUE(data->defaultSkin);
  EXPECT_EQ(data->defaultSkin->Name(), "default");
  const Attachment* box = data->defaultSkin->GetAttachment(0, "box");
  ASSERT_TRUE(box);
  ASSERT_EQ(box->Type(), AttachmentType::Region);
  EXPECT_EQ(static_cast<const RegionAttachment*>(box)->region, atlas->FindRegion("box"));

  // A skin entry whose "name" differs from its key looks up that region.
  const Attachment* red = data->FindSkin("red")->GetAttachment(0, "box");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->Name(), "boxRed");
  EXPECT_EQ(static_cast<const RegionAttachment*>(red)->region, atlas->FindRegion("boxRed"));

  const auto* quad = static_cast<const MeshAttachment*>(data->defaultSkin->GetAttachment(3, "quad"));
  ASSERT_TRUE(quad);
  ASSERT_EQ(quad->Type(), AttachmentType::Mesh);
  EXPECT_EQ(quad->VertexCount(), 4);
  EXPECT_EQ(quad->triangles, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(quad->hullLength, 8);
  EXPECT_FALSE(quad->IsWeighted());

  // The linked mesh shares geometry and deformation, not its region.
  const auto* linked = static_cast<const MeshAttachment*>(data->FindSkin("red")->GetAttachment(3, "quad"));
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->parentMesh, quad);
  EXPECT_EQ(linked->deformAttachment, quad);
  EXPECT_EQ(linked->triangles, quad->triangles);
  EXPECT_EQ(linked->path, "quadRed");

  ASSERT_EQ(data->events.size(), 4u);
  EXPECT_EQ(data->FindEvent("step")->intValue, 1);
  EXPECT_TRUE(data->FindEvent("shout")->hasString);
  EXPECT_FALSE(data->FindEvent("step")->hasString);

  EXPECT_EQ(data->animations.size(), 8u);
  EXPECT_FLOAT_EQ(data->FindAnimation("swing")->Duration(), 1.0f);
  EXPECT_FLOAT_EQ(data->FindAnimation("lift")->Duration(), 2.0f);
  EXPECT_EQ(data->IndexOfAnimation(data->FindAnimation("lift")), 1);
  EXPECT_EQ(data->FindAnimation("Swing"), nullptr);
}

TEST(SpineSkeletonJson, ReadsTheOlderSkinMapAndCurveArrays)
{
  const char* older = R"({
    "bones": [ { "name": "root" } ],
    "slots": [ { "name": "s", "bone": "root", "attachment": "a" } ],
    "skins": { "default": { "s": { "a": { "width": 4, "height": 4 } } },
               "other": { "s": { "a": { "width": 8, "height": 8 } } } },
    "animations": { "turn": { "bones": { "root": { "rotate": [
      { "time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1] }, { "time": 2, "angle": 10 } ] } } } }
  })";
  SkeletonJson json(nullptr);
  auto data = json.ReadSkeletonData(older);
  ASSERT_TRUE(data) << json.Error();
  EXPECT_EQ(data->skins.size(), 2u);
  EXPECT_TRUE(data->FindSkin("other")->GetAttachment(0, "a"));
  EXPECT_FLOAT_EQ(data->FindAnimation("turn")->Duration(), 2.0f);
  // Without an atlas, regions stay unresolved but the data is usable.
  EXPECT_EQ(static_cast<const RegionAttachment*>(data->defaultSkin->GetAttachment(0, "a"))->region, nullptr);
}

TEST(SpineSkeletonJson, WeightedMeshVerticesAreRead)
{
  SkeletonJson json(nullptr);
  auto data = json.ReadSkeletonData(kWeightedMeshJson);
  ASSERT_TRUE(data) << json.Error();
  const auto* mesh = static_cast<const MeshAttachment*>(data->defaultSkin->GetAttachment(0, "m"));
  EXPECT_TRUE(mesh->IsWeighted());
  EXPECT_EQ(mesh->bones, (std::vector<int>{1, 0, 2, 0, 1, 1, 1}));
  EXPECT_EQ(mesh->DeformLength(), 8);
  EXPECT_EQ(mesh->worldVerticesLength, 6);
}

TEST(SpineSkeletonJson, BadInputIsRefusedWithAReason)
{
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {"{ \"bones\": [ { \"name\": \"root\" } ", "Invalid JSON"},
      {"", "Invalid JSON"},
      {"[1, 2]", "Not an object"},
      {R"({"bones": [ {"name": "a", "parent": "ghost"} ]})", "Parent bone not found: ghost"},
      {R"({"bones": [ {"x": 1} ]})", "Bone without a name"},
      {R"({"bones": [ {"name": "a"}, {"name": "a"} ]})", "Duplicate bone: a"},
      {R"({"bones": [ {"name": "a", "x": "far"} ]})", "Not a number: x"},
      {R"({"bones": [ {"name": "a"} ], "slots": [ {"name": "s", "bone": "ghost"} ]})", "Slot bone not found: ghost"},
      {R"({"slots": [ {"name": "s", "bone": "root"} ]})", "Slot bone not found: root"},
      {R"({"bones": [ {"name": "a"} ], "skins": [ {"name": "default", "attachments": {"ghost": {}}} ]})",
       "Skin slot not found: ghost"},
      {R"({"bones": [ {"name": "a"} ], "animations": { "x": { "bones": { "ghost": {} } } }})", "Bone not found: ghost"},
      {R"({"bones": [ {"name": "a"} ], "animations": { "x": { "slots": { "ghost": {} } } }})", "Slot not found: ghost"},
      {R"({"bones": [ {"name": "a"} ], "animations": { "x": { "events": [ {"name": "ghost"} ] } }})",
       "Event not found: ghost"},
      {R"({"bones": [ {"name": "a"} ], "animations": { "x": { "bones": { "a": { "rotate": [
         {"time": 1}, {"time": 0.5} ] } } } }})", "Keys out of time order"},
      {R"({"bones": [ {"name": "a"} ], "slots": [ {"name": "s", "bone": "a"} ],
          "animations": { "x": { "deform": { "default": { "s": { "m": [] } } } } }})", "Deform skin not found: default"},
      {R"({"bones": [ {"name": "a"} ], "slots": [ {"name": "s", "bone": "a"} ],
          "skins": [ {"name": "default", "attachments": { "s": { "r": {} } } } ],
          "animations": { "x": { "deform": { "default": { "s": { "r": [] } } } } }})", "Deform attachment not found: r"},
      {R"({"bones": [ {"name": "a"} ], "slots": [ {"name": "s", "bone": "a"} ],
          "skins": [ {"name": "default", "attachments": { "s": { "m": { "type": "mesh",
            "uvs": [0,0, 1,0, 0,1], "triangles": [0,1,7], "vertices": [0,0, 1,0, 0,1] } } } } ]})",
       "Bad mesh triangles: m"},
      {R"({"bones": [ {"name": "a"} ], "slots": [ {"name": "s", "bone": "a"} ],
          "skins": [ {"name": "default", "attachments": { "s": { "m": { "type": "mesh",
            "uvs": [0,0, 1,0, 0,1], "triangles": [0,1,2], "vertices": [3, 0, 0,0,1] } } } } ]})",
       "Bad vertices: m"},
      {R"({"bones": [ {"name": "a"} ], "slots": [ {"name": "s", "bone": "a"} ],
          "skins": [ {"name": "default", "attachments": { "s": { "m": { "type": "mesh",
            "uvs": [0,0, 1,0, 0,1], "triangles": [0,1,2], "vertices": [1, 9, 0,0,1, 1, 0, 0,0,1, 1, 0, 0,0,1] } } } } ]})",
       "Bad vertices: m"},
      // Counts and bone numbers far past any int (found by fuzzing): refused
      // before they are converted.
      {R"({"bones": [ {"name": "a"} ], "slots": [ {"name": "s", "bone": "a"} ],
          "skins": [ {"name": "default", "attachments": { "s": { "m": { "type": "mesh",
            "uvs": [0,0, 1,0, 0,1], "triangles": [0,1,2], "vertices": [1e13, 0, 0,0,1, 1, 0, 0,0,1, 1, 0, 0,0,1] } } } } ]})",
       "Bad vertices: m"},
      {R"({"bones": [ {"name": "a"} ], "slots": [ {"name": "s", "bone": "a"} ],
          "skins": [ {"name": "default", "attachments": { "s": { "m": { "type": "mesh",
            "uvs": [0,0, 1,0, 0,1], "triangles": [0,1,2], "vertices": [1, -1e13, 0,0,1, 1, 0, 0,0,1, 1, 0, 0,0,1] } } } } ]})",
       "Bad vertices: m"},
      {R"({"bones": [ {"name": "a"} ], "slots": [ {"name": "s", "bone": "a"} ],
          "skins": [ {"name": "default", "attachments": { "s": { "l": { "type": "linkedmesh", "parent": "ghost" } } } } ]})",
       "Parent mesh not found: ghost"},
      {R"({"bones": [ {"name": "a"} ], "slots": [ {"name": "s", "bone": "a"} ],
          "animations": { "x": { "drawOrder": [ { "offsets": [ {"slot": "s", "offset": 5} ] } ] } }})",
       "Bad draw order offset: s"},
  };
  for (const Case& each : cases) {
    SkeletonJson json(nullptr);
    EXPECT_EQ(json.ReadSkeletonData(each.json), nullptr) << each.json;
    EXPECT_NE(json.Error().find(each.error), std::string::npos) << "error: " << json.Error() << "\nfor " << each.json;
  }
}

TEST(SpineSkeletonJson, UnreadableFileNamesThePath)
{
  FakeSpineHost host;
  SkeletonJson json(nullptr);
  EXPECT_EQ(json.ReadSkeletonDataFile("SpineAnims/Chef.json"), nullptr);
  EXPECT_EQ(json.Error(), "Unable to read skeleton file: SpineAnims/Chef.json");

  host.files["SpineAnims/Chef.json"] = kSpineSkeletonJson;
  EXPECT_NE(json.ReadSkeletonDataFile("SpineAnims/Chef.json"), nullptr);
  EXPECT_TRUE(json.Error().empty());
}

TEST(SpineColor, HexColoursAndMalformedOnes)
{
  struct Case {
    const char* hex;
    Color expected;
  };
  const Case cases[] = {
      {"ff000080", {1, 0, 0, 128.0f / 255}},
      {"00FF00", {0, 1, 0, 1}},
      {"zz0000ff", {1, 1, 1, 1}},
      {"-10000ff", {1, 1, 1, 1}},
      {"", {1, 1, 1, 1}},
      {"fffffffff", {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    Color color = Color::FromHex(c.hex);
    EXPECT_FLOAT_EQ(color.r, c.expected.r) << c.hex;
    EXPECT_FLOAT_EQ(color.g, c.expected.g) << c.hex;
    EXPECT_FLOAT_EQ(color.b, c.expected.b) << c.hex;
    EXPECT_FLOAT_EQ(color.a, c.expected.a) << c.hex;
  }
}

TEST(SpineSkeletonJson, ZeroSizedRegionStaysFinite)
{
  SkeletonJson json(nullptr);
  auto data = json.ReadSkeletonData(R"({ "bones": [ { "name": "root" } ],
    "slots": [ { "name": "s", "bone": "root", "attachment": "r" } ],
    "skins": [ { "name": "default", "attachments": { "s": { "r": { "x": 3 } } } } ] })");
  ASSERT_TRUE(data) << json.Error();
  const auto* region = static_cast<const RegionAttachment*>(data->defaultSkin->GetAttachment(0, "r"));
  for (float offset : region->offsets)
    EXPECT_TRUE(std::isfinite(offset));
  EXPECT_FLOAT_EQ(region->offsets[0], 3);
}
