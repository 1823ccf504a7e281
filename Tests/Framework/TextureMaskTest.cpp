/*
 * Describes mask files with Tools::SMaskFile, writes them out and checks what CTextureMask::Load
 * makes of them. Good files must give back their size, bytes and flags, while missing, shortened
 * or inconsistent ones must end in a fatal error.
 */
#include "Tests/Common/DataFileFixture.h"

#include "Framework/Resources/Mask/ulTextureMask.h"
#include "Tools/MaskWriter.h"

namespace {

using Ulmara::CTextureMask;

class TextureMaskTest : public DataFileFixture {};

TEST_F(TextureMaskTest, ReadsSizeBytesAndKeepsUserFields)
{
  Tools::SMaskFile file;
  file.width = 4;
  file.height = 2;
  file.bytes = {1, 2, 3, 4, 5, 6, 7, 8};
  file.gap = 13;
  Write("Masks/Door.msk", Tools::MakeMaskFile(file));
  CTextureMask mask;
  mask.Load("Masks/Door.msk");
  EXPECT_EQ(mask.m_width, 4);
  EXPECT_EQ(mask.m_height, 2);
  EXPECT_EQ(mask.m_byteCount, 8);
  EXPECT_EQ(mask.m_bytes, file.bytes) << "bytes between the header and the offset are skipped";
  EXPECT_EQ(mask.m_userValuesA[1], 0);
  EXPECT_EQ(mask.m_userScales[0], 1.0f);
  EXPECT_EQ(mask.m_userScales[1], 1.0f);
  EXPECT_EQ(mask.m_userValuesB[0], 0);
}

TEST_F(TextureMaskTest, FlagsSelectTheChannel)
{
  struct Case {
    int32_t flags;
    int32_t flagBWord;
    int32_t flagA;
    uint8_t flagB;
  };
  for (const Case& c : {Case{1, 0, 0, 0}, Case{0, 1, 1, 1}, Case{2, 0x101, 1, 1}, Case{3, 0x1FE, 0, 0xFE}}) {
    SCOPED_TRACE(c.flags);
    Tools::SMaskFile file;
    file.flags = c.flags;
    // The word is wider than m_flagB, which receives its low byte: 0x101 gives 1 and 0x1FE gives
    // 0xFE.
    file.flagBWord = c.flagBWord;
    file.bytes = {9};
    Write("Flags.msk", Tools::MakeMaskFile(file));
    CTextureMask mask;
    mask.Load("Flags.msk");
    EXPECT_EQ(mask.m_flagA, c.flagA);
    EXPECT_EQ(mask.m_flagB, c.flagB);
  }
}

TEST_F(TextureMaskTest, MissingShortAndMisplacedFilesAreRefused)
{
  CTextureMask mask;
  SR_EXPECT_FATAL(mask.Load("Masks/None.msk"), "Failed to open \"Masks/None.msk\"");

  Tools::SMaskFile file;
  file.bytes = {1, 2, 3};
  file.gap = 2;
  // Each attempt loads into a fresh mask, so nothing from an earlier cut can carry over.
  ExpectEveryCutFatal("Cut.msk", Tools::MakeMaskFile(file), [] { CTextureMask().Load("Cut.msk"); });

  struct Case {
    size_t at;
    uint8_t high;
  };
  for (const Case& c : {Case{16, 0x80}, Case{16, 0x7F}, Case{20, 0x7F}}) { // offset below 0 or past the end; count
    std::vector<uint8_t> bytes = Tools::MakeMaskFile(file);
    // The fields are 32-bit little-endian, so at + 3 is the highest byte. 0x80 there sets the sign
    // bit, and 0x7F gives at least 0x7F000000, far more than the file holds.
    bytes[c.at + 3] = c.high;
    Write("Bad.msk", bytes);
    SR_EXPECT_FATAL(CTextureMask().Load("Bad.msk"), "End of file on \"Win8Dir(");
  }
}

} // namespace
