/*
 * Checks that ReadBufferFile returns a file's bytes plus one closing zero byte, for plain and
 * zipped files alike, and that missing or truncated files end in a fatal error.
 */
#include "Tests/Common/DataFileFixture.h"

#include "Framework/Resources/Buffer/ulBufferFile.h"
#include "Tools/ZWriter.h"

#include <cstring>

namespace {

using Ulmara::ReadBufferFile;

class BufferFileTest : public DataFileFixture {};

TEST_F(BufferFileTest, EmptyFileGivesOneZeroByte)
{
  Write("Empty.txt", {});
  EXPECT_EQ(ReadBufferFile("Empty.txt", false), std::vector<uint8_t>({0}));
  Write("Empty.txt.z", Tools::MakeZ("", 0));
  EXPECT_EQ(ReadBufferFile("Empty.txt", true), std::vector<uint8_t>({0}));
}

TEST_F(BufferFileTest, PlainAndZippedReadTheSameText)
{
  const char text[] = "line one\nline two";
  const size_t size = std::strlen(text);
  Write("Data/Notes.txt", std::vector<uint8_t>(text, text + size));
  // On disk a zipped file has ".z" after its name; callers pass the name without it.
  Write("Data/Packed.txt.z", Tools::MakeZ(text, size));
  for (const auto& [name, zipped] : {std::pair{"Data/Notes.txt", false}, std::pair{"Data/Packed.txt", true}}) {
    const std::vector<uint8_t> block = ReadBufferFile(name, zipped);
    // The 17 characters give an 18-byte block, and the extra zero is what lets the data be read as
    // a C string.
    ASSERT_EQ(block.size(), size + 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data()), text);
  }
}

TEST_F(BufferFileTest, MissingFilesAreRefused)
{
  SR_EXPECT_FATAL(ReadBufferFile("Data/None.txt", false), "No such file: Data/None.txt");
  Write("Data/Plain.txt", {1});
  // The plain file exists, yet a zipped read looks only for the ".z" name and does not fall back.
  SR_EXPECT_FATAL(ReadBufferFile("Data/Plain.txt", true), "Failed to open \"Data/Plain.txt.z\"");
}

TEST_F(BufferFileTest, ShortZippedFileIsRefused)
{
  const std::string text(300, 'q');
  ExpectEveryCutFatal("Cut.txt.z", Tools::MakeZ(text.data(), text.size()), [] { ReadBufferFile("Cut.txt", true); },
                      "on \"Win8Dir(");
}

} // namespace
