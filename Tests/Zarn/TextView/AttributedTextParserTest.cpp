/*
 * Feeds markup strings to AttributedTextParser and compares the result in a readable form, where
 * an opened attribute shows as <label> and a close as </>. The fixture registers small factories
 * that turn a tag's value into a labelled attribute, an empty reference or an error. Parsing does
 * not stop at a mistake: it becomes an error attribute at the place where it occurred, shown as
 * <E:message>. Most tests are tables of input and expected rendering.
 */
#include "Tests/Zarn/TextView/TextTestAttributes.h"

#include "ZarN/TextView/AttributedTextParser.h"

#include <gtest/gtest.h>

namespace {

using namespace Zarn::Text;
using namespace TextTest;

// A sprite-like attribute: stands for an object, so its tag closes at once.
class Object : public Labelled, public TransformAttribute {
public:
  explicit Object(std::string value)
  {
    // Makes the TransformAttribute feature answer to Query; inheriting from it is not enough.
    Zarn::RegisterClass<Object, TransformAttribute>(this);
    label = "image=" + value;
  }
  bool IsDeferred() const override { return false; }
  bool HasContent() const override { return false; }
};

AttributeRef MakeColor(const char* value, const ErrorFactory&) { return AttributeRef(new Style(std::string("color=") + value)); }
AttributeRef MakeFont(const char* value, const ErrorFactory&) { return AttributeRef(new Style(std::string("font=") + value)); }
AttributeRef MakeImage(const char* value, const ErrorFactory&) { return AttributeRef(new Object(value)); }
// An empty reference is the case the parser reports as "Factory did not produce attribute".
AttributeRef MakeNothing(const char*, const ErrorFactory&) { return AttributeRef(); }
AttributeRef MakeBad(const char* value, const ErrorFactory& errors)
{
  // The error is itself an attribute, so it opens a span that the tag's {:} closes as usual.
  return errors.MakeError((std::string("bad ") + value).c_str());
}

class ParserTest : public ::testing::Test {
protected:
  ParserTest()
  {
    // Each name here is the part of a tag before the colon; in {color:red} the factory receives
    // "red".
    parser.RegisterFactory("color", MakeColor);
    parser.RegisterFactory("font", MakeFont);
    parser.RegisterFactory("image", MakeImage);
    parser.RegisterFactory("nothing", MakeNothing);
    parser.RegisterFactory("bad", MakeBad);
  }
  std::string Parse(const std::string& text) { return Marked(parser.Parse(text.c_str(), errors)); }

  AttributedTextParser parser;
  ErrorFactory errors = StyleErrors();
};

struct Case {
  const char* input;
  const char* rendered;
};

TEST_F(ParserTest, Grammar)
{
  // A brace that does not form a whole tag stays text. {{} stands for one literal brace. A new {
  // inside an unfinished tag turns what came before into text and starts over, and so does a
  // second colon unless } follows it, in which case the tag closes at once.
  const Case cases[] = {
      {"no braces at all", "no braces at all"},
      {"{color:red}Hi{:} there", "<color=red>Hi</> there"},
      {"{{}x}", "{x}"},
      {"{}", "{}"},
      {"{name}", "{name}"},
      {"a:b} c", "a:b} c"},
      {"{::}", "{::}"},
      {"x{", "x{"},
      {"{color", "{color"},
      {"{color:red", "{color:red"},
      {"{a{color:red}b{:}", "{a<color=red>b</>"},
      {"{color:{font:x}y{:}", "{color:<font=x>y</>"},
      {"{color:red:x}{font:y}z{:}", "{color:red:x}<font=y>z</>"},
      {"{color:red:x}", "{color:red:x}"},
      {"{color:red}{font:x}ab{:}c{:}", "<color=red><font=x>ab</>c</>"},
      {"{color:red:}after", "<color=red></>after"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Parse(c.input), c.rendered) << c.input;
}

TEST_F(ParserTest, ErrorsShowInPlace)
{
  // An error attribute takes the failed tag's place, so its {:} still matches. Tags left open at
  // the end are all closed, followed by a single error however many there were.
  const Case cases[] = {
      {"{:}", "<E:Unexpected closing tag></>"},
      {"{color:red}open", "<color=red>open</><E:Tags are not balanced></>"},
      {"{nosuch:1}x{:}", "<E:No factory found for 'nosuch'>x</>"},
      {"{nothing:1}x{:}", "<E:Factory did not produce attribute>x</>"},
      {"{bad:1}x{:}y", "<E:bad 1>x</>y"},
      {"{color:a}{color:b}x", "<color=a><color=b>x</></><E:Tags are not balanced></>"},
      {"a{:}{:}", "a<E:Unexpected closing tag></><E:Unexpected closing tag></>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Parse(c.input), c.rendered) << c.input;
}

TEST_F(ParserTest, ContentlessTagMustCloseAtOnce)
{
  // When something else follows a contentless tag, the parser closes it there, adds the error and
  // goes on. A later {:} then has nothing to close and gives a second error, as in the third case.
  const Case cases[] = {
      {"{image:coin:}after", "<image=coin></>after"},
      {"{image:coin}{:}after", "<image=coin></>after"},
      {"{image:coin}after{:}",
       "<image=coin></><E:Previous tag must close immediately></>after<E:Unexpected closing tag></>"},
      {"{image:coin}", "<image=coin></><E:Previous tag must close immediately></>"},
      {"{image:coin}{{}", "<image=coin></><E:Previous tag must close immediately></>{"},
      {"{image:coin}{color:red}x{:}",
       "<image=coin></><E:Previous tag must close immediately></><color=red>x</>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Parse(c.input), c.rendered) << c.input;
}

TEST_F(ParserTest, NameAndValueLimits)
{
  // These lengths lie on both sides of the limits: at most 31 bytes for a name and 255 for a
  // value.
  const std::string name31(31, 'n'), name32(32, 'n');
  const std::string value255(255, 'v'), value256(256, 'v');
  EXPECT_EQ(Parse("{" + name31 + ":1}x{:}"), "<E:No factory found for '" + name31 + "'>x</>");
  EXPECT_EQ(Parse("{" + name32 + ":1}x{:}"), "<E:Tag too long. 32 > 32.>x</>");
  // Both parts are too long here; the name is reported and the value is not.
  EXPECT_EQ(Parse("{" + name32 + "nn:" + value256 + "}x{:}"), "<E:Tag too long. 34 > 32.>x</>");
  EXPECT_EQ(Parse("{color:" + value255 + "}x{:}"), "<color=" + value255 + ">x</>");
  EXPECT_EQ(Parse("{color:" + value256 + "}x{:}"), "<E:Data too long. 256 > 256.>x</>");
}

TEST_F(ParserTest, EscapeRuns)
{
  parser.SetEscapeCharacter('\\');
  // The C++ literals double each backslash. Inside a tag, a run before a special character is
  // halved and an odd one left over escapes that character: three before a colon give one
  // backslash and a plain colon.
  const Case cases[] = {
      {"{font:a\\:b}x{:}", "<font=a:b>x</>"},
      {"{font:a\\\\:b}x{:}", "{font:a\\\\:b}x<E:Unexpected closing tag></>"}, // an even run escapes nothing
      {"{font:a\\\\\\:b}x{:}", "<font=a\\:b>x</>"},
      {"{font:a\\\\}x{:}", "<font=a\\>x</>"},     // the run before the end is halved
      {"{font:a\\b}x{:}", "<font=a\\b>x</>"},     // a run before an ordinary byte stays
      {"{font:\\{x\\}}y{:}", "<font={x}>y</>"},
      {"\\{color:red}x{:}", "\\<color=red>x</>"}, // outside a tag it is text
  };
  for (const Case& c : cases)
    EXPECT_EQ(Parse(c.input), c.rendered) << c.input;
}

TEST_F(ParserTest, WithoutEscapeCharacterBackslashIsOrdinary)
{
  // The backslash does not protect the colon, so the second colon makes the whole tag text and
  // leaves {:} unmatched.
  EXPECT_EQ(Parse("{font:a\\:b}x{:}"), "{font:a\\:b}x<E:Unexpected closing tag></>");
  EXPECT_EQ(Parse("{font:a\\b}x{:}"), "<font=a\\b>x</>");
}

TEST_F(ParserTest, EscapesCountTowardsTheLimitsOnlyOnce)
{
  parser.SetEscapeCharacter('\\');
  // 255 value bytes once the escape before the colon is gone.
  const std::string value = std::string(253, 'v') + "\\:v";
  // The raw value has 253 + 3 = 256 bytes, which would be refused; without the backslash it has
  // 255 and fits.
  EXPECT_EQ(Parse("{color:" + value + "}x{:}"), "<color=" + std::string(253, 'v') + ":v>x</>");
}

TEST_F(ParserTest, FirstRegistrationWinsAndNamesAreExact)
{
  parser.RegisterFactory("color", MakeFont);
  // The later registration of the same name is ignored, so the label is still "color" and not
  // "font".
  EXPECT_EQ(Parse("{color:red}x{:}"), "<color=red>x</>");
  EXPECT_EQ(Parse("{Color:red}x{:}"), "<E:No factory found for 'Color'>x</>");
}

TEST_F(ParserTest, ParseIsReachedThroughItsFeature)
{
  Zarn::Interface& object = parser;
  // Finds the parser's feature from a plain Interface reference, and Parse then works through a
  // const pointer.
  const IBaseAttributeTextParser* feature = object.Query<IBaseAttributeTextParser>();
  ASSERT_NE(feature, nullptr);
  EXPECT_EQ(Marked(feature->Parse("{color:red}x{:}", errors)), "<color=red>x</>");
}

} // namespace
