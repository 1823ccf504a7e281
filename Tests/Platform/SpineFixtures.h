#pragma once
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Platform/Spine/SpineHooks.h"
#include "Tools/Spine/SpineWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Host hooks over an in-memory file table, recording what the runtime asks.
struct FakeSpineHost {
  std::map<std::string, std::string> files;
  std::map<std::string, std::pair<int, int>> images;  // path → size
  std::vector<std::string> createdPages;
  std::vector<std::string> disposedPages;

  FakeSpineHost()
  {
    Platform::Spine::Hooks hooks;
    hooks.readFile = [this](const std::string& path) -> std::optional<std::string> {
      auto it = files.find(path);
      if (it == files.end())
        return std::nullopt;
      return it->second;
    };
    hooks.createPageTexture = [this](Platform::Spine::AtlasPage& page, const std::string& path) {
      createdPages.push_back(path);
      auto it = images.find(path);
      if (it == images.end())
        return;
      page.width = it->second.first;
      page.height = it->second.second;
      page.hostObject = this;
    };
    hooks.disposePageTexture = [this](Platform::Spine::AtlasPage& page) { disposedPages.push_back(page.name); };
    Platform::Spine::SetHooks(hooks);
  }
  ~FakeSpineHost() { Platform::Spine::SetHooks({}); }
};

// A small skeleton: root, an arm 10 units right of it and a hand 5 units
// along the arm; a box on the root, a stick on the arm, an additive effect
// slot on the hand and a four-vertex mesh on the root.
inline const char* kSpineSkeletonJson = R"json({
  "skeleton": { "spine": "3.8.99", "width": 40, "height": 30 },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 10 },
    { "name": "hand", "parent": "arm", "x": 5 }
  ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "box" },
    { "name": "arm", "bone": "arm", "color": "ff800080", "attachment": "stick" },
    { "name": "fx", "bone": "hand", "blend": "additive" },
    { "name": "mesh", "bone": "root", "attachment": "quad" }
  ],
  "skins": [
    { "name": "default", "attachments": {
      "body": { "box": { "width": 20, "height": 10 } },
      "arm": {
        "stick": { "x": 2, "width": 4, "height": 2, "color": "00ff00ff" },
        "stickAlt": { "name": "stick", "width": 8, "height": 8 }
      },
      "fx": { "glow": { "width": 2, "height": 2 } },
      "mesh": { "quad": { "type": "mesh", "uvs": [0,1, 1,1, 1,0, 0,0], "triangles": [0,1,2, 2,3,0],
                          "vertices": [0,0, 10,0, 10,10, 0,10], "hull": 4, "width": 10, "height": 10 } }
    } },
    { "name": "red", "attachments": {
      "body": { "box": { "name": "boxRed", "width": 22, "height": 12 } },
      "mesh": { "quad": { "type": "linkedmesh", "parent": "quad", "skin": "default", "path": "quadRed" } }
    } }
  ],
  "events": {
    "step": { "int": 1 },
    "shout": { "string": "default" },
    "begin": {},
    "finish": { "float": 2.5 }
  },
  "animations": {
    "swing": {
      "bones": {
        "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] },
        "hand": { "translate": [ { "time": 0 }, { "time": 1, "x": 10 } ] }
      }
    },
    "lift": {
      "bones": { "arm": { "translate": [ { "time": 0 }, { "time": 2, "y": 20 } ] } }
    },
    "stretch": {
      "bones": {
        "arm": {
          "scale": [ { "time": 0 }, { "time": 1, "x": 3, "y": 0.5 } ],
          "shear": [ { "time": 0 }, { "time": 1, "x": 20 } ]
        }
      }
    },
    "eased": {
      "bones": {
        "arm": { "rotate": [ { "time": 0, "angle": 0, "curve": "stepped" }, { "time": 1, "angle": 60 } ] },
        "hand": { "rotate": [ { "time": 0, "angle": 0, "curve": 0.25, "c2": 0, "c3": 0.75, "c4": 1 },
                              { "time": 1, "angle": 80 } ] }
      }
    },
    "events": {
      "bones": { "root": { "rotate": [ { "time": 1, "angle": 0 } ] } },
      "events": [
        { "time": 0, "name": "begin" },
        { "time": 0.25, "name": "step", "int": 3 },
        { "time": 0.5, "name": "shout", "string": "hey" },
        { "time": 0.75, "name": "step", "float": 1.5 },
        { "time": 1, "name": "finish" }
      ]
    },
    "blink": {
      "slots": {
        "body": {
          "attachment": [ { "time": 0, "name": "box" }, { "time": 0.5, "name": null } ],
          "color": [ { "time": 0, "color": "ffffffff" }, { "time": 1, "color": "00000000" } ]
        },
        "arm": { "attachment": [ { "time": 0, "name": "stickAlt" } ] }
      }
    },
    "reorder": {
      "drawOrder": [ { "time": 0.5, "offsets": [ { "slot": "body", "offset": 2 } ] }, { "time": 1 } ]
    },
    "wobble": {
      "deform": { "default": { "mesh": { "quad": [
        { "time": 0 },
        { "time": 1, "offset": 2, "vertices": [ 5, 5 ] }
      ] } } }
    }
  }
})json";

// A three-vertex mesh on "m" in slot "s": vertex 0 on root only, vertex 1
// split evenly between root and b, vertex 2 on b only.
inline const char* kWeightedMeshJson = R"({
  "bones": [ { "name": "root" }, { "name": "b", "parent": "root", "x": 10 } ],
  "slots": [ { "name": "s", "bone": "root", "attachment": "m" } ],
  "skins": [ { "name": "default", "attachments": { "s": { "m": { "type": "mesh",
    "uvs": [0,0, 1,0, 0,1], "triangles": [0,1,2],
    "vertices": [1, 0, 0,0,1,  2, 0, 5,0,0.5, 1, 5,0,0.5,  1, 1, 0,3,1] } } } } ]
})";

inline const char* kSpineAtlas = R"atlas(
page.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
box
  rotate: false
  xy: 2, 4
  size: 10, 6
  orig: 10, 6
  offset: 0, 0
  index: -1
stick
  rotate: true
  xy: 20, 0
  size: 8, 4
  orig: 8, 4
  offset: 0, 0
  index: -1
trimmed
  rotate: false
  xy: 30, 0
  size: 6, 4
  orig: 10, 8
  offset: 1, 2
  index: -1

second.png
size: 16,16
quad
  bounds: 0, 0, 16, 16
boxRed
  bounds: 0, 0, 8, 8
)atlas";

// The skeleton the writer's text reads as; a failed read fails the test.
inline std::unique_ptr<Platform::Spine::SkeletonData> ReadSkeleton(const Tools::SpineSkeletonWriter& writer)
{
  Platform::Spine::SkeletonJson json(nullptr);
  auto data = json.ReadSkeletonData(writer.Text());
  EXPECT_TRUE(data) << json.Error();
  return data;
}
