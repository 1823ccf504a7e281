/*
 * Checks layout properties from the bottom up: single values, chains of linked properties, a
 * collection that merges another, and replacements that redirect a property for a language or
 * screen orientation. The distinction behind these tests is between a property's own value and its
 * resolved value, which is read from the end of its link chain. A replacement builds on that:
 * applying it links the target to an override, and reverting it puts back the link it had saved.
 * Links are raw pointers, so a test that links a longer-lived property to a local one clears the
 * link before the local is destroyed.
 */
#include <gtest/gtest.h>

#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulPropertyCollection.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZRenderDevice.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;

using FloatProperty = CGenericProperty<float>;

// Restores the back-buffer size the orientation tests change.
struct BackBuffer {
  // The initializers read the old size before the body overwrites it. The object therefore has to
  // be created before anything else in its scope touches the device size.
  BackBuffer(int width, int height) : savedWidth(Zarn::g_Device.backBufferWidth), savedHeight(Zarn::g_Device.backBufferHeight)
  {
    Zarn::g_Device.backBufferWidth = width;
    Zarn::g_Device.backBufferHeight = height;
  }
  // Restoring in the destructor also covers a loop pass or test that is left early.
  ~BackBuffer()
  {
    Zarn::g_Device.backBufferWidth = savedWidth;
    Zarn::g_Device.backBufferHeight = savedHeight;
  }
  int savedWidth, savedHeight;
};

TEST(LayoutProperty, LinkChainReadsAndWritesTheLastProperty)
{
  // The chain becomes a to b to c. Reading a gives c's 3, and writing 7 through a lands in c,
  // while a and b keep their own 1 and 2 hidden behind their links.
  FloatProperty a("A", PROP_FLOAT, 1.0f), b("B", PROP_FLOAT, 2.0f), c("C", PROP_FLOAT, 3.0f);
  a.SetLink(&b);
  b.SetLink(&c);
  EXPECT_EQ(a.GetValue(), 3.0f);
  a.SetValue(7.0f);
  EXPECT_EQ(c.GetOwnValue(), 7.0f);
  EXPECT_EQ(b.GetOwnValue(), 2.0f);
  EXPECT_EQ(a.GetOwnValue(), 1.0f);

  // Cutting the link brings back a's own 1, because the write through the chain never touched it.
  a.SetLink(nullptr);
  EXPECT_EQ(a.GetValue(), 1.0f);
  b.SetLink(&b); // a self-link clears the link
  EXPECT_EQ(b.GetLink(), nullptr);
  EXPECT_EQ(b.GetValue(), 2.0f);

  // CopyValue takes the other's own value; CopyResolvedValue its chain's end.
  b.SetLink(&c);
  // Here b owns 2 but resolves to c's 7, so the two copies give different results. Neither copy
  // takes over the link: a stays unlinked, so later writes to a can't reach c.
  a.CopyValue(&b);
  EXPECT_EQ(a.GetOwnValue(), 2.0f);
  a.CopyResolvedValue(&b);
  EXPECT_EQ(a.GetOwnValue(), 7.0f);
  EXPECT_EQ(a.GetLink(), nullptr);
}

TEST(LayoutProperty, StringsLinksAndClones)
{
  CStringProperty own("Text", PROP_STRING), over("Text", PROP_STRING);
  own.SetValue("hello");
  over.SetValue("bonjour");
  own.SetLink(&over);
  EXPECT_STREQ(own.GetValue(), "bonjour");
  // The clone takes the own "hello", not the "bonjour" that the link shows, and starts without a
  // link. It therefore doesn't depend on how long the source's target lives.
  std::unique_ptr<IProperty> clone(own.Clone());
  EXPECT_EQ(clone->GetLink(), nullptr);
  EXPECT_STREQ(static_cast<CStringProperty*>(clone.get())->GetValue(), "hello");

  // An invented address is enough because the object is only compared, never dereferenced. The
  // clone has to carry the same pointer along with its copy of the path.
  IObject* target = reinterpret_cast<IObject*>(0x10);
  CGenericProperty<ObjectLink> link("UpLink", PROP_OBJECT_LINK, ObjectLink{"root/A", target});
  std::unique_ptr<IProperty> linkClone(link.Clone());
  auto* copied = static_cast<CGenericProperty<ObjectLink>*>(linkClone.get());
  EXPECT_STREQ(copied->GetValue().path.c_str(), "root/A");
  EXPECT_EQ(copied->GetValue().object, target);
  // Copying a property onto itself must keep the path. An assignment that released the old string
  // before reading the new one would lose it.
  link.CopyValue(&link);
  EXPECT_STREQ(link.GetValue().path.c_str(), "root/A");

  // This constructor takes no type argument, so the type has to follow from the int value.
  CGenericProperty<int> game("PlaceNR", 5);
  EXPECT_EQ(game.GetType(), PROP_INT);
  EXPECT_EQ(game.GetValue(), 5);
  // Four bare floats produce a property with a fixed name and type, so the caller passes neither.
  CGenericProperty<Vector4> glow(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_STREQ(glow.GetName().c_str(), "GlowColor");
  EXPECT_EQ(glow.GetType(), PROP_VECTOR4);
  EXPECT_EQ(glow.GetValue().w, 0.4f);
}

TEST(LayoutProperty, Vector3KeepsItsFourthComponentZero)
{
  // The fourth component is cleared on both ways in: the 9 given to the constructor and the 7
  // given to SetValue both read back as 0.
  CGenericProperty<Vector3> v("V", PROP_VECTOR3, Vector3{1, 2, 3, 9});
  EXPECT_EQ(v.GetValue().w, 0.0f);
  v.SetValue({4, 5, 6, 7});
  const Vector3 read = v.GetValue();
  EXPECT_EQ(read.x, 4.0f);
  EXPECT_EQ(read.z, 6.0f);
  EXPECT_EQ(read.w, 0.0f);
}

TEST(LayoutProperty, EnumerationsAndBytesTradeAsIntegers)
{
  // An object's 32-bit enumeration linked to a loader's byte property.
  CGenericProperty<IObject::EAnchor> anchor("Anchor", PROP_ANCHOR, IObject::ANCHOR_LEFT);
  CGenericProperty<unsigned char> loaded("Anchor", PROP_ANCHOR, 10);
  // The two sides differ in width, so the link has to convert the value. Reading four bytes from a
  // one-byte property would pick up whatever lies next to it.
  anchor.SetLink(&loaded);
  EXPECT_EQ(anchor.GetValue(), IObject::EAnchor(10));
  // The write goes through the link and is narrowed to the byte 4, the number behind ANCHOR_TOP.
  // The copies below make the same conversion in both directions without a link.
  anchor.SetValue(IObject::ANCHOR_TOP);
  EXPECT_EQ(loaded.GetOwnValue(), 4);
  anchor.SetLink(nullptr);
  anchor.CopyValue(&loaded);
  EXPECT_EQ(anchor.GetOwnValue(), IObject::ANCHOR_TOP);
  loaded.CopyValue(&anchor);
  EXPECT_EQ(loaded.GetOwnValue(), 4);
}

TEST(LayoutPropertyCollection, FindAndMerge)
{
  PropertyCollection mine;
  // A null property is accepted and leaves no entry, as the final count of three shows.
  mine.AddProperty(nullptr);
  auto* color = new CGenericProperty<RGBA>("Color", PROP_RGBA, RGBA{1, 2, 3, 4});
  // This name differs from the first only in case. Lookup ignores case and returns the property
  // added first, so this one stays hidden behind it.
  auto* shadow = new CGenericProperty<RGBA>("color", PROP_RGBA, RGBA{9, 9, 9, 9});
  mine.AddProperty(color);
  mine.AddProperty(shadow);
  EXPECT_EQ(mine.FindProperty("COLOR"), color);
  EXPECT_EQ(mine.FindProperty(nullptr), nullptr);
  EXPECT_EQ(mine.FindProperty("Colour"), nullptr);

  CGenericProperty<RGBA> linkedTo("Other", PROP_RGBA);
  color->SetLink(&linkedTo);

  PropertyCollection theirs;
  auto* theirColor = new CGenericProperty<RGBA>("COLOR", PROP_RGBA, RGBA{5, 6, 7, 8});
  CGenericProperty<RGBA> theirTarget("T", PROP_RGBA);
  theirColor->SetLink(&theirTarget);
  theirs.AddProperty(theirColor);
  auto* extra = new FloatProperty("Extra", PROP_FLOAT, 2.5f);
  FloatProperty extraTarget("T", PROP_FLOAT);
  extra->SetLink(&extraTarget);
  theirs.AddProperty(extra);

  // A name that already exists gets the other's own value: color takes 5, 6, 7, 8 but keeps its
  // link, and the hidden shadow is left alone. A name that is missing is added as an unlinked
  // clone, so both collections can delete their own properties.
  mine.CopyProperties(theirs);
  EXPECT_EQ(mine.FindProperty("Color"), color);
  EXPECT_EQ(color->GetLink(), &linkedTo);
  EXPECT_EQ(color->GetOwnValue(), (RGBA{5, 6, 7, 8}));
  EXPECT_EQ(shadow->GetOwnValue(), (RGBA{9, 9, 9, 9}));
  auto* merged = dynamic_cast<FloatProperty*>(mine.FindProperty("Extra"));
  ASSERT_NE(merged, nullptr);
  EXPECT_NE(merged, extra);
  EXPECT_EQ(merged->GetLink(), nullptr);
  EXPECT_EQ(merged->GetValue(), 2.5f);
  EXPECT_EQ(mine.GetProperties().size(), 3u);
  // The fixed 16 plus 4 for each of the two colours and the float makes 28.
  EXPECT_EQ(mine.GetMemorySize(), 16u + 4u * 3u);
  // Locals are destroyed in reverse order, so the link targets go before the collections whose
  // properties point at them.
  color->SetLink(nullptr);
  theirColor->SetLink(nullptr);
  extra->SetLink(nullptr);
}

struct ReplacementFixture : ::testing::Test {
  // A collection owning "Angle" (1) and a replacement overriding it with 5.
  ReplacementFixture()
  {
    angle = new FloatProperty("Angle", PROP_FLOAT, 1.0f);
    collection.AddProperty(angle);
    replacement = new PropertyReplacement(&context);
    replacement->AddEntry(angle, new FloatProperty("Angle", PROP_FLOAT, 5.0f));
    collection.AddReplacement(replacement);
  }
  // Declared first so that it is destroyed last. The replacement reads the context's language each
  // time its condition is checked.
  CAppContext context;
  PropertyCollection collection;
  FloatProperty* angle;
  PropertyReplacement* replacement;
};

TEST_F(ReplacementFixture, ApplyTwiceAndRevert)
{
  FloatProperty before("B", PROP_FLOAT, 3.0f);
  angle->SetLink(&before);
  replacement->Apply();
  EXPECT_EQ(angle->GetValue(), 5.0f);
  // A second Apply must not save the link again. It would record the override itself as the
  // previous link, and Revert could then never get back to "before".
  replacement->Apply();
  EXPECT_EQ(replacement->GetEntries()[0].savedLink, &before);
  angle->SetValue(6.0f); // goes into the override
  replacement->Revert();
  EXPECT_EQ(angle->GetLink(), &before);
  // After the revert the override has no link of its own and still holds the 6 written while it
  // was active, so applying it again would show 6 rather than 5.
  EXPECT_EQ(replacement->GetEntries()[0].replacement->GetLast(), replacement->GetEntries()[0].replacement);
  EXPECT_EQ(static_cast<FloatProperty*>(replacement->GetEntries()[0].replacement)->GetOwnValue(), 6.0f);
  angle->SetLink(nullptr);
  EXPECT_EQ(angle->GetValue(), 1.0f);
}

TEST_F(ReplacementFixture, RevertAfterSomeoneElseRelinkedKeepsThatLink)
{
  FloatProperty other("O", PROP_FLOAT, 8.0f);
  replacement->Apply();
  angle->SetLink(&other);
  // Revert only undoes its own link. As angle now points at "other", the newer link stays and the
  // entry still counts as applied.
  replacement->Revert();
  EXPECT_EQ(angle->GetLink(), &other);
  EXPECT_TRUE(replacement->GetEntries()[0].applied);
  angle->SetLink(nullptr);
}

TEST_F(ReplacementFixture, WithoutConditionNeverAppliedAndRevertedByItsKind)
{
  collection.ApplyReplacements();
  EXPECT_EQ(angle->GetValue(), 1.0f);
  // Only a direct Apply activates a replacement without a condition. An update for its own kind
  // then finds no condition that holds and reverts it.
  replacement->Apply();
  collection.UpdateReplacements(PropertyReplacement::KIND_LANGUAGE); // kind 0 is untouched
  EXPECT_EQ(angle->GetValue(), 5.0f);
  collection.UpdateReplacements(PropertyReplacement::KIND_NONE);
  EXPECT_EQ(angle->GetValue(), 1.0f);
}

TEST_F(ReplacementFixture, LanguageConditionNeedsTheExactTag)
{
  // The whole tag is compared, including case, so neither "DE" nor the longer "de-AT" matches. The
  // rows share one replacement, so the second row also checks that an active override is taken
  // back.
  replacement->SetLanguageCondition("de");
  const struct {
    const char* contextTag;
    bool active;
  } cases[] = {{"de", true}, {"DE", false}, {"de-AT", false}, {"", false}, {"fr", false}};
  for (const auto& c : cases) {
    context.m_sLanguageCode = c.contextTag;
    collection.UpdateReplacements(PropertyReplacement::KIND_LANGUAGE);
    EXPECT_EQ(angle->GetValue(), c.active ? 5.0f : 1.0f) << c.contextTag;
  }
  // A fresh replacement carries the engine's current language.
  const Zarn::ELanguage saved = Zarn::g_CurrentLanguage;
  Zarn::g_CurrentLanguage = Zarn::LANG_BR;
  EXPECT_EQ(PropertyReplacement(&context).GetLanguageTag(), "pt-BR");
  Zarn::g_CurrentLanguage = saved;
}

TEST_F(ReplacementFixture, OrientationIsStrict)
{
  // Flag 1 needs width below height and flag 0 takes the rest, so a 1000 by 1000 screen counts for
  // 0 and not for 1. The flags 2 and -1 match neither shape tried here.
  const struct {
    int width, height, flag;
    bool active;
  } cases[] = {
      {1080, 1920, 1, true}, {1920, 1080, 1, false}, {1000, 1000, 1, false}, {1000, 1000, 0, true},
      {1920, 1080, 0, true}, {1080, 1920, 0, false}, {1080, 1920, 2, false}, {1920, 1080, -1, false},
  };
  for (const auto& c : cases) {
    BackBuffer screen(c.width, c.height);
    replacement->SetOrientationCondition(c.flag);
    EXPECT_EQ(replacement->IsOrientationActive(), c.active) << c.width << "x" << c.height << " flag " << c.flag;
    collection.UpdateReplacements(PropertyReplacement::KIND_ORIENTATION);
    EXPECT_EQ(angle->GetValue(), c.active ? 5.0f : 1.0f);
  }
}

TEST_F(ReplacementFixture, CloneTargetsTheOtherCollection)
{
  replacement->SetLanguageCondition("fr");
  PropertyCollection copy;
  auto* copyAngle = new FloatProperty("ANGLE", PROP_FLOAT, 2.0f);
  copy.AddProperty(copyAngle);
  // Each cloned entry is pointed at the property of the same name in the new collection, with case
  // ignored, so "Angle" finds "ANGLE". The override is cloned too, which keeps the two collections
  // from sharing a property. Applying the copy turns its 2 into 5 and leaves the original at 1.
  copy.CopyReplacements(collection);
  ASSERT_EQ(copy.GetReplacements().size(), 1u);
  const PropertyReplacement* cloned = copy.GetReplacements()[0];
  EXPECT_EQ(cloned->GetKind(), PropertyReplacement::KIND_LANGUAGE);
  EXPECT_EQ(cloned->GetLanguageTag(), "fr");
  EXPECT_EQ(cloned->GetEntries()[0].target, copyAngle);
  EXPECT_NE(cloned->GetEntries()[0].replacement, replacement->GetEntries()[0].replacement);
  context.m_sLanguageCode = "fr";
  copy.ApplyReplacements();
  EXPECT_EQ(copyAngle->GetValue(), 5.0f);
  EXPECT_EQ(angle->GetValue(), 1.0f);
  // Destroying the collection reverts before it deletes (checked by the sanitizer).
}

} // namespace
