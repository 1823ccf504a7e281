/*
 * Builds a font file in a test folder and loads it back through a disk volume that is mounted only
 * for the load.
 */
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Tests/Common/BoxVectorFont.h"
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tools/ByteOut.h"
#include "Tools/Font/VefoWriter.h"
#include "ZarN/TextView/ZarnVectorFont.h"

// A vector font of solid boxes for the promo-code box, lacking "?".
inline std::unique_ptr<Zarn::Font::ZarnVectorFont> MakeCodeFont(const std::string& folder)
{
  // A failed write is reported without stopping, since a fatal assertion needs a function that
  // returns void.
  const Tools::SVefoFont font = BoxVectorFont('?');
  const std::string path = MakeTestDir(folder) + "/code.vefo";
  std::string error;
  EXPECT_TRUE(Tools::WriteFileBytes(path, Tools::MakeVefo(font), error)) << error;
  ScopedDiskVolume disk;
  return std::make_unique<Zarn::Font::ZarnVectorFont>(path.c_str());
}
