/*
 * Turns brace mark-up into a text with nested attribute markers in one pass from left to right.
 * Parse looks for the next "{", ReadTag classifies what follows without changing anything, and
 * Output collects text and markers along with the count of open spans. MakeAttribute looks a tag's
 * name up among the registered factories, so these must be registered before parsing. Escape
 * characters count inside a tag's name and value; outside tags a literal brace is written {{}.
 */
#include "ZarN/TextView/AttributedTextParser.h"

#include "ZarN/TextView/ColorAttributes.h"
#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/LayoutSettingAttributes.h"
#include "ZarN/TextView/ShadowAttribute.h"
#include "ZarN/TextView/TransformAttributes.h"

namespace Zarn::Text {
namespace {

bool IsSpecial(char c) { return c == '{' || c == '}' || c == ':'; }

// The tags of the engine's attributes.
const struct {
  const char* name;
  AttributeFactory factory;
} kDefaultTags[] = {
    {"c", ColorAttribute::Create},
    {"color", ColorAttribute::Create},
    {"a", AlphaAttribute::Create},
    {"alpha", AlphaAttribute::Create},
    {"font", FontFaceAttribute::Create},
    {"size", FontSizeAttribute::Create},
    {"use", UseAttribute::Create},
    {"case", CaseAttribute::Create},
    {"i", SpriteAttribute::Create},
    {"img", SpriteAttribute::Create},
    {"image", SpriteAttribute::Create},
    {"sprite", SpriteAttribute::Create},
    {"line-height", LineHeightAttribute::Create},
    {"line-spacing", LineSpacingAttribute::Create},
    {"letter-spacing", LetterSpacingAttribute::Create},
    {"outline", OutlineColorAttribute::Create},
    {"gradient", GradientAttribute::Create},
    {"outline-gradient", OutlineGradientAttribute::Create},
    {"shadow", ShadowAttribute::Create},
    {"u", UnderlineAttribute::Create},
    {"underline", UnderlineAttribute::Create},
};

} // namespace

// The pointers lead into the parsed input and own nothing. With kPlain the search goes on at end;
// with kPlainToEnd, the default, no further tag follows and end stays null.
struct AttributedTextParser::Tag {
  enum Kind { kPlain, kPlainToEnd, kBrace, kClose, kOpen, kSelfClose } kind = kPlainToEnd;
  const char* name = nullptr;  // name and value: [name, colon), (colon, valueEnd)
  const char* colon = nullptr;
  const char* valueEnd = nullptr;
  const char* end = nullptr;   // where the text after the tag starts
};

// The output text and markers with the parser's span bookkeeping.
class AttributedTextParser::Output {
public:
  explicit Output(const ErrorFactory& errors) : m_errors(errors) {}

  void Plain(const char* begin, const char* end)
  {
    // An empty stretch leaves the flag alone, so a closing tag right after an object's tag still
    // closes it normally.
    if (mustClose && end > begin)
      ClosePending();
    result.text.append(begin, end);
  }
  void Open(AttributeRef attribute) { result.markers.push_back(AttributeMarker{std::move(attribute), Position()}); }
  void Close() { result.markers.push_back(AttributeMarker{AttributeRef(), Position()}); }
  // An empty span holding an error.
  void Error(const char* message)
  {
    Open(m_errors.MakeError(message));
    Close();
  }
  // The pending attribute stands for an object: its span ends empty and an
  // error follows it.
  void ClosePending()
  {
    // Closing first keeps the error outside the object's span. As depth drops here, the object's
    // own {:} no longer has a partner: if an object tag is followed by "a{:}", that {:} closes an
    // outer span, or is reported as unexpected when there is none.
    Close();
    Error("Previous tag must close immediately");
    --depth;
    mustClose = false;
  }

  AttributedText result;
  int depth = 0;
  bool mustClose = false;

private:
  int32_t Position() const { return int32_t(result.text.size()); }
  const ErrorFactory& m_errors;
};

AttributedTextParser::AttributedTextParser() { RegisterClass<AttributedTextParser, IBaseAttributeTextParser>(this); }

void AttributedTextParser::RegisterFactory(const char* name, AttributeFactory factory)
{
  Name key;
  // The key starts zeroed, so copying at most 31 bytes leaves it terminated. emplace does not
  // replace an existing entry.
  std::strncpy(key.bytes, name, kNameSize - 1);
  m_factories.emplace(key, factory);
}

void AttributedTextParser::RegisterDefaultTags()
{
  for (const auto& tag : kDefaultTags)
    RegisterFactory(tag.name, tag.factory);
}

// The next "{", "}" or ":" that no odd run of escape characters escapes.
const char* AttributedTextParser::FindSpecial(const char* from) const
{
  for (const char* p = from; *p; ++p) {
    if (!IsSpecial(*p))
      continue;
    // The count stops at from, so escapes before it have no effect. With "!" as escape, the colon
    // in "a!:" has a run of 1 and is passed over; in "a!!:" the run is 2 and the colon is found.
    int run = 0;
    while (m_escape && p - run > from && p[-run - 1] == m_escape)
      ++run;
    if (run % 2 == 0)
      return p;
  }
  return nullptr;
}

// Copies [begin, end) with each run of escape characters before a special
// character (or the end) halved; answers the full length, writing at most
// capacity - 1 bytes and a zero.
size_t AttributedTextParser::Unescape(const char* begin, const char* end, char* out, size_t capacity) const
{
  // Counts on past capacity, which is how the caller notices a value that did not fit. With "!" as
  // escape, "a!:b" gives "a:b" and "a!!:b" gives "a!:b", while "a!!b" stays as it is because no
  // special character follows the run.
  size_t length = 0;
  auto put = [&](char c) {
    if (length + 1 < capacity)
      out[length] = c;
    ++length;
  };
  for (const char* p = begin; p < end;) {
    if (!m_escape || *p != m_escape) {
      put(*p++);
      continue;
    }
    const char* runEnd = p;
    while (runEnd < end && *runEnd == m_escape)
      ++runEnd;
    const long run = runEnd - p;
    const long kept = runEnd == end || IsSpecial(*runEnd) ? run / 2 : run;
    for (long i = 0; i < kept; ++i)
      put(m_escape);
    p = runEnd;
  }
  out[length < capacity ? length : capacity - 1] = 0;
  return length;
}

AttributedTextParser::Tag AttributedTextParser::ReadTag(const char* start) const
{
  Tag tag;
  tag.name = start + 1;
  // Tested before the general scan, which would stop at the second "{" and take the first for
  // plain text.
  if (start[1] == '{' && start[2] == '}') {
    tag.kind = Tag::kBrace;
    tag.end = start + 3;
    return tag;
  }
  const char* first = FindSpecial(start + 1);
  if (!first)
    return tag;
  if (*first != ':') {
    tag.kind = Tag::kPlain;
    // In "{ab{c:red}" the search resumes at the second "{", which may start a tag of its own.
    tag.end = *first == '}' ? first + 1 : first;
    return tag;
  }
  tag.colon = first;
  const char* second = FindSpecial(first + 1);
  if (!second)
    return tag;
  tag.valueEnd = second;
  const bool empty = first == start + 1 && second == first + 1;
  if (*second == '{') {
    tag.kind = Tag::kPlain;
    tag.end = second;
  } else if (*second == '}') {
    tag.kind = empty ? Tag::kClose : Tag::kOpen;
    tag.end = second + 1;
  } else if (second[1] == '}') {
    tag.kind = empty ? Tag::kPlain : Tag::kSelfClose; // {::} is text
    tag.end = second + 2;
  } else {
    // A second colon without "}" behind it, as in "{a:b:c}", makes the whole piece plain text up
    // to the next "{".
    const char* next = std::strchr(second + 1, '{');
    tag.kind = next ? Tag::kPlain : Tag::kPlainToEnd;
    tag.end = next;
  }
  return tag;
}

AttributeRef AttributedTextParser::MakeAttribute(const Tag& tag, const ErrorFactory& errors, bool* mustClose) const
{
  Name name;
  char value[kValueSize];
  const size_t nameLength = Unescape(tag.name, tag.colon, name.bytes, kNameSize);
  const size_t valueLength = Unescape(tag.colon + 1, tag.valueEnd, value, kValueSize);
  // Both lengths are checked before the lookup, so a name that was cut to fit cannot match a
  // shorter registered one.
  if (nameLength >= kNameSize)
    return errors.MakeErrorf("Tag too long. %d > %d.", int(nameLength), kNameSize);
  if (valueLength >= kValueSize)
    return errors.MakeErrorf("Data too long. %d > %d.", int(valueLength), kValueSize);
  const auto found = m_factories.find(name);
  if (found == m_factories.end())
    return errors.MakeErrorf("No factory found for '%s'", name.bytes);
  // value is a local buffer, so a factory must copy what it wants to keep.
  AttributeRef attribute = found->second(value, errors);
  if (!attribute)
    return errors.MakeError("Factory did not produce attribute");
  const TransformAttribute* transform = attribute->Query<TransformAttribute>();
  *mustClose = transform && !transform->HasContent();
  return attribute;
}

AttributedText AttributedTextParser::Parse(const char* text, const ErrorFactory& errors) const
{
  Output out(errors);
  // A kPlain tag moves scan but not copied, so its characters go out later together with the text
  // that follows.
  const char* copied = text; // input before this is in the output
  const char* scan = text;   // where the next tag start is searched
  for (const char* start; (start = std::strchr(scan, '{'));) {
    const Tag tag = ReadTag(start);
    if (tag.kind == Tag::kPlainToEnd)
      break;
    if (tag.kind == Tag::kPlain) {
      scan = tag.end;
      continue;
    }
    out.Plain(copied, start);
    copied = scan = tag.end;
    if (tag.kind == Tag::kBrace) {
      if (out.mustClose)
        out.ClosePending();
      out.result.text += '{';
    } else if (tag.kind == Tag::kClose) {
      if (out.depth > 0) {
        out.Close();
        out.mustClose = false;
        --out.depth;
      } else {
        out.Error("Unexpected closing tag");
      }
    } else {
      // This also leaves mustClose false, which matters because MakeAttribute does not write it
      // when it returns an error.
      if (out.mustClose)
        out.ClosePending();
      out.Open(MakeAttribute(tag, errors, &out.mustClose));
      if (tag.kind == Tag::kSelfClose) {
        out.Close();
        out.mustClose = false;
      } else {
        ++out.depth;
      }
    }
  }
  // An object tag left open at the end of the input gets its own error here and no longer counts
  // as unbalanced below.
  if (out.mustClose)
    out.ClosePending();
  out.Plain(copied, copied + std::strlen(copied));
  if (out.depth > 0) {
    // One error covers all the spans left open, and it comes after the last of them is closed.
    for (; out.depth > 0; --out.depth)
      out.Close();
    out.Error("Tags are not balanced");
  }
  return std::move(out.result);
}

} // namespace Zarn::Text
