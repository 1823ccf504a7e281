/*
 * Checks how property values and whole objects are read from layout data. Property loaders are
 * looked up by type name or code, create a property of the matching type and fill it from text or
 * from a binary stream; the object loader walks an XML element and uses those loaders for its
 * children. The version in SLoadContext selects between older and newer forms. TextLoad and
 * XmlObject each run one such load in their constructor, so a test only has to look at the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tinyxml2.h>

#include "Tests/Common/FatalCatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObjectLoader.h"
#include "Framework/Layout/ulPropertyLoader.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Framework/ResourceTestSupport.h"
#include "Tools/ByteOut.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZVFS/ZVFS.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;

// Loads one text with the loader of a type name into a fresh property.
struct TextLoad {
  // The loader creates the property as well as filling it, so the property has the value type that
  // loader expects. The type name must be a registered one, because the loader is used straight
  // after the check.
  explicit TextLoad(const char* type, const char* text, int version = 8, CResourceManager* manager = nullptr)
  {
    IPropertyLoader* loader = loaders.Find(type);
    EXPECT_NE(loader, nullptr) << type;
    property.reset(loader->CreateProperty("P"));
    SLoadContext context;
    context.version = version;
    context.resources = manager;
    loader->LoadFromXml(property.get(), text, context);
  }
  // T has to be the exact value type of the property, as the cast doesn't convert: asking an int
  // property for unsigned fails the expectation and returns a zero value. Enumerations are asked
  // for as unsigned char.
  template <class T>
  T Get() const
  {
    auto* typed = dynamic_cast<CGenericProperty<T>*>(property.get());
    EXPECT_NE(typed, nullptr);
    return typed ? typed->GetValue() : T{};
  }
  CPropertyLoaderCollection loaders;
  std::unique_ptr<IProperty> property;
};

TEST(LayoutPropertyLoaders, TypeNamesAndCodes)
{
  CPropertyLoaderCollection loaders;
  // The position in this list is the type code, from 0 for int to 19 for ScalePolicy, so the order
  // matters.
  const char* names[] = {"int",    "uint",       "float",  "bool",       "byte",       "string",        "Vector2",
                         "Vector3", "Vector4",   "Quat",   "RGBA",       "AnchorType", "Anchor",        "ObjectLink",
                         "Asset",  "UVCalcMode", "TextureWrap", "FontAlignment", "TextRenderCase", "ScalePolicy"};
  for (int code = 0; code < 20; ++code) {
    ASSERT_NE(loaders.Find(names[code]), nullptr) << names[code];
    EXPECT_EQ(loaders.Find(names[code])->GetType(), code);
    EXPECT_EQ(loaders.Find(code), loaders.Find(names[code]));
    std::unique_ptr<IProperty> created(loaders.Find(code)->CreateProperty("X"));
    EXPECT_EQ(created->GetType(), code);
  }
  // Type names are found whatever their case, unlike the enumeration names and "True" below.
  EXPECT_EQ(loaders.Find("vector2"), loaders.Find("Vector2"));
  EXPECT_EQ(loaders.Find("Vector5"), nullptr);
  EXPECT_EQ(loaders.Find(20), nullptr);
  // Loading null text overwrites the value with zeros; a colour that was only created is opaque
  // white.
  EXPECT_EQ(TextLoad("RGBA", nullptr).Get<RGBA>(), (RGBA{0, 0, 0, 0}));
  std::unique_ptr<IProperty> white(loaders.Find("RGBA")->CreateProperty("C"));
  EXPECT_EQ(static_cast<CGenericProperty<RGBA>*>(white.get())->GetValue(), (RGBA{255, 255, 255, 255}));
}

TEST(LayoutPropertyLoaders, TextForms)
{
  EXPECT_EQ(TextLoad("int", "-42").Get<int>(), -42);
  // Text that is no number reads as 0.
  EXPECT_EQ(TextLoad("int", "x").Get<int>(), 0);
  EXPECT_EQ(TextLoad("uint", "7").Get<unsigned>(), 7u);
  EXPECT_FLOAT_EQ(TextLoad("float", "1.5").Get<float>(), 1.5f);
  // Only the exact spelling "True" is true; even "1" is false.
  for (auto [text, value] : {std::pair{"True", true}, {"TRUE", false}, {"true", false}, {"1", false}})
    EXPECT_EQ(TextLoad("bool", text).Get<bool>(), value) << text;
  // The number is cut to its low eight bits: 300 - 256 = 44.
  EXPECT_EQ(TextLoad("byte", "300").Get<unsigned char>(), 44);
  // Values beyond the last component are ignored, and missing ones become 0.
  const Vector2 v2 = TextLoad("Vector2", "1;2;3").Get<Vector2>();
  EXPECT_EQ(v2.x, 1.0f);
  EXPECT_EQ(v2.y, 2.0f);
  const Vector3 v3 = TextLoad("Vector3", "1;2").Get<Vector3>();
  EXPECT_EQ(v3.y, 2.0f);
  EXPECT_EQ(v3.z, 0.0f);
  EXPECT_EQ(v3.w, 0.0f);
  EXPECT_EQ(TextLoad("Quat", "1;2;3;4").Get<Quat>().w, 4.0f);
  // The missing fourth value makes the colour fully transparent, although a new colour property
  // starts with alpha 255.
  EXPECT_EQ(TextLoad("RGBA", "255;0;0").Get<RGBA>(), (RGBA{255, 0, 0, 0}));

  // Anchor names combine as flags, joined by a bar, by a space or in one word, so Left with Top is
  // 5 in either order. The lower-case "viewport" isn't recognised and leaves the 0 of a new
  // property.
  const struct {
    const char* type;
    const char* text;
    int value;
  } enums[] = {
      {"Anchor", "BottomRight", 10}, {"Anchor", "Left|Top", 5},  {"Anchor", "Top Left", 5},
      {"Anchor", "Canvas", 0},       {"Anchor", "nowhere", 0},   {"AnchorType", "Viewport", 1},
      {"AnchorType", "viewport", 0}, {"TextureWrap", "Mirror", 2}, {"ScalePolicy", "ByShortEdge", 4},
      {"FontAlignment", "End", 2},   {"TextRenderCase", "Upper", 1}, {"UVCalcMode", "Auto", 1},
  };
  for (const auto& e : enums)
    EXPECT_EQ(TextLoad(e.type, e.text).Get<unsigned char>(), e.value) << e.type << " " << e.text;

  // An unknown enumeration name keeps what the property had.
  CPropertyLoaderCollection loaders;
  // Starts with a value other than 0, so that keeping it can be told from resetting it.
  CGenericProperty<IObject::EAnchorType> own("AnchorType", PROP_ANCHOR_TYPE, IObject::ANCHOR_TYPE_VIEWPORT);
  loaders.Find("AnchorType")->LoadFromXml(&own, "Nope", SLoadContext{});
  EXPECT_EQ(own.GetValue(), IObject::ANCHOR_TYPE_VIEWPORT);
  loaders.Find("AnchorType")->LoadFromXml(&own, "Canvas", SLoadContext{});
  EXPECT_EQ(own.GetValue(), IObject::ANCHOR_TYPE_CANVAS);

  TextLoad string("string", nullptr);
  EXPECT_STREQ(static_cast<CStringProperty*>(string.property.get())->GetValue(), "");
  // A null link text becomes the literal path "(null)", where a null string becomes empty.
  EXPECT_STREQ(TextLoad("ObjectLink", nullptr).Get<ObjectLink>().path.c_str(), "(null)");
  const ObjectLink link = TextLoad("ObjectLink", "root/A").Get<ObjectLink>();
  EXPECT_STREQ(link.path.c_str(), "root/A");
  // Loading stores the path alone; no object is looked up here.
  EXPECT_EQ(link.object, nullptr);
}

class LayoutFileLoaders : public ResourceTest {
protected:
  // Opens bytes written below the test folder.
  Zarn::VirtualFileSystem::CFile* OpenBytes(const std::vector<uint8_t>& bytes)
  {
    Write("bytes.bin", std::string(bytes.begin(), bytes.end()));
    return Zarn::VirtualFileSystem::Open("bytes.bin");
  }
  // Registers the probe under its own name, which is how the asset loader finds it.
  CResourceBase* AddProbe(const char* name)
  {
    auto* probe = new ProbeResource(name, manager.get(), false);
    manager->AddResource(name, probe);
    return probe;
  }
  // The table that binary strings, links and assets refer to by index. Contexts point into this
  // array, so they must not outlive the fixture, and stringCount has to match its length.
  const char* strings[2] = {"root/Panel", "Probe:A"};
  SLoadContext Context(int version = 8)
  {
    SLoadContext context;
    context.resources = manager.get();
    context.version = version;
    context.strings = strings;
    context.stringCount = 2;
    context.fileName = "bytes.bin";
    return context;
  }
};

TEST_F(LayoutFileLoaders, AssetsByNameAndVersionFourPrefix)
{
  CResourceBase* probe = AddProbe("Probe:A");
  EXPECT_EQ(TextLoad("Asset", "Probe:A", 8, manager.get()).Get<CResourceBase*>(), probe);
  // At version 4 the leading "Layout:" is removed before the lookup. From the same text version 5
  // looks for the whole name, finds nothing and gives null.
  EXPECT_EQ(TextLoad("Asset", "Layout:Probe:A", 4, manager.get()).Get<CResourceBase*>(), probe);
  EXPECT_EQ(TextLoad("Asset", "Layout:Probe:A", 5, manager.get()).Get<CResourceBase*>(), nullptr);
  EXPECT_EQ(TextLoad("Asset", "Probe:Unknown", 8, manager.get()).Get<CResourceBase*>(), nullptr);
}

TEST_F(LayoutFileLoaders, BinaryForms)
{
  CResourceBase* probe = AddProbe("Probe:A");
  // The values are written back to back without any marks between them, so the reads below have to
  // follow in exactly this order and with these types. One loader reading too many or too few
  // bytes would spoil every value after it.
  Tools::ByteOut out;
  out.I32(-5);          // int
  out.F32(2.5f);        // float
  out.U8(7);            // bool, non-zero
  out.U8(10);           // Anchor
  out.I32(0);           // string
  out.F32(1); out.F32(2); out.F32(3); // Vector3
  out.U8(1); out.U8(2); out.U8(3); out.U8(4); // RGBA
  out.I32(-1);          // empty link
  out.I32(0);           // link
  // An asset is one byte followed by a table index; index 1 is "Probe:A".
  out.U8(99); out.I32(1); // asset
  // The table has two entries, so index 7 gives an empty string.
  out.I32(7);           // string outside the table
  Zarn::VirtualFileSystem::CFile* file = OpenBytes(out.Get());
  ASSERT_NE(file, nullptr);
  Zarn::VirtualFileSystem::CScopedFile closer(file);
  const SLoadContext context = Context();
  CPropertyLoaderCollection loaders;
  // Each call goes on from where the last one left the file and fills a property of its own.
  auto read = [&](const char* type) {
    std::unique_ptr<IProperty> property(loaders.Find(type)->CreateProperty("P"));
    loaders.Find(type)->LoadFromBinary(property.get(), file, context);
    return property;
  };
  // The sample's value is unused; its type picks the property class. The cast is unchecked, which
  // is why the anchor needs an unsigned char and the asset a CResourceBase pointer instead of a
  // plain 0 or nullptr.
  auto value = [](const std::unique_ptr<IProperty>& p, auto sample) {
    return static_cast<CGenericProperty<decltype(sample)>*>(p.get())->GetValue();
  };
  EXPECT_EQ(value(read("int"), 0), -5);
  EXPECT_EQ(value(read("float"), 0.0f), 2.5f);
  EXPECT_EQ(value(read("bool"), false), true);
  EXPECT_EQ(value(read("Anchor"), (unsigned char)0), 10);
  EXPECT_STREQ(static_cast<CStringProperty*>(read("string").get())->GetValue(), "root/Panel");
  const Vector3 v3 = value(read("Vector3"), Vector3{});
  EXPECT_EQ(v3.z, 3.0f);
  EXPECT_EQ(v3.w, 0.0f);
  EXPECT_EQ(value(read("RGBA"), RGBA{}), (RGBA{1, 2, 3, 4}));
  EXPECT_STREQ(value(read("ObjectLink"), ObjectLink{}).path.c_str(), "");
  EXPECT_STREQ(value(read("ObjectLink"), ObjectLink{}).path.c_str(), "root/Panel");
  EXPECT_EQ(value(read("Asset"), (CResourceBase*)nullptr), probe);
  EXPECT_STREQ(static_cast<CStringProperty*>(read("string").get())->GetValue(), "");
  // All bytes are used up by now, so one more read must hit the end. This also shows that the
  // reads above took no less than was written.
  SR_EXPECT_FATAL(read("int"), "End of file");
}

// Parses an object element and reads it into a fresh container.
struct XmlObject {
  // The property loaders must be set before LoadFromXml, which needs them for the children.
  // Parsing happens in the member document, so the element stays valid for the load.
  XmlObject(const char* xml, int version, CAppContext* context = nullptr) : object(context)
  {
    document.Parse(xml);
    loader.SetPropertyLoaders(&properties);
    SLoadContext load;
    load.version = version;
    loader.LoadFromXml(&object, document.FirstChildElement(), load);
  }
  tinyxml2::XMLDocument document;
  CPropertyLoaderCollection properties;
  CGenericObjectLoader<CContainerObject> loader{OBJECT_CONTAINER};
  CContainerObject object;
};

TEST(LayoutObjectLoaders, VersionsOfTheXmlForm)
{
  // Four kinds of child: a standard property, which is filled in place, a new name of known type,
  // which is added, and two without a usable type, which are skipped.
  const char* current = "<Object><Properties><Offset Type='Vector2'>1;2</Offset><Extra Type='int'>4</Extra>"
                        "<Odd Type='Nonsense'>1</Odd><NoType>1</NoType></Properties></Object>";
  XmlObject read(current, 8);
  EXPECT_EQ(read.object.m_pOffset->GetValue().y, 2.0f);
  EXPECT_EQ(read.object.GetIntPropertyValue("Extra"), 4);
  EXPECT_FALSE(read.object.HasProperty("Odd"));
  EXPECT_FALSE(read.object.HasProperty("NoType"));
  // An unrecognised version reads as the current form.
  EXPECT_EQ(XmlObject(current, -1).object.GetIntPropertyValue("Extra"), 4);
  // The old form keeps properties directly in the object element.
  XmlObject old("<Object><Offset Type='Vector2'>3;4</Offset></Object>", 1);
  EXPECT_EQ(old.object.m_pOffset->GetValue().x, 3.0f);

  // Old files and version 3 read an "Asset" element of unknown type as an asset.
  for (int version : {0, 3, 4, -1}) {
    // The element stands inside Properties and next to it, so the same document suits the old form
    // and the current one.
    XmlObject asset("<Object><Properties><Asset Type='Texture'>T</Asset></Properties>"
                    "<Asset Type='Texture'>T</Asset></Object>",
                    version);
    // "Texture" is no registered type name, so from version 4 on, and for the unrecognised
    // version, the element is skipped.
    EXPECT_EQ(asset.object.HasProperty("Asset"), version == 0 || version == 3) << version;
  }

  CAppContext context;
  // The loader was made for containers but is handed a text object, so the version check below
  // goes by the object's own type.
  TestObject text(&context, OBJECT_TEXT);
  CPropertyLoaderCollection properties;
  CGenericObjectLoader<CContainerObject> loader(OBJECT_CONTAINER);
  loader.SetPropertyLoaders(&properties);
  tinyxml2::XMLDocument document;
  document.Parse("<Object/>");
  SLoadContext load;
  load.version = 2;
  SR_EXPECT_FATAL(loader.LoadFromXml(&text, document.FirstChildElement(), load), "File format is too old! Reexport.");
  // Version 3 is the oldest that a text object accepts.
  load.version = 3;
  loader.LoadFromXml(&text, document.FirstChildElement(), load);
  // A null object is passed over without a failure.
  loader.LoadFromXml(nullptr, document.FirstChildElement(), load);
}

// A negative scale is made positive and the flip on that axis toggled, which leaves the picture
// the same: -2 with FlipX set becomes 2 with FlipX cleared. Each axis is handled alone.
TEST(LayoutObjectLoaders, NormalizeFlip)
{
  const struct {
    Vector2 scale;
    bool flipX, flipY;
    Vector2 after;
    bool afterX, afterY;
  } cases[] = {
      {{-2, 3}, true, false, {2, 3}, false, false},
      {{-1, -1}, false, false, {1, 1}, true, true},
      {{-0.0f, 0}, false, true, {0, 0}, false, true},
  };
  for (const auto& c : cases) {
    TestObject object(nullptr);
    object.m_pScale->SetValue(c.scale);
    object.m_pFlipX->SetValue(c.flipX);
    object.m_pFlipY->SetValue(c.flipY);
    IObjectLoader::NormalizeFlip(&object);
    EXPECT_EQ(object.GetScale().x, c.after.x);
    EXPECT_EQ(object.GetScale().y, c.after.y);
    EXPECT_EQ(object.m_pFlipX->GetValue(), c.afterX);
    EXPECT_EQ(object.m_pFlipY->GetValue(), c.afterY);
  }
  // Zero compares equal to negative zero, so the table can't show whether the sign survived;
  // signbit can. Negative zero doesn't count as negative and toggles nothing.
  TestObject negativeZero(nullptr);
  negativeZero.m_pScale->SetValue({-0.0f, 1.0f});
  IObjectLoader::NormalizeFlip(&negativeZero);
  EXPECT_TRUE(std::signbit(negativeZero.GetScale().x));
  EXPECT_FALSE(negativeZero.m_pFlipX->GetValue());
}

TEST(LayoutObjectLoaders, XmlReplacements)
{
  // The language is global, so it is put back at the end for the tests that follow.
  const Zarn::ELanguage saved = Zarn::g_CurrentLanguage;
  CAppContext context;
  context.m_sLanguageCode = "de";
  // Five replacements: two for a language, one with an unknown orientation, one with both
  // conditions and one with none. The last is dropped, which leaves four.
  const char* xml = "<Object><Properties/>"
                    "<PropertyReplacement><Condition Language='de'/><Properties><Angle Type='float'>1</Angle>"
                    "<Missing Type='float'>2</Missing></Properties></PropertyReplacement>"
                    "<PropertyReplacement><Condition Language='fr'/><Properties><Angle Type='float'>2</Angle>"
                    "</Properties></PropertyReplacement>"
                    "<PropertyReplacement><Condition Orientation='Sideways'/><Properties><FlipX Type='bool'>True"
                    "</FlipX></Properties></PropertyReplacement>"
                    "<PropertyReplacement><Condition Language='de' Orientation='PORTRAIT'/><Properties/>"
                    "</PropertyReplacement>"
                    "<PropertyReplacement><Properties/></PropertyReplacement>"
                    "</Object>";
  XmlObject read(xml, 8, &context);
  const auto& replacements = read.object.GetProperties()->GetReplacements();
  ASSERT_EQ(replacements.size(), 4u);
  // "Missing" has no counterpart in the object and yields no entry, so only Angle remains.
  EXPECT_EQ(replacements[0]->GetEntries().size(), 1u);
  EXPECT_EQ(replacements[0]->GetLanguageTag(), "de");
  EXPECT_EQ(replacements[2]->GetKind(), PropertyReplacement::KIND_ORIENTATION);
  // An orientation other than portrait counts as landscape.
  EXPECT_EQ(replacements[2]->GetPortrait(), 0);
  // With both conditions present the orientation wins over the language.
  EXPECT_EQ(replacements[3]->GetKind(), PropertyReplacement::KIND_ORIENTATION);
  EXPECT_EQ(replacements[3]->GetPortrait(), 1);

  // A landscape back buffer makes the "Sideways" replacement apply. The context's language "de"
  // selects the angle 1 and not the 2 meant for "fr".
  Zarn::g_Device.backBufferWidth = 800;
  Zarn::g_Device.backBufferHeight = 600;
  read.object.ApplyReplacements();
  EXPECT_FLOAT_EQ(read.object.GetAngle(), 1.0f);
  EXPECT_TRUE(read.object.m_pFlipX->GetValue());
  // The device is global too, so its size is cleared again.
  Zarn::g_Device.backBufferWidth = Zarn::g_Device.backBufferHeight = 0;

  SR_EXPECT_FATAL(XmlObject("<Object><PropertyReplacement><Condition Language='xx'/><Properties/>"
                            "</PropertyReplacement></Object>",
                            8),
                  "Unknown language");
  Zarn::g_CurrentLanguage = saved;
}

} // namespace
