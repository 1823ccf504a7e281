/*
 * Builds a small Spine skeleton, its atlas and two page images on disk, and records draw calls so
 * tests can inspect them. The skeleton's attachments name atlas regions, the atlas names the page
 * files, and WriteHero puts all four files in one folder, so names and sizes must agree across
 * them. DrawRecorder stands in for a real renderer and keeps each draw with the blend mode set
 * before it.
 */
#pragma once
#include "Tests/Common/FatalCatcher.h"

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Tools/Image/BmpWriter.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Skeleton and atlas fixtures of the framework's Spine tests, written as text
// into a test folder. Slots in draw order: s1 and s2 (normal), fx
// (additive), s3 (normal) all on page p1; "other" starts empty and can show
// region d of page p2, a three-vertex mesh m on p1 or a 600-vertex mesh big;
// "mask" (last) can show a clip of x 0..5 that ends at s2.
namespace SpineTest {

// The mesh is unweighted: it has as many position numbers as uv numbers, two per vertex. Fewer
// than three vertices give an empty triangle list.
inline std::string BigMesh(int vertices)
{
  std::string uvs, positions, triangles;
  for (int i = 0; i < vertices; ++i) {
    // Dividing by the count keeps u below 1: with 600 vertices it runs from 0 to 599/600, while v
    // falls from 1.
    const float t = static_cast<float>(i) / static_cast<float>(vertices);
    uvs += (i ? "," : "") + std::to_string(t) + "," + std::to_string(1.0f - t);
    positions += (i ? "," : "") + std::to_string(i) + "," + std::to_string(i % 7);
  }
  // Each triangle shares two vertices with the one before, so 600 vertices give 598 triangles and
  // 1794 indices.
  for (int i = 0; i + 2 < vertices; ++i)
    triangles += (i ? "," : "") + std::to_string(i) + "," + std::to_string(i + 1) + "," + std::to_string(i + 2);
  return R"({"type":"mesh","path":"a","uvs":[)" + uvs + R"(],"triangles":[)" + triangles + R"(],"vertices":[)" +
         positions + R"(],"hull":3,"width":10,"height":10})";
}

inline std::string SkeletonJson()
{
  // Setup positions matter to bounds: s1 is 10 wide about x 5 and so spans x 0..10, while s2 hangs
  // on arm at x 10 and spans 5..15.
  return R"json({
  "skeleton": { "spine": "3.8.99" },
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 10 },
             { "name": "tail", "parent": "arm", "x": 5, "skin": true } ],
  "slots": [
    { "name": "s1", "bone": "root", "attachment": "a" },
    { "name": "s2", "bone": "arm", "color": "ff000080", "attachment": "b" },
    { "name": "fx", "bone": "root", "blend": "additive", "attachment": "glow" },
    { "name": "s3", "bone": "root", "attachment": "c" },
    { "name": "other", "bone": "root" },
    { "name": "mask", "bone": "root" }
  ],
  "skins": [
    { "name": "default", "attachments": {
      "s1": { "a": { "x": 5, "width": 10, "height": 10 } },
      "s2": { "b": { "width": 10, "height": 10 } },
      "fx": { "glow": { "width": 4, "height": 4 } },
      "s3": { "c": { "width": 10, "height": 10 } },
      "other": {
        "d": { "width": 10, "height": 10 },
        "m": { "type": "mesh", "path": "a", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2],
               "vertices": [0,0, 10,0, 10,10], "hull": 3, "width": 10, "height": 10 },
        "big": )json" + BigMesh(600) + R"json(
      },
      "mask": { "cut": { "type": "clipping", "end": "s2", "vertexCount": 4,
                         "vertices": [0,-10, 5,-10, 5,10, 0,10] } }
    } },
    { "name": "alt", "bones": [ "tail" ], "attachments": { "s1": { "a": { "name": "c", "width": 20, "height": 20 } } } }
  ],
  "events": { "hit": {}, "step": { "int": 1 } },
  "animations": {
    "idle": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } } },
    "walk": {
      "bones": { "arm": { "translate": [ { "time": 0 }, { "time": 2, "x": 20 } ] } },
      "events": [ { "time": 0.5, "name": "hit" }, { "time": 1, "name": "step", "int": 3, "float": 1.5, "string": "x" } ]
    }
  }
})json";
}

// The blank line between the pages ends p1's region list; without it p2.bmp would be read as
// another region.
inline const char* kAtlas = R"atlas(
p1.bmp
size: 32,32
format: RGBA8888
filter: Linear,Linear
repeat: none
a
  rotate: false
  xy: 0, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
b
  rotate: false
  xy: 8, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
c
  rotate: false
  xy: 16, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
glow
  rotate: false
  xy: 24, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1

p2.bmp
size: 16,16
format: RGBA8888
filter: Linear,Linear
repeat: none
d
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
)atlas";

inline void WriteText(const std::string& path, const std::string& text)
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // function returns. Binary mode keeps line ends unchanged.
  std::ofstream(path, std::ios::binary) << text;
}

inline void WriteImage(const std::string& path, int width, int height)
{
  Tools::SImage image(width, height);
  for (size_t i = 0; i < image.rgba.size(); ++i)
    image.rgba[i] = static_cast<uint8_t>(i * 7);
  std::string error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // A failed ASSERT leaves only this function; the caller carries on.
  ASSERT_TRUE(Tools::WriteFileBytes(path, Tools::MakeBmp(image, 32), error)) << error;
}

// Skeleton "hero.json", "hero.atlas" and its two page images in a folder.
inline void WriteHero(const std::string& dir)
{
  WriteText(dir + "/hero.json", SkeletonJson());
  WriteText(dir + "/hero.atlas", kAtlas);
  // The sizes repeat those declared in kAtlas and must change with them.
  WriteImage(dir + "/p1.bmp", 32, 32);
  WriteImage(dir + "/p2.bmp", 16, 16);
}

// Records what the animation draws.
struct DrawRecorder : Ulmara::ISpineRenderer {
  struct SDraw {
    // Not owned, so it may be dereferenced only while the texture lives.
    Zarn::VideoMemory::CTexture* texture;
    int blendMode;
    std::vector<Ulmara::SSpineVertex> vertices;
    std::vector<uint16_t> indices;
  };
  // Earlier draws are kept, so several renders add up in one recorder.
  void Begin(const Zarn::M4&) override { ++begins; }
  void SetBlendMode(int mode) override { blendMode = mode; }
  void Draw(Zarn::VideoMemory::CTexture* texture, const std::vector<Ulmara::SSpineVertex>& vertices,
            const std::vector<uint16_t>& indices) override
  {
    // Copying the vectors lets the caller reuse its buffers for the next draw.
    draws.push_back({texture, blendMode, vertices, indices});
  }

  int begins = 0;
  int blendMode = 0;
  std::vector<SDraw> draws;
};

} // namespace SpineTest
