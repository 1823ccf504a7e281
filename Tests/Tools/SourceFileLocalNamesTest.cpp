// The game's sources are compiled several to a unit, so a name one source
// keeps to itself (in an unnamed namespace, or static at namespace scope)
// must not be kept by another source as well: whichever sources a unit
// happens to join, they would clash. Reads every source under Src/ as the
// compiler would see its namespace scope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tokens = std::vector<std::string>;

// The cast matters because the source is read as raw bytes: passing a negative char, such as a
// byte of a UTF-8 letter, to std::isalpha is undefined.
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsWord(const std::string& t) { return !t.empty() && IsWordStart(t[0]); }

// The tokens of a source without comments, preprocessor lines and the
// contents of literals (a literal stays as one token).
Tokens Tokenize(const std::string& s)
{
  Tokens out;
  size_t i = 0;
  // True until the line's first token. Blanks and comments leave it alone, so an indented "#"
  // still counts as the start of a directive.
  bool lineStart = true;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      lineStart = true;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#' && lineStart) {
      // A backslash takes the next character with it, so a directive continued over a line break
      // is dropped whole instead of leaking its second line as code. The index may end one past
      // the text, which the outer loop's test allows for.
      while (i < s.size() && s[i] != '\n')
        i += s[i] == '\\' ? 2 : 1;
    } else if (s.compare(i, 2, "//") == 0) {
      // Stops on the newline rather than after it, so that the next pass sets lineStart again.
      i = s.find('\n', i);
      i = i == std::string::npos ? s.size() : i;
    } else if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      i = i == std::string::npos ? s.size() : i + 2;
    } else {
      lineStart = false;
      if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
        const size_t open = s.find('(', i);
        // A raw literal ends only at its own delimiter: for R"x(...)x" this builds )x", so quotes,
        // braces and backslashes inside are passed over unread.
        const std::string end = ")" + s.substr(i + 2, open - i - 2) + "\"";
        const size_t close = s.find(end, open);
        i = close == std::string::npos ? s.size() : close + end.size();
        out.push_back("\"\"");
      } else if (c == '"' || c == '\'') {
        // Finds the closing quote, stepping over escaped characters. Because only an empty pair of
        // quotes is kept, a brace in a literal, like "}", can't upset the counting of braces
        // later.
        size_t j = i + 1;
        while (j < s.size() && s[j] != c)
          j += s[j] == '\\' ? 2 : 1;
        i = j + 1;
        out.push_back(c == '"' ? "\"\"" : "''");
      } else if (IsWordStart(c)) {
        size_t j = i;
        while (j < s.size() && IsWordChar(s[j]))
          ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        size_t j = i;
        // The apostrophe belongs to the number here: in 1'000 it would otherwise open a character
        // literal and swallow the code behind it.
        while (j < s.size() && (IsWordChar(s[j]) || s[j] == '.' || s[j] == '\''))
          ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
      } else if (s.compare(i, 2, "::") == 0) {
        // Kept whole so that a qualified name joins back together unchanged. Other operators fall
        // apart into single characters, which lets the ">>" of nested template arguments close two
        // levels in SkipPair.
        out.push_back("::");
        i += 2;
      } else {
        out.push_back(std::string(1, c));
        ++i;
      }
    }
  }
  return out;
}

// Words DeclaredNames must not mistake for the declared name. Types such as int are not listed;
// they are simply replaced by the word that follows them.
const std::set<std::string> kSpecifiers = {"const",   "constexpr", "static",    "inline",   "extern",
                                           "mutable", "volatile",  "unsigned",  "signed",   "typename",
                                           "consteval", "constinit", "thread_local", "noexcept"};

// Skips a balanced pair starting at d[i] (which is open); returns the index after it.
size_t SkipPair(const Tokens& d, size_t i, const char* open, const char* close)
{
  // Counts nested pairs of the same kind only. When the pair is never closed the result is
  // d.size(), so callers have to check the index before reading there.
  int depth = 0;
  for (; i < d.size(); ++i) {
    if (d[i] == open)
      ++depth;
    else if (d[i] == close && --depth == 0)
      return i + 1;
  }
  return i;
}

// The names one declaration at namespace scope introduces; an alias is
// named with what it stands for, since repeating an alias is allowed.
std::vector<std::string> DeclaredNames(Tokens d)
{
  // Drops the parameter list so that the rest reads like a plain declaration: "template <class T>
  // void DeleteAll(" becomes "void DeleteAll(".
  if (!d.empty() && d[0] == "template" && d.size() > 1)
    d.erase(d.begin(), d.begin() + static_cast<long>(SkipPair(d, 1, "<", ">")));
  // An empty declaration reaches this point too, from a stray ";" in an unnamed namespace, so d[0]
  // must not be read before this test.
  if (d.empty() || d[0] == "static_assert" || d[0] == "friend")
    return {};
  // Tokens are joined without blanks, so two aliases of the same thing compare equal however they
  // are spaced.
  auto join = [&d](size_t from) {
    std::string text;
    for (size_t i = from; i < d.size(); ++i)
      text += d[i];
    return text;
  };
  // Only the form with "=" introduces a name here: "using Mech = Lib::CMech" gives "Mech =
  // Lib::CMech", while "using namespace X" and "using X::Y" give nothing.
  if (d[0] == "using")
    return d.size() > 2 && d[2] == "=" ? std::vector<std::string>{d[1] + " = " + join(3)} : std::vector<std::string>{};
  if (d[0] == "namespace")
    return d.size() > 2 && d[2] == "=" ? std::vector<std::string>{d[1] + " = " + join(3)} : std::vector<std::string>{};
  if (d[0] == "struct" || d[0] == "class" || d[0] == "union" || d[0] == "enum") {
    size_t i = 1;
    // Steps over the second keyword of "enum class EKind", which would otherwise be taken for the
    // name.
    if (i < d.size() && (d[i] == "class" || d[i] == "struct"))
      ++i;
    // A declaration alone ("struct S;") names a type defined elsewhere.
    const bool defined = std::find(d.begin(), d.end(), "{") != d.end();
    if (i < d.size() && IsWord(d[i]) && defined)
      return {d[i]};
    return {};
  }
  std::vector<std::string> names;
  // The latest word that could be the name. The punctuation after it settles the matter: in
  // "constexpr int kSeafood = 7, kCheese = 3" it holds int, then kSeafood, which the "=" confirms;
  // the scan resumes after the comma and finds kCheese the same way.
  std::string last;
  for (size_t i = 0; i < d.size();) {
    const std::string& t = d[i];
    if (t == "operator")
      return {"operator" + (i + 1 < d.size() ? d[i + 1] : std::string())};
    if (t == "struct" || t == "class" || t == "union" || t == "enum") {
      // An unnamed type's body before the variables of that type.
      while (i < d.size() && d[i] != "{" && d[i] != ";")
        ++i;
      // FileLocalNames has already emptied the body, so this passes a bare "{" "}". Clearing the
      // word then leaves only what follows, such as kTexts, to be named.
      i = i < d.size() && d[i] == "{" ? SkipPair(d, i, "{", "}") : i;
      last.clear();
      continue;
    }
    // The word before the parenthesis is the function's name. Returning here keeps parameter names
    // out of the result.
    if (t == "(") {
      if (!last.empty())
        names.push_back(last);
      return names;
    }
    // Template arguments are skipped as a whole, since a comma among them would look like the end
    // of a declarator.
    if (t == "<") {
      i = SkipPair(d, i, "<", ">");
      continue;
    }
    if (t == "=" || t == "{" || t == "[" || t == ";" || t == ",") {
      if (!last.empty())
        names.push_back(last);
      last.clear();
      // Past the initializer to the next declarator.
      int depth = 0;
      // The loop starts on the punctuation itself, so an opening "{" or "[" is counted and the
      // commas inside it don't separate declarators. When the token is already a comma it stops at
      // once.
      for (; i < d.size(); ++i) {
        if (d[i] == "(" || d[i] == "[" || d[i] == "{")
          ++depth;
        else if (d[i] == ")" || d[i] == "]" || d[i] == "}")
          --depth;
        else if (d[i] == "," && depth == 0)
          break;
      }
      ++i;
      continue;
    }
    if (IsWord(t) && !kSpecifiers.count(t))
      last = t;
    ++i;
  }
  // A declaration without initializer, like "static float g_scale", ends with its name, because
  // the caller doesn't pass the ";" on.
  if (!last.empty())
    names.push_back(last);
  return names;
}

// Each name a source keeps to itself, as "Namespace::Name".
std::set<std::string> FileLocalNames(const std::string& source)
{
  const Tokens ts = Tokenize(source);
  // Each entry is pushed at a "{" and popped at the matching "}"; "extern" stands for a linkage
  // block. Bodies of types and functions never get an entry.
  std::vector<std::string> scopes; // enclosing namespaces; "" is an unnamed one
  std::set<std::string> names;
  Tokens decl;
  // Ends the declaration gathered so far and records its names if it is private to the source:
  // anywhere inside an unnamed namespace, however deep, or starting with static. The prefix omits
  // unnamed and linkage scopes, so Is in an unnamed namespace within Ovenfly becomes
  // "Ovenfly::Is", the scope where a joined unit would look it up.
  auto finish = [&] {
    const bool unnamed = std::find(scopes.begin(), scopes.end(), "") != scopes.end();
    if (unnamed || (!decl.empty() && decl[0] == "static")) {
      std::string prefix;
      for (const std::string& scope : scopes)
        if (!scope.empty() && scope != "extern")
          prefix += scope + "::";
      for (const std::string& name : DeclaredNames(decl))
        names.insert(prefix + name);
    }
    decl.clear();
  };
  for (size_t i = 0; i < ts.size();) {
    const std::string& t = ts[i];
    // Only at the start of a declaration, so "using namespace X;" opens no scope. "A::B" becomes
    // one entry, matching its single closing brace. An alias stops at "=" and falls through to be
    // gathered as an ordinary declaration.
    if (decl.empty() && t == "namespace") {
      size_t j = i + 1;
      std::string name;
      while (j < ts.size() && ts[j] != "{" && ts[j] != "=" && ts[j] != ";")
        name += ts[j++];
      if (j < ts.size() && ts[j] == "{") {
        scopes.push_back(name);
        i = j + 1;
        continue;
      }
    }
    // The tokenizer has emptied the literal, so "C" arrives as a bare pair of quotes. The block
    // needs an entry of its own, or its "}" would pop the namespace around it.
    if (decl.empty() && t == "extern" && i + 2 < ts.size() && ts[i + 1] == "\"\"" && ts[i + 2] == "{") {
      scopes.push_back("extern");
      i += 3;
      continue;
    }
    // Other braces are consumed in pairs below, so one met here closes a namespace or a linkage
    // block.
    if (t == "}") {
      if (!scopes.empty())
        scopes.pop_back();
      decl.clear();
      ++i;
      continue;
    }
    if (t == ";") {
      finish();
      ++i;
      continue;
    }
    if (t == "{") {
      // After a type's body variables may still follow, so the declaration stays open until its
      // ";". A template without any parenthesis is taken as a class template.
      const bool type = !decl.empty() && (decl[0] == "struct" || decl[0] == "class" || decl[0] == "union" ||
                                          decl[0] == "enum" || (decl[0] == "template" &&
                                           std::find(decl.begin(), decl.end(), "(") == decl.end()));
      const bool initializer = !decl.empty() && decl.back() == "=";
      // A "(" before any "=" is a parameter list: "=" after it is a default argument.
      const auto paren = std::find(decl.begin(), decl.end(), "(");
      // A function body has no ";" behind it and must end the declaration itself. In "void
      // Post(int dialog, int parameter = 0)" the parenthesis precedes the "=", so it is a
      // function; were it missed, the following kAfter would be gathered into the same declaration
      // and lost.
      const bool function = !type && !initializer && paren != decl.end() && std::find(decl.begin(), paren, "=") == paren;
      // Jumps over the body, so locals and members such as CPublic's static Member are never
      // considered. The empty pair put in its place tells DeclaredNames that a type is defined
      // here.
      i = SkipPair(ts, i, "{", "}");
      decl.push_back("{");
      decl.push_back("}");
      if (function)
        finish();
      continue;
    }
    decl.push_back(t);
    ++i;
  }
  return names;
}

std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct SLocalNamesCase {
  const char* source;
  std::set<std::string> names;
};

TEST(SourceFileLocalNames, FindsEveryKindOfNameASourceKeepsToItself)
{
  // The rows include the traps as well: a brace inside a literal, a namespace inside a comment or
  // raw string, a type only declared, a default argument before a body, and names without internal
  // linkage that must not be reported.
  const SLocalNamesCase cases[] = {
      {"namespace Ovenfly {\nnamespace {\nbool Is(const char* a, const char* b) { return a == b; }\n}\n}\n",
       {"Ovenfly::Is"}},
      {"namespace {\nconstexpr int kSeafood = 7, kCheese = 3;\nconst char* const kNames[] = {\"a\", \"}\"};\n}\n",
       {"kSeafood", "kCheese", "kNames"}},
      {"namespace A::B {\nnamespace {\nstruct SRow { int x; };\nenum class EKind { One };\n"
       "template <class T>\nvoid DeleteAll(std::vector<T*>& list)\n{\n  for (T* t : list) delete t;\n}\n}\n}\n",
       {"A::B::SRow", "A::B::EKind", "A::B::DeleteAll"}},
      {"namespace {\nconst struct {\n  const char* part;\n} kTexts[] = {{\"x\"}};\nusing Mech = Lib::CMech;\n"
       "namespace L = Ulmara::Layout;\n}\n",
       {"kTexts", "Mech = Lib::CMech", "L = Ulmara::Layout"}},
      {"namespace Ovenfly {\nstatic int Count() { return 1; }\nint Shared() { return 2; }\nstatic float g_scale;\n}\n",
       {"Ovenfly::Count", "Ovenfly::g_scale"}},
      {"// namespace { int Commented; }\nnamespace {\nstruct SLater;\nconst char* kText = R\"(namespace { int In; })\";\n"
       "int Declared(int);\n}\nclass CPublic { static int Member; };\n",
       {"kText", "Declared"}},
      {"namespace {\nvoid Post(int dialog, int parameter = 0)\n{\n  Send(dialog);\n}\nint kAfter = 1;\n}\n",
       {"Post", "kAfter"}},
  };
  for (const SLocalNamesCase& test : cases)
    EXPECT_EQ(FileLocalNames(test.source), test.names) << test.source;
}

TEST(SourceFileLocalNames, NoTwoGameSourcesKeepTheSameName)
{
  const fs::path src = fs::path(SR_SOURCE_DIR) / "Src";
  // An alias may be repeated when it stands for the same thing.
  struct SOwners {
    std::vector<std::string> files;
    // More than one entry means a clash; files serves only the message.
    std::set<std::string> meanings;
  };
  std::map<std::string, SOwners> owners;
  size_t read = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src))
    if (entry.is_regular_file() && entry.path().extension() == ".cpp") {
      ++read;
      for (const std::string& name : FileLocalNames(ReadFile(entry.path()))) {
        // For an ordinary name this is npos, and substr then keeps the whole name as the key.
        const size_t alias = name.find(" = ");
        SOwners& owner = owners[name.substr(0, alias)];
        owner.files.push_back(fs::relative(entry.path(), src).generic_string());
        // An ordinary name "means" the file it is in, so two files give two meanings, while
        // overloads within one file give one. An alias means its target, so any number of files
        // may repeat it, but a different target, or an ordinary name spelled alike, clashes.
        owner.meanings.insert(alias == std::string::npos ? entry.path().string() : name.substr(alias));
      }
    }
  // Without this a nearly empty source folder would pass, having no names to clash.
  ASSERT_GT(read, 500u) << "the sources were not read";
  // Gathers all clashes first, so one run lists them all with their files.
  std::string clashes;
  for (const auto& [name, owner] : owners)
    if (owner.meanings.size() > 1) {
      clashes += name + ":";
      for (const std::string& file : owner.files)
        clashes += " " + file;
      clashes += "\n";
    }
  EXPECT_EQ(clashes, "") << "give each a home of its own (a shared header) or a name that says what it means";
}

} // namespace
