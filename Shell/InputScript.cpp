/*
 * Turns a text of timed input lines into a list of events and plays that list back into the engine
 * as frames go by. Parse checks the text and fills m_events in frame order; Feed then walks the
 * list with m_next, which only moves forward between parses, so an event is handed out once. Key
 * and pointer events go to the engine, the rest to callbacks that have to be set before the frame
 * they are needed in. A failed Parse leaves the list empty, and IsFinished is then true at once.
 */
#include "Shell/InputScript.h"
#include "Shell/ShellOptions.h"
#include "Shell/ShellPointer.h"

#include "ZarN/ZInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// The whole word has to be a number: "12px" fails because strtof stops at the p. "inf" and "nan"
// do parse, so isfinite turns them away.
bool ReadFloat(std::istringstream& in, float& value)
{
  std::string word;
  if (!(in >> word))
    return false;
  char* end = nullptr;
  value = std::strtof(word.c_str(), &end);
  return *end == '\0' && std::isfinite(value);
}

bool ReadLong(std::istringstream& in, long& value)
{
  std::string word;
  if (!(in >> word))
    return false;
  char* end = nullptr;
  // Base 0 reads the prefix: "0x10" is 16, and a leading zero means octal, so "010" is 8.
  value = std::strtol(word.c_str(), &end, 0);
  return !word.empty() && *end == '\0';
}

// Tries the key names first, then a single letter, then a number from 1 to 0xFF. A digit is a code
// and not the key with that digit on it: "5" gives code 5.
bool ReadKey(std::istringstream& in, uint32_t& key)
{
  std::string word;
  if (!(in >> word))
    return false;
  static const struct {
    const char* name;
    uint32_t code;
  } kNames[] = {{"space", 0x20}, {"enter", 0x0D}, {"escape", 0x1B}, {"tab", 0x09}, {"back", 0x08},
                {"left", 0x25},  {"up", 0x26},    {"right", 0x27},  {"down", 0x28}};
  for (const auto& n : kNames)
    if (word == n.name) {
      key = n.code;
      return true;
    }
  if (word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0]))) {
    // Letters are stored in upper case, so "a" and "A" both give 0x41.
    key = uint32_t(std::toupper(static_cast<unsigned char>(word[0])));
    return true;
  }
  char* end = nullptr;
  const unsigned long code = std::strtoul(word.c_str(), &end, 0);
  // strtoul would take a sign and wrap "-1" round to a huge value, so the word has to start with a
  // digit.
  if (!std::isdigit(static_cast<unsigned char>(word[0])) || *end != '\0' || code == 0 || code > 0xFF)
    return false;
  key = uint32_t(code);
  return true;
}

// The line up to its comment; a '#' inside quotes is text.
std::string StripComment(const std::string& line)
{
  // There is no escape for a quote: each one flips the state. From 5 text "a#b" # note the part up
  // to the second # is kept.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"')
      quoted = !quoted;
    else if (line[i] == '#' && !quoted)
      return line.substr(0, i);
  }
  return line;
}

// A text in double quotes, the rest of the line.
bool ReadQuoted(std::istringstream& in, std::string& text)
{
  std::string rest;
  std::getline(in >> std::ws, rest);
  // The last quote on the line closes the text, so quotes inside it are kept. An end of 0 means
  // the opening quote is the only one; "" is a valid, empty text. Blanks and a carriage return may
  // follow.
  const size_t end = rest.find_last_of('"');
  if (rest.empty() || rest[0] != '"' || end == 0 || rest.find_first_not_of(" \t\r", end + 1) != std::string::npos)
    return false;
  text = rest.substr(1, end - 1);
  return true;
}

// Events that take no values, so the name alone settles the kind.
constexpr struct {
  const char* name;
  SScriptedInput::EKind kind;
} kPageEvents[] = {{"hide", SScriptedInput::Hide},         {"show", SScriptedInput::Show},
                   {"activate", SScriptedInput::Activate}, {"deactivate", SScriptedInput::Deactivate},
                   {"suspend", SScriptedInput::Suspend},   {"resume", SScriptedInput::Resume}};

} // namespace

bool CInputScript::Parse(const std::string& text, std::string& error)
{
  m_events.clear();
  m_next = 0;
  std::istringstream lines(text);
  std::string line;
  long lastFrame = 0;
  // Blank and comment lines are counted too, so the number in a message matches the line in the
  // file.
  for (int number = 1; std::getline(lines, line); ++number) {
    line = StripComment(line);
    std::istringstream in(line);
    std::string first;
    if (!(in >> first))
      continue;
    // Empties the list so that the lines before the bad one are never played, and returns false so
    // a caller can return its result directly.
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      m_events.clear();
      return false;
    };
    std::istringstream frameText(first);
    SScriptedInput event;
    if (!ReadLong(frameText, event.frame) || event.frame < 0)
      return fail("a line starts with a frame number");
    // Feed stops at the first event of a later frame, so an earlier frame after it would be handed
    // over late. Equal frames are fine and play in file order.
    if (event.frame < lastFrame)
      return fail("frame " + std::to_string(event.frame) + " comes before frame " + std::to_string(lastFrame));
    lastFrame = event.frame;

    std::string name;
    in >> name;
    bool ok = true;
    bool press = false;
    if (name == "key-down" || name == "key-up" || name == "key") {
      event.kind = name == "key-up" ? SScriptedInput::KeyUp : SScriptedInput::KeyDown;
      press = name == "key";
      ok = ReadKey(in, event.key);
    } else if (name == "mouse-down" || name == "mouse-move" || name == "mouse-up") {
      event.kind = name == "mouse-down"   ? SScriptedInput::MouseDown
                   : name == "mouse-move" ? SScriptedInput::MouseMove
                                          : SScriptedInput::MouseUp;
      ok = ReadFloat(in, event.x) && ReadFloat(in, event.y);
    } else if (name == "mouse-wheel") {
      event.kind = SScriptedInput::MouseWheel;
      long notches = 0;
      // The limit of 1000 notches keeps the product with 120 in Feed at 120000 or less, well
      // inside an int32_t. A turn of 0 is refused.
      ok = ReadLong(in, notches) && notches != 0 && notches >= -1000 && notches <= 1000 && ReadFloat(in, event.x) &&
           ReadFloat(in, event.y);
      event.notches = int32_t(notches);
    } else if (name == "touch-down" || name == "touch-move" || name == "touch-up") {
      event.kind = name == "touch-down"   ? SScriptedInput::TouchDown
                   : name == "touch-move" ? SScriptedInput::TouchMove
                                          : SScriptedInput::TouchUp;
      long id = 0;
      // long can be wider than 32 bits, so the range is checked before the cast below.
      ok = ReadLong(in, id) && id >= 0 && id <= 0x7FFFFFFF && ReadFloat(in, event.x) && ReadFloat(in, event.y);
      event.id = int32_t(id);
    } else if (name == "screenshot") {
      event.kind = SScriptedInput::Screenshot;
      ok = bool(in >> event.path);
    } else if (name == "text") {
      event.kind = SScriptedInput::Text;
      ok = ReadQuoted(in, event.text);
    } else if (name == "resize") {
      event.kind = SScriptedInput::Resize;
      std::string size;
      ok = (in >> size) && ParseSize(size, event.width, event.height);
    } else if (name == "dialog") {
      event.kind = SScriptedInput::Dialog;
      long id = 0;
      ok = ReadLong(in, id) && id >= 0 && id <= 0x7FFFFFFF;
      event.id = int32_t(id);
    } else if (auto page = std::find_if(std::begin(kPageEvents), std::end(kPageEvents),
                                        [&name](const auto& p) { return name == p.name; });
               page != std::end(kPageEvents)) {
      event.kind = page->kind;
    } else {
      return fail(name.empty() ? "an event follows the frame" : "unknown event \"" + name + "\"");
    }
    if (!ok)
      return fail("bad or missing values for " + name);
    // Anything left over is an error, as in "5 hide now". ReadQuoted has already used up its line,
    // so this finds nothing after a text.
    if (std::string extra; in >> extra)
      return fail("unexpected \"" + extra + "\"");
    m_events.push_back(event);
    // A "key" line becomes two events of the same frame, the KeyDown just stored and this KeyUp
    // copy.
    if (press) {
      event.kind = SScriptedInput::KeyUp;
      m_events.push_back(event);
    }
  }
  return true;
}

bool CInputScript::Load(const std::string& path, std::string& error)
{
  std::string text;
  if (!ReadScriptFile(path, text, error))
    return false;
  if (!Parse(text, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Looks through the whole list, including events already fed.
bool CInputScript::HasScreenshots() const
{
  for (const SScriptedInput& event : m_events)
    if (event.kind == SScriptedInput::Screenshot)
      return true;
  return false;
}

void CInputScript::Feed(long frame)
{
  // Frames may be skipped: Feed(10) after Feed(7) hands over the events of 8, 9 and 10 in order.
  for (; m_next < m_events.size() && m_events[m_next].frame <= frame; ++m_next) {
    const SScriptedInput& event = m_events[m_next];
    Zarn::SPointerPoint point;
    point.x = event.x;
    point.y = event.y;
    // A case that ends in continue is finished with its event; one that ends in break goes on to
    // the pointer hand-over below the switch.
    switch (event.kind) {
    case SScriptedInput::KeyDown: Zarn::OnKeyDown(event.key); continue;
    case SScriptedInput::KeyUp: Zarn::OnKeyUp(event.key); continue;
    case SScriptedInput::Screenshot:
      if (m_screenshot)
        m_screenshot(event.path);
      continue;
    case SScriptedInput::Dialog:
      if (m_dialog)
        m_dialog(event.id);
      continue;
    case SScriptedInput::Hide:
    case SScriptedInput::Show:
    case SScriptedInput::Activate:
    case SScriptedInput::Deactivate:
    case SScriptedInput::Suspend:
    case SScriptedInput::Resume:
    case SScriptedInput::Text:
    case SScriptedInput::Resize:
      if (m_pageEvent)
        m_pageEvent(event);
      continue;
    // Kept between calls, so a mouse-move some frames later still counts as a drag.
    case SScriptedInput::MouseDown: m_mouseHeld = true; break;
    case SScriptedInput::MouseMove: break;
    case SScriptedInput::MouseUp: m_mouseHeld = false; break;
    // One notch is 120 units, as in Windows wheel messages: -2 notches give -240.
    case SScriptedInput::MouseWheel: point.wheelDelta = event.notches * 120; break;
    case SScriptedInput::TouchDown:
    case SScriptedInput::TouchMove:
    case SScriptedInput::TouchUp:
      point.device = Zarn::EPointerDevice::Touch;
      point.id = event.id;
      point.inContact = event.kind != SScriptedInput::TouchUp;
      point.leftButton = point.inContact;
      break;
    }
    // Moves and wheel turns carry the button state too. Touch events neither read nor change it.
    if (point.device == Zarn::EPointerDevice::Mouse) {
      point.leftButton = m_mouseHeld;
      point.inContact = m_mouseHeld;
    }
    HandPointerToEngine(point);
  }
}
