/*
 * Checks how a file becomes a block of bytes in memory, read either as it is or from its zipped
 * form, with buffers made from an XML element as a descriptor entry would make them. The tests
 * write their input files first, then run both load steps through Loaded, or call Load and Commit
 * themselves to see the state between the two. The last tests expect missing and cut files to end
 * in a fatal error.
 */
#include "Tests/Common/DataFileFixture.h"

#include "Framework/Resources/Buffer/ulResourceBuffer.h"
#include "Tools/ZWriter.h"

#include <tinyxml2.h>

#include <cstring>

namespace {

using Ulmara::CResourceBuffer;

class ResourceBufferTest : public DataFileFixture {
protected:
  // Through the loader, as a descriptor entry makes it.
  std::unique_ptr<CResourceBuffer> Make(const char* fileName, bool zipped)
  {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("Buffer");
    // The name passed in stays without ".z". With Zipped set, the buffer adds it: Data\Packed.txt
    // is read from Data/Packed.txt.z.
    if (zipped)
      element->SetAttribute("Zipped", "True");
    CResourceBuffer::CLoader loader;
    return std::unique_ptr<CResourceBuffer>(
        static_cast<CResourceBuffer*>(loader.CreateFromXml("Buffer:Test", fileName, element, false)));
  }

  std::unique_ptr<CResourceBuffer> Loaded(const char* fileName, bool zipped)
  {
    auto buffer = Make(fileName, zipped);
    buffer->BeginLoad();
    buffer->EndLoad();
    return buffer;
  }
};

TEST_F(ResourceBufferTest, EmptyFileGivesOneZeroByte)
{
  Write("Empty.txt", {});
  Write("Empty.txt.z", Tools::MakeZ("", 0));
  for (bool zipped : {false, true}) {
    auto buffer = Loaded("Empty.txt", zipped);
    ASSERT_TRUE(buffer->IsLoaded());
    EXPECT_EQ(buffer->GetSize(), 0u);
    // The block holds one byte more than GetSize reports, so an empty file still gives a readable
    // zero byte.
    EXPECT_EQ(buffer->GetData()->size(), 1u);
    EXPECT_EQ(buffer->GetBytes()[0], 0);
    EXPECT_EQ(buffer->GetMemorySize(), 0u);
  }
}

TEST_F(ResourceBufferTest, PlainAndZippedReadTheSameText)
{
  const char text[] = "line one\nline two";
  const size_t size = std::strlen(text);
  Write("Data/Notes.txt", std::vector<uint8_t>(text, text + size));
  Write("Data/Packed.txt.z", Tools::MakeZ(text, size));
  // The names use a backslash although the files were written with a slash, so both have to lead
  // to the same file.
  for (const auto& [name, zipped] : {std::pair{"Data\\Notes.txt", false}, std::pair{"Data\\Packed.txt", true}}) {
    auto buffer = Loaded(name, zipped);
    EXPECT_EQ(buffer->GetSize(), size);
    EXPECT_EQ(buffer->GetMemorySize(), size);
    // Comparing as a C string relies on the zero byte behind the 17 counted characters.
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer->GetBytes()), text);
    buffer->Unload();
    EXPECT_FALSE(buffer->IsLoaded());
    EXPECT_EQ(buffer->GetBytes(), nullptr);
    EXPECT_EQ(buffer->GetMemorySize(), 0u);
  }
}

TEST_F(ResourceBufferTest, PendingBlockIsNotCurrentUntilCommitted)
{
  Write("Pending.txt", {'a', 'b'});
  auto buffer = Make("Pending.txt", false);
  buffer->Load();
  EXPECT_FALSE(buffer->IsLoaded());
  EXPECT_EQ(buffer->GetMemorySize(), 0u);
  buffer->Commit();
  EXPECT_EQ(buffer->GetMemorySize(), 2u);
}

TEST_F(ResourceBufferTest, MissingFilesAreRefused)
{
  SR_EXPECT_FATAL(Make("Data/None.txt", false)->Load(), "No such file: Data/None.txt");
  Write("Data/Plain.txt", {1});
  SR_EXPECT_FATAL(Make("Data/Plain.txt", true)->Load(), "Failed to open \"Data/Plain.txt.z\"");
}

TEST_F(ResourceBufferTest, ShortZippedFileIsRefused)
{
  const std::string text(300, 'q');
  ExpectEveryCutFatal("Cut.txt.z", Tools::MakeZ(text.data(), text.size()),
                      [this] { Make("Cut.txt", true)->Load(); }, "on \"Win8Dir(");
}

} // namespace
