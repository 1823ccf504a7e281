#pragma once
// The demo's Spine skeletons as the content build makes them: a file's
// description written as JSON by the writer its suffix names, read with
// the atlas beside it.
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Tools/Spine/DemoSkeletons.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace DemoSkeletonFiles {

inline std::string Contents(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `path` is the file without its endings: "<path>.json.<kind>" holds the
// description, "<path>.atlas" the atlas.
inline testing::AssertionResult ReadDemoSkeleton(const std::string& path, const std::string& kind,
                                                 std::unique_ptr<Platform::Spine::Atlas>& atlas,
                                                 std::unique_ptr<Platform::Spine::SkeletonData>& data)
{
  std::string json, error;
  if (!Tools::MakeDemoSkeleton(kind, Contents(path + ".json." + kind), json, error))
    return testing::AssertionFailure() << path << ": " << error;
  atlas = Platform::Spine::Atlas::CreateFromText(Contents(path + ".atlas"), "", nullptr);
  if (!atlas)
    return testing::AssertionFailure() << path << ": the atlas does not read";
  Platform::Spine::SkeletonJson reader(atlas.get());
  data = reader.ReadSkeletonData(json);
  if (!data)
    return testing::AssertionFailure() << path << ": " << reader.Error();
  return testing::AssertionSuccess();
}

} // namespace DemoSkeletonFiles
