/*
 * Turns a line-based text description into a tree of folders, emitters and particle types, then
 * validates it. The entry function cuts comments, splits each line at whitespace and hands the
 * words to a parser that remembers the open folder, emitter and particle type, so a statement
 * applies to what was opened last. The first bad line ends the parse. After the last line the
 * folder nesting is checked, and only then the contents as a whole.
 */
#include "Tools/ParticleDescription.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace Tools {

namespace pp = Platform::Particles;

namespace {

// Takes a word only if strtod uses all of it and the result is finite. The last check is for
// range: 1e39 fits a double but not a float.
bool ToFloat(const std::string& word, float& value)
{
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(word.c_str(), &end);
  if (word.empty() || *end || errno || !std::isfinite(parsed))
    return false;
  value = static_cast<float>(parsed);
  return std::isfinite(value);
}

// Base 0 makes strtoull read 0x10 as 16 and 010 as 8. A leading minus is refused by hand because
// strtoull accepts it and wraps -1 to its largest value. The target changes only on success.
bool ToUint(const std::string& word, uint32_t max, uint32_t& value)
{
  char* end = nullptr;
  errno = 0;
  const unsigned long long parsed = std::strtoull(word.c_str(), &end, 0);
  if (word.empty() || word[0] == '-' || *end || errno || parsed > max)
    return false;
  value = static_cast<uint32_t>(parsed);
  return true;
}

// Keeps raw pointers into the vectors of the output tree. They stay valid because a vector grows
// only while its owner is the innermost folder or the current emitter, and a pointer to one of its
// older elements is replaced at that moment. The output must outlive the parser and not be changed
// from outside while it runs.
class Parser {
public:
  explicit Parser(pp::FileData& out) : m_out(out) { m_folders.push_back(&out.root); }

  // Empty when the statement was understood.
  std::string Statement(const std::vector<std::string>& words)
  {
    const std::string& key = words[0];
    m_args = words.size() - 1;
    // Borrowed for this call only; Word and Floats read the arguments through it.
    m_words = &words;

    if (key == "image") {
      if (m_args < 1 || m_args > 2)
        return "image needs a file name and may have a folder";
      m_out.atlases.push_back({words[1], m_args == 2 ? words[2] : std::string()});
      return {};
    }
    if (key == "folder") {
      if (m_args != 1)
        return "folder needs a name";
      m_folders.back()->folders.push_back({words[1], {}, {}});
      m_folders.push_back(&m_folders.back()->folders.back());
      // Opening a folder closes the emitter, and the matching end does not reopen it: emitter
      // statements after either need a new emitter line.
      m_emitter = nullptr;
      m_type = nullptr;
      return {};
    }
    if (key == "end") {
      // The root sits at the bottom of the stack and is never popped, so a size of 1 means no
      // folder is open.
      if (m_args != 0 || m_folders.size() == 1)
        return "end without a folder";
      m_folders.pop_back();
      m_emitter = nullptr;
      m_type = nullptr;
      return {};
    }
    if (key == "emitter") {
      if (m_args != 1)
        return "emitter needs a name";
      m_folders.back()->emitters.push_back({});
      m_emitter = &m_folders.back()->emitters.back();
      m_emitter->name = words[1];
      m_type = nullptr;
      return {};
    }
    // These go to the emitter even after a type line, so seed may follow rate without closing the
    // particle type.
    if (key == "seed" || key == "intervals" || key == "loop" || key == "update" || key == "type") {
      if (!m_emitter)
        return key + " outside an emitter";
      return EmitterStatement(key);
    }
    if (!m_type)
      return m_emitter ? key + " outside a particle type, or unknown" : "unknown statement " + key;
    return TypeStatement(key);
  }

  // Empty when every folder was closed.
  std::string Finish() const
  {
    return m_folders.size() > 1 ? "folder \"" + m_folders.back()->name + "\" has no end" : std::string();
  }

private:
  std::string EmitterStatement(const std::string& key)
  {
    pp::EmitterDef& e = *m_emitter;
    if (key == "type") {
      if (m_args != 0)
        return "type takes no values";
      e.types.push_back({});
      m_type = &e.types.back();
      return {};
    }
    if (key == "seed")
      return m_args == 1 && ToUint(Word(1), UINT32_MAX, e.seed) ? "" : "seed needs a whole number";
    if (key == "intervals")
      return Floats(2, 2, {&e.interval1, &e.interval2}) ? "" : "intervals needs two times";
    if (key == "update")
      return Floats(1, 1, {&e.updateTime}) ? "" : "update needs a time";
    if (m_args == 1 && (Word(1) == "once" || Word(1) == "loop")) {
      e.loop = Word(1) == "loop" ? pp::LoopMode::Loop : pp::LoopMode::Once;
      return {};
    }
    return "loop needs once or loop";
  }

  std::string TypeStatement(const std::string& key)
  {
    pp::ParticleTypeDef& t = *m_type;
    uint32_t number = 0;
    if (key == "atlas") {
      if (m_args != 1 || !ToUint(Word(1), 0xFFFF, number))
        return "atlas needs an atlas number";
      t.atlas = static_cast<uint16_t>(number);
      return {};
    }
    if (key == "max") {
      if (m_args != 1 || !ToUint(Word(1), UINT32_MAX, t.maxParticles))
        return "max needs a whole number";
      return {};
    }
    if (key == "blend") {
      if (m_args != 1 || (Word(1) != "normal" && Word(1) != "additive"))
        return "blend needs normal or additive";
      t.blend = Word(1) == "additive" ? pp::BlendMode::Additive : pp::BlendMode::Normal;
      return {};
    }
    if (key == "colour") {
      if (m_args != 4 && m_args != 8)
        return "colour needs four or eight values from 0 to 255";
      // Values 1 to 4 fill the start colour and 5 to 8 the end colour. With only four, the start
      // is copied to the end, so the colour stays constant.
      for (size_t i = 0; i < m_args; ++i) {
        if (!ToUint(Word(i + 1), 255, number))
          return "colour needs four or eight values from 0 to 255";
        (i < 4 ? t.colourStart[i] : t.colourEnd[i - 4]) = static_cast<uint8_t>(number);
      }
      if (m_args == 4)
        std::copy(t.colourStart, t.colourStart + 4, t.colourEnd);
      return {};
    }
    if (key == "frame")
      return Floats(4, 4, {&t.frame[0], &t.frame[1], &t.frame[2], &t.frame[3]}) ? "" : "frame needs four numbers";
    if (key == "rate")
      return Floats(1, 1, {&t.rate}) ? "" : "rate needs a number";
    if (key == "life")
      return Floats(1, 1, {&t.life}) ? "" : "life needs a time";
    // A lone speed leaves the spread as it was, whereas a lone size or spin is copied to its end
    // value.
    if (key == "speed")
      return Floats(1, 2, {&t.speed, &t.speedSpread}) ? "" : "speed needs a speed and may have a spread";
    if (key == "angle")
      return Floats(1, 2, {&t.angle, &t.angleSpread}) ? "" : "angle needs an angle and may have a spread";
    if (key == "size") {
      if (!Floats(1, 2, {&t.sizeStart, &t.sizeEnd}))
        return "size needs one or two sizes";
      if (m_args == 1)
        t.sizeEnd = t.sizeStart;
      return {};
    }
    if (key == "spin") {
      if (!Floats(1, 2, {&t.spinStart, &t.spinEnd}))
        return "spin needs one or two speeds";
      if (m_args == 1)
        t.spinEnd = t.spinStart;
      return {};
    }
    return "unknown statement " + key;
  }

  const std::string& Word(size_t i) const { return (*m_words)[i]; }

  // Parses every word into a temporary list before storing any, so a bad word leaves all targets
  // untouched. The list of targets needs at least as many pointers as the largest count allowed;
  // those beyond the given words are not written.
  bool Floats(size_t least, size_t most, std::vector<float*> targets)
  {
    if (m_args < least || m_args > most)
      return false;
    std::vector<float> values(m_args);
    for (size_t i = 0; i < m_args; ++i)
      if (!ToFloat(Word(i + 1), values[i]))
        return false;
    for (size_t i = 0; i < m_args; ++i)
      *targets[i] = values[i];
    return true;
  }

  pp::FileData& m_out;
  std::vector<pp::FolderDef*> m_folders;
  pp::EmitterDef* m_emitter = nullptr;
  pp::ParticleTypeDef* m_type = nullptr;
  const std::vector<std::string>* m_words = nullptr;
  size_t m_args = 0;
};

} // namespace

bool ParseParticleDescription(const std::string& text, pp::FileData& out, std::string& error)
{
  out = pp::FileData();
  Parser parser(out);
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines are counted too, so the number in a message matches the text.
  for (int number = 1; std::getline(lines, line); ++number) {
    // The '#' cuts the line even inside a word, so a name can hold neither that character nor
    // spaces.
    line = line.substr(0, line.find('#'));
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
      words.push_back(word);
    if (words.empty())
      continue;
    error = parser.Statement(words);
    if (!error.empty()) {
      error = "line " + std::to_string(number) + ": " + error;
      return false;
    }
  }
  error = parser.Finish();
  if (error.empty())
    error = pp::ValidateParticleFile(out);
  return error.empty();
}

} // namespace Tools
