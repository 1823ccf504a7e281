/*
 * Drives layout objects from Lua to check what scripts can see and change. The fixture builds a
 * small layout in memory and hands each object to Lua under its base type. Scripts reach the
 * methods of a kind through the helper's casts and return with GetBaseObject. Run executes a chunk
 * and reports success, while Eval gives an expression's result as text, which is why numbers and
 * booleans are compared as strings.
 */
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Framework/LuaTestSupport.h"

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulLayoutHelper.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"

#include <memory>
#include <string>

namespace {

using namespace Ulmara::Layout;
using Ulmara::RGBA;

// A dummy that notes its flags whenever it is updated, to tell an update
// after a change mark from one without.
class WatchedDummy : public CDummyObject {
public:
  using CDummyObject::CDummyObject;
  void Update() override
  {
    // Read before the base update, which clears the change mark.
    flagsAtUpdate = GetFlags();
    CDummyObject::Update();
  }
  uint32_t flagsAtUpdate = 0;
};

// A layout built in memory: a dummy "Box", a sprite "Picture", a text
// "Label" and a container "Group", with the layout helper as "helper".
class LayoutScripts : public LuaFixture {
protected:
  // The Lua side is set up first because the globals below need a running state.
  void SetUp() override
  {
    LuaFixture::SetUp();
    layout = std::make_unique<CLayout2D>(&context);
    box = Add(new WatchedDummy(&context), "Box");
    picture = Add(new CSpriteObject(&context), "Picture");
    label = Add(new CTextObject(&context), "Label");
    group = Add(new CContainerObject(&context), "Group");
    SetGlobal("helper", &helper);
    SetGlobal("layout", layout.get());
    // The casts make Lua receive base proxies. Scripts then have to go through the helper to reach
    // a kind's own methods, which is what many of these tests check.
    SetGlobal("box", static_cast<IObject*>(box));
    SetGlobal("picture", static_cast<IObject*>(picture));
    SetGlobal("label", static_cast<IObject*>(label));
    SetGlobal("group", static_cast<IObject*>(group));
  }

  template <class T>
  T* Add(T* object, const char* name)
  {
    object->SetName(name);
    // An index of -1 appends, so the objects keep the order of the calls in SetUp: "Box" is object
    // 0 and "Group" is object 3.
    layout->AddObject(object, -1);
    return object;
  }

  // Declared before the layout so that it outlives it, since the layout and its objects are
  // created with its address.
  Ulmara::CAppContext context = MakeContext(1920, 1080);
  CLayoutHelper helper;
  std::unique_ptr<CLayout2D> layout;
  // These point at objects held by the layout above and are not deleted here.
  WatchedDummy* box = nullptr;
  CSpriteObject* picture = nullptr;
  CTextObject* label = nullptr;
  CContainerObject* group = nullptr;
};

} // namespace

TEST_F(LayoutScripts, KindProxiesLeadToTheirBaseProxyAndCastsLeadBack)
{
  ASSERT_TRUE(Run(R"(
    container = helper:CastToContainer(group)
    dummy = helper:CastToDummy(box)
  )")) << LastError();
  // A kind proxy doesn't repeat the base methods, so a script has to go through GetBaseObject to
  // read a name.
  EXPECT_EQ(Eval("container.GetName"), "nil");
  EXPECT_EQ(Eval("container:GetBaseObject():GetName()"), "Group");
  EXPECT_EQ(Eval("container:GetBaseObject() == group"), "true");
  EXPECT_EQ(Eval("helper:CastToDummy(dummy:GetBaseObject()) == dummy"), "true");
  // The last argument makes find take the text literally, without pattern characters. A result of
  // 1 means the proxy's text begins with it.
  EXPECT_EQ(Eval("tostring(dummy):find('LuaExposed.Ulmara::Layout::CDummyObject', 1, true)"), "1");
  EXPECT_EQ(Eval("helper:CastToSprite(picture):GetBaseObject() == picture"), "true");
  EXPECT_EQ(Eval("helper:CastToText(label):GetBaseObject() == label"), "true");
  EXPECT_EQ(Eval("helper:CastToSprite(picture).GetName"), "nil");

  // A class proxy is no base proxy.
  EXPECT_FALSE(Run("helper:CastToDummy(dummy)"));
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the message and leaves its ending open.
  EXPECT_EQ(LastError().rfind("Lua parameter mismatch: parameter number 1, expected of type "
                              "\"Ulmara::Layout::IObject\"",
                              0),
            0u)
      << LastError();
  // A plain table fails with a different message from that of a proxy of the wrong class.
  EXPECT_FALSE(Run("helper:CastToDummy({})"));
  EXPECT_NE(LastError().find("Failed to cast table"), std::string::npos);
}

TEST_F(LayoutScripts, CastsToAClassTheObjectIsNotOfGiveNil)
{
  const char* casts[] = {"CastToContainer", "CastToDummy", "CastToUserObject", "CastToAnimatedSprite", "CastToEffect", "CastToGraph",
                         "CastToMask", "CastToScene", "CastToSound", "CastToSpineAnimation", "CastToText"};
  // The sprite is none of the listed kinds. A cast that doesn't fit gives nil and no error, so
  // scripts can use it to test an object's kind.
  for (const char* cast : casts)
    EXPECT_EQ(Eval(std::string("helper:") + cast + "(picture)"), "nil") << cast;
  EXPECT_EQ(Eval("helper:CastToSprite(label)"), "nil");
}

TEST_F(LayoutScripts, TheLayoutCountsFindsAndIndexesItsObjects)
{
  EXPECT_EQ(Eval("layout:GetObjectCount()"), "4");
  EXPECT_EQ(Eval("layout:GetObject(0) == box and layout:GetObject(3) == group"), "true");
  // With four objects the valid indices are 0 to 3, so 4 is the first one past the end. Each of
  // these gives nil and not an error.
  const char* outside[] = {"-1", "4", "1000"};
  for (const char* index : outside)
    EXPECT_EQ(Eval(std::string("layout:GetObject(") + index + ")"), "nil") << index;
  EXPECT_EQ(Eval("layout:FindObject('root/Label') == label"), "true");
  EXPECT_EQ(Eval("layout:FindObject('ROOT/LABEL') == label"), "true");
  EXPECT_EQ(Eval("layout:FindObject('root/Nothing')"), "nil");
  // The root comes back as a container proxy, unlike the base proxies from GetObject, so its name
  // is again one step away.
  EXPECT_EQ(Eval("layout:GetRoot():GetBaseObject():GetName()"), "root");
  EXPECT_EQ(Eval("layout:GetRoot() == helper:CastToContainer(layout:GetRoot():GetBaseObject())"), "true");
}

TEST_F(LayoutScripts, BaseMethodsReadNamesPathsAndProperties)
{
  auto* title = new Ulmara::Layout::CStringProperty("Title", PROP_STRING);
  title->SetValue("Soup");
  picture->GetProperties()->AddProperty(title);
  auto* linked = new Ulmara::Layout::CStringProperty("Title", PROP_STRING);
  linked->SetValue("own");
  box->GetProperties()->AddProperty(linked);
  // The box's "Title" now resolves to the picture's, so scripts read "Soup" while "own" stays
  // stored underneath.
  linked->SetLink(title);

  EXPECT_EQ(Eval("box:GetTypeID()"), "0");
  EXPECT_EQ(Eval("picture:GetTypeID()"), "1");
  EXPECT_EQ(Eval("box:GetFullPath()"), "root/Box");
  EXPECT_EQ(Eval("box:GetStringPropertyValue('Missing')"), "nil");
  EXPECT_EQ(Eval("box:HasProperty('tItLe')"), "true");
  EXPECT_EQ(Eval("box:HasProperty('Missing')"), "false");
  EXPECT_EQ(Eval("box:GetStringPropertyValue('title')"), "Soup") << "read at the end of the link chain";
  // A missing number reads as zero and a missing flag as false, so scripts need HasProperty to
  // tell a missing property from a zero one. A missing string gives nil. The text "0.0" against
  // "0" below shows that Lua gets a float here and an integer there.
  EXPECT_EQ(Eval("box:GetFloatPropertyValue('Missing')"), "0.0");
  EXPECT_EQ(Eval("box:GetBoolPropertyValue('Missing')"), "false");
  EXPECT_EQ(Eval("box:GetIntPropertyValue('Missing')"), "0");
  EXPECT_EQ(Eval("box:GetBoolPropertyValue('FlipX')"), "false");
  EXPECT_EQ(Eval("box:GetFloatPropertyValue('Angle')"), "0.0");

  ASSERT_TRUE(Run("box:SetVisible(false)"));
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(Eval("box:IsVisible()"), "false");
  EXPECT_EQ(Eval("box:ResourcesAvailable()"), "true");
  ASSERT_TRUE(Run("box:RequestResources() box:ReleaseResources()"));
}

TEST_F(LayoutScripts, AlphaAsAFloatIsTruncatedAndWrapsWithoutAChangeMark)
{
  const struct {
    const char* alpha;
    // The alpha is multiplied by 255, cut to a whole number and reduced to eight bits. 0.5 gives
    // 127.5 and so 127, 0.999 gives 254.7 and so 254, and 2 gives 510, which wraps to 510 - 256 =
    // 254.
    int expected;
  } cases[] = {{"1", 255}, {"0.5", 127}, {"2", 254}, {"0", 0}, {"0.999", 254}};
  for (const auto& c : cases) {
    // This leaves the mark recorded in flagsAtUpdate. The check below can then pass only if
    // SetAlphaF updates the box again, this time without marking it.
    box->MarkDirty();
    box->Update();
    ASSERT_TRUE(Run(std::string("box:SetAlphaF(") + c.alpha + ")")) << LastError();
    EXPECT_EQ(box->GetColor().a, c.expected) << c.alpha;
    EXPECT_EQ(box->flagsAtUpdate & IObject::kDirtyFlag, 0u) << "updated without a change mark";
  }
  // The integer setter wraps as well: 263 becomes 7, and -1 below becomes 255, which reads as
  // exactly 1 when asked for as a float.
  ASSERT_TRUE(Run("box:SetAlphaI(256 + 7)"));
  EXPECT_EQ(Eval("box:GetAlphaI()"), "7");
  EXPECT_EQ(box->flagsAtUpdate & IObject::kDirtyFlag, 0u);
  ASSERT_TRUE(Run("box:SetAlphaI(-1)"));
  EXPECT_EQ(Eval("box:GetAlphaF() == 1"), "true");

  // A colour change marks the object before its update.
  ASSERT_TRUE(Run("box:SetColor({r = 1, g = 2, b = 3, a = 4})"));
  EXPECT_EQ(box->flagsAtUpdate & IObject::kDirtyFlag, IObject::kDirtyFlag);
  EXPECT_EQ(box->GetColor(), (RGBA{1, 2, 3, 4}));
  EXPECT_EQ(Eval("box:GetColor().b"), "3");
}

TEST_F(LayoutScripts, PlacementTablesAreFreshCopies)
{
  ASSERT_TRUE(Run(R"(
    box:SetScale({x = 2, y = 3})
    box:SetSize({x = 0.5, y = 0.25})
    box:SetAngle(0.5)
    box:SetPosition({x = 0.25, y = -0.5})
  )")) << LastError();
  // Once all four setters have run, the scale reads 1 by 1 and not the 2 by 3 set first, while the
  // size reads as it was set.
  EXPECT_EQ(Eval("box:GetScale().x == 1 and box:GetScale().y == 1"), "true");
  EXPECT_EQ(Eval("math.abs(box:GetSize().x - 0.5) < 1e-6 and math.abs(box:GetSize().y - 0.25) < 1e-6"), "true");
  EXPECT_EQ(Eval("box:GetAngle() == 0.5"), "true");
  EXPECT_NEAR(box->GetPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(box->GetPosition().y, -0.5f, 1e-5f);
  EXPECT_EQ(Eval("math.abs(box:GetPosition().y + 0.5) < 1e-6"), "true");

  // Changing the returned table changes only that table. To move the object, a script has to pass
  // the table back to SetPosition.
  ASSERT_TRUE(Run("p = box:GetPosition() p.x = 5 q = box:GetPosition()"));
  EXPECT_EQ(Eval("p ~= q and math.abs(q.x - 0.25) < 1e-6"), "true");
  EXPECT_NEAR(box->GetPosition().x, 0.25f, 1e-5f);
}

TEST_F(LayoutScripts, TextSourcesLeadToTheProxyOfTheirOwnKind)
{
  auto* plain = new CPlainText("Soup");
  // The plain text is handed to the label and not deleted here, while the phrase stays with the
  // test.
  label->SetTextSource(plain);
  auto phrase = std::make_unique<CPhraseText>(nullptr, "HELLO");
  SetGlobal("plain", static_cast<ITextSource*>(plain));
  SetGlobal("phrase", static_cast<ITextSource*>(phrase.get()));

  EXPECT_EQ(Eval("plain:GetTypeID()"), "0");
  EXPECT_EQ(Eval("plain:GetText()"), "Soup");
  // The number 12 is accepted where text is expected and is stored as "12".
  ASSERT_TRUE(Run("own = plain:GetThis() own:SetText(12)")) << LastError();
  EXPECT_STREQ(plain->GetText(), "12");
  // GetThis leads from the base proxy to the proxy of the kind, and on a kind proxy it returns
  // that same proxy, so scripts may call it on either.
  EXPECT_EQ(Eval("plain:GetThis() == own and own:GetThis() == own"), "true");
  EXPECT_EQ(Eval("own:GetBaseObject() == plain and own:GetBaseObject():GetThis() == own"), "true");
  EXPECT_EQ(Eval("helper:CastToPlain(plain) == own"), "true");
  EXPECT_EQ(Eval("helper:CastToPhrase(plain)"), "nil");

  EXPECT_EQ(Eval("phrase:GetTypeID()"), "1");
  // The phrase was made with a null first argument and has no text to give, so Lua gets nil and
  // not an empty string.
  EXPECT_EQ(Eval("phrase:GetText()"), "nil");
  EXPECT_EQ(Eval("tostring(phrase:GetThis()):find('CPhraseText') ~= nil"), "true");
  ASSERT_TRUE(Run("phrase:GetThis():SetPhraseID('BYE')")) << LastError();
  EXPECT_STREQ(phrase->GetPhraseID(), "BYE");
  EXPECT_EQ(Eval("helper:CastToPhrase(phrase):GetPhraseID()"), "BYE");
  EXPECT_EQ(Eval("helper:CastToPlain(phrase)"), "nil");

  // A plain proxy's row given a phrase proxy does nothing.
  EXPECT_EQ(Eval("select('#', own.GetThis(helper:CastToPhrase(phrase)))"), "0");
  // Like the object casts, the text casts accept only the base proxy, even when the kind would be
  // right.
  EXPECT_FALSE(Run("helper:CastToPlain(own)"));
  EXPECT_EQ(LastError().rfind("Lua parameter mismatch: parameter number 1, expected of type "
                              "\"Ulmara::Layout::ITextSource\"",
                              0),
            0u)
      << LastError();
}
