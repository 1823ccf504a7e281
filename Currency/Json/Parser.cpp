/*
 * Parses JSON that arrives in chunks and reports it to delegates without building a tree. Feed
 * cuts the buffer into tokens with NextToken, and Process checks each against the innermost entry
 * of m_states before calling the delegate on top of m_delegates. For {"a":[1]} the root gets Key
 * and BeginChild, the child gets Number, then the root gets EndChild and Done. An unfinished token
 * stays in the buffer and is scanned again from its start with the next chunk.
 */
#include "Currency/Json/Parser.h"

#include <locale.h>
#include <stdlib.h>

namespace json {

namespace {

// Consumed input is dropped once the read position has passed this.
constexpr size_t kCompactAfter = 256;

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// strtod of the C locale: the game may run under one with a decimal comma.
double ToNumber(const std::string& text)
{
  // Made on first use and kept for the life of the process, so later numbers do not pay for it.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(text.c_str(), nullptr, cLocale);
}

int HexValue(char c)
{
  if (IsDigit(c))
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Takes codes up to 0xFFFF, the most four hex digits give, so three bytes are enough: 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned code)
{
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

} // namespace

// The root is the bottom delegate and also handles a top-level object or array, so m_delegates
// does not run empty.
Parser::Parser(RootDelegate& root) : m_states{{kTop, kValue}}, m_delegates{&root}, m_root(&root) {}

bool Parser::Feed(const char* bytes, size_t length)
{
  if (m_failed)
    return false;
  m_buffer.append(bytes, length);
  for (;;) {
    SToken token;
    const TokenResult result = NextToken(token);
    if (result == kIncomplete)
      return true;
    if (result == kBad) {
      m_root->Error(0, m_line, m_column);
      m_failed = true;
      return false;
    }
    // A number or word may go on in the next chunk.
    if ((token.kind == kNumber || token.kind == kWord) && m_pos + token.length == m_buffer.size())
      return true;
    if (!Process(token)) {
      m_buffer.clear();
      m_pos = 0;
      return false;
    }
    m_pos += token.length;
    // Erasing moves the rest of the buffer to the front, so it is put off until enough has been
    // read rather than done for each token.
    if (m_pos > kCompactAfter) {
      m_buffer.erase(0, m_pos);
      m_pos = 0;
    }
  }
}

Parser::TokenResult Parser::NextToken(SToken& token) const
{
  const std::string& in = m_buffer;
  const size_t end = in.size();
  size_t i = m_pos;
  if (i >= end)
    return kIncomplete;
  const char first = in[i];
  if (IsSpace(first)) {
    while (i < end && IsSpace(in[i]))
      ++i;
    token = {kSpace, i - m_pos};
    return kToken;
  }
  if (first == '"') {
    // The byte after a backslash is skipped, so \" does not end the string. The token's length
    // includes both quotes: "ab" counts 4.
    for (++i; i < end; ++i) {
      if (in[i] == '\\') {
        ++i;
      } else if (in[i] == '"') {
        token = {kString, i + 1 - m_pos};
        return kToken;
      }
    }
    return kIncomplete;
  }
  if (first == '-' || IsDigit(first)) {
    // A run of digits where one is needed; incomplete at the end of the text.
    auto digits = [&]() -> TokenResult {
      if (i == end)
        return kIncomplete;
      if (!IsDigit(in[i]))
        return kBad;
      while (i < end && IsDigit(in[i]))
        ++i;
      return kToken;
    };
    if (first == '-')
      ++i;
    // A leading zero ends the integer part, so 012 becomes the tokens 0 and 12, and inside an
    // array the second is refused for want of a comma.
    if (i < end && in[i] == '0') {
      ++i;
    } else if (TokenResult r = digits(); r != kToken) {
      return r;
    }
    if (i < end && in[i] == '.') {
      ++i;
      if (TokenResult r = digits(); r != kToken)
        return r;
    }
    if (i < end && (in[i] == 'e' || in[i] == 'E')) {
      ++i;
      if (i < end && (in[i] == '+' || in[i] == '-'))
        ++i;
      if (TokenResult r = digits(); r != kToken)
        return r;
    }
    token = {kNumber, i - m_pos};
    return kToken;
  }
  switch (first) {
  case '{':
  case '}':
  case '[':
  case ']':
  case ',':
  case ':': token = {kPunctuation, 1}; return kToken;
  default: break;
  }
  while (i < end && IsLetter(in[i]))
    ++i;
  // The byte starts no token at all. Words are taken here whatever their spelling; Accepts lets
  // only true, false and null through.
  if (i == m_pos)
    return kBad;
  token = {kWord, i - m_pos};
  return kToken;
}

// Decides from what the innermost container expects next. After a comma an object expects just a
// key and an array just a value, so [1,] is refused, while [] passes because a new array also
// expects its close.
bool Parser::Accepts(const SToken& token, std::string_view text) const
{
  const SState& state = m_states.back();
  switch (token.kind) {
  case kSpace: return true;
  case kString: return state.expect & (kKey | kValue);
  case kNumber: return state.expect & kValue;
  case kWord: return (state.expect & kValue) && (text == "true" || text == "false" || text == "null");
  case kPunctuation: break;
  }
  switch (text[0]) {
  case '{':
  case '[': return state.expect & kValue;
  case '}': return state.container == kInObject && (state.expect & kClose);
  case ']': return state.container == kInArray && (state.expect & kClose);
  case ',': return state.expect & kComma;
  default: return state.expect & kColon;
  }
}

bool Parser::Process(const SToken& token)
{
  const std::string_view text(m_buffer.data() + m_pos, token.length);
  // The position moves on only after a token is accepted, so an error points at the start of the
  // refused one.
  if (!Accepts(token, text)) {
    m_root->Error(0, m_line, m_column);
    return false;
  }
  m_root->Token(text.data(), text.size());
  if (token.kind == kSpace) {
    const size_t lastLineFeed = text.rfind('\n');
    if (lastLineFeed == std::string_view::npos) {
      m_column += static_cast<int>(text.size());
    } else {
      for (char c : text)
        m_line += c == '\n';
      // Columns count from 1 after a line feed: a line feed and two spaces give 1 + 3 - 0 - 1 = 3.
      m_column = 1 + static_cast<int>(text.size() - lastLineFeed - 1);
    }
    return true;
  }
  m_column += static_cast<int>(text.size());
  SState& state = m_states.back();
  // Null when BeginChild returned none: that part of the text is still checked, but its contents
  // are reported to no delegate except through the root's Token.
  Delegate* top = Top();
  switch (token.kind) {
  case kString:
    if (state.expect & kKey) {
      if (top)
        top->Key(Unescape(text));
      state.expect = kColon;
    } else {
      if (top)
        top->String(Unescape(text));
      AfterValue();
    }
    break;
  case kNumber:
    // Copied because strtod_l needs a terminated string, and in the buffer the number is followed
    // by more text.
    if (top)
      top->Number(ToNumber(std::string(text)));
    AfterValue();
    break;
  case kWord:
    if (top) {
      if (text == "null")
        top->Null();
      else
        top->Boolean(text == "true");
    }
    AfterValue();
    break;
  case kPunctuation:
    switch (text[0]) {
    case '{':
    case '[':
      // A top-level object's members go to the root delegate itself.
      if (state.container != kTop)
        m_delegates.push_back(top ? top->BeginChild() : nullptr);
      m_states.push_back(text[0] == '{' ? SState{kInObject, kKey | kClose} : SState{kInArray, kValue | kClose});
      break;
    case '}':
    case ']':
      // The closed level goes first, so that back() is its parent. A top-level container pushed no
      // delegate and so pops none. EndChild gets null if BeginChild returned null.
      m_states.pop_back();
      if (m_states.back().container != kTop) {
        Delegate* child = Top();
        m_delegates.pop_back();
        if (Top())
          Top()->EndChild(child);
      }
      AfterValue();
      break;
    case ',': state.expect = state.container == kInObject ? kKey : kValue; break;
    default: state.expect = kValue; break;
    }
    break;
  case kSpace: break;
  }
  // Fetched again because the pushes and pops above can leave state dangling.
  SState& level = m_states.back();
  if (level.container == kTop && level.expect == kNothing) {
    // Expecting a value again afterwards lets one parser take several top-level values in a row.
    m_root->Done();
    level.expect = kValue;
  }
  return true;
}

// kNothing at the top level is the mark by which Process sees that a whole value is complete.
void Parser::AfterValue()
{
  SState& state = m_states.back();
  state.expect = state.container == kTop ? kNothing : (kComma | kClose);
}

std::string Parser::Unescape(std::string_view quoted)
{
  const std::string_view text = quoted.substr(1, quoted.size() - 2);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size())
      break;
    switch (text[i]) {
    case '"':
    case '/':
    case '\\': out += text[i]; break;
    case 'b': out += '\b'; break;
    case 'f': out += '\f'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 't': out += '\t'; break;
    case 'u': {
      unsigned code = 0;
      int digits = 0;
      // HexValue's -1 ends the loop at the first byte that is no hex digit, leaving that byte to
      // be read as ordinary text.
      while (digits < 4 && i + 1 < text.size() && HexValue(text[i + 1]) >= 0) {
        code = code * 16 + static_cast<unsigned>(HexValue(text[++i]));
        ++digits;
      }
      AppendUtf8(out, code);
      break;
    }
    default: break;
    }
  }
  return out;
}

} // namespace json
