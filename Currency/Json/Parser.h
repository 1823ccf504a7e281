#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace json {

// A streaming JSON reader: text comes in chunks of any size and every value
// goes to a delegate as it is read; no tree is built.
class Parser {
public:
  class Delegate {
  public:
    virtual ~Delegate() = default;
    virtual void Key(const std::string& key) = 0;
    virtual void Null() = 0;
    virtual void Boolean(bool value) = 0;
    virtual void Number(double value) = 0;
    virtual void String(const std::string& value) = 0;
    // The delegate of a new object's or array's members; none skips them.
    virtual Delegate* BeginChild() = 0;
    virtual void EndChild(Delegate* child) = 0;
  };

  class RootDelegate : public Delegate {
  public:
    virtual void Error(int code, int line, int column) = 0;
    // The raw text of every accepted token, white space included.
    virtual void Token(const char* bytes, size_t length) = 0;
    // A top-level value is complete.
    virtual void Done() = 0;
  };

  explicit Parser(RootDelegate& root);

  // False after an error. A bad token stops the parser for good; a token in
  // the wrong place drops the buffered input.
  bool Feed(const char* bytes, size_t length);

  // The text between a string token's quotes, with its escapes resolved.
  static std::string Unescape(std::string_view quoted);

private:
  enum Container : uint8_t { kTop, kInObject, kInArray };
  enum Expect : uint8_t {
    kNothing = 0,
    kValue = 1,
    kKey = 2,
    kColon = 4,
    kComma = 8,
    kClose = 16,
  };
  struct SState {
    Container container;
    uint8_t expect;
  };
  enum TokenKind : uint8_t { kSpace, kString, kNumber, kWord, kPunctuation };
  enum TokenResult : uint8_t { kToken, kIncomplete, kBad };
  struct SToken {
    TokenKind kind;
    size_t length;
  };

  TokenResult NextToken(SToken& token) const;
  bool Process(const SToken& token);
  bool Accepts(const SToken& token, std::string_view text) const;
  void AfterValue();
  Delegate* Top() const { return m_delegates.back(); }

  std::string m_buffer;
  std::vector<SState> m_states;
  std::vector<Delegate*> m_delegates;
  RootDelegate* m_root;
  size_t m_pos = 0;
  int m_line = 1;
  int m_column = 1;
  bool m_failed = false;
};

} // namespace json
