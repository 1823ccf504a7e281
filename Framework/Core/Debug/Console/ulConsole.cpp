/*
 * Implements a text console: a bounded list of coloured lines, a command line with completion, and
 * a scrollable window drawn with a font. Text passes through AddLine, which measures it and has
 * Layout recompute the heights and scroll steps that Scroll and Draw rely on. Typed text goes
 * through Type, which completes on a space and hands the line to ExecuteLine on a final newline;
 * the line is then echoed, remembered and refused. Registered commands serve the listings and the
 * completion. Code that changes the font, the padding or the window size must run Layout
 * afterwards, and a font change must measure the line height before that.
 */
#include "Framework/Core/Debug/Console/ulConsole.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Text/ulFontLookup.h"
#include "Platform/System/Log.h"
#include "ZarN/Font.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace Ulmara {

namespace {

constexpr size_t kMaxLineText = 1023;
constexpr const char* kSeparator = "------------------------------------";

const char* const kHelpText[] = {
    " - Console help - ",
    "Syntax: CommandName arg1 arg2 .. argN",
    "Command name and arguments are space separated.",
    "If argument is composed of more than one component, it should be wrapped in quotes:",
    "Example: CommandName \"this is a single argument\" arg2 .. argN ",
    "Angle brackets mean that the argument is mandatory.",
    "Square brackets mean that the argument is optional and its default value is printed after the equal sign.",
    "Pressing space fills in autocomplete command, or prints last command if no symbols were entered.",
    kSeparator,
};

// The length test comes first, so a text shorter than the prefix never matches.
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
  return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

} // namespace

Console::Console(CFont* font, CResourceManager* resources) : m_pFont(font), m_pResources(resources)
{
  // Layout divides the window by the line height, so that must be measured first.
  MeasureLineHeight();
  Layout();
}

void Console::RegisterCommand(const char* group, const char* name, const char* help)
{
  // The help is kept by command name and the group holds names only; PrintGroupCommands joins the
  // two again.
  m_commands[name] = help ? help : "";
  m_groups[group].push_back(name);
}

// ---- lines ----

void Console::Measure(const char* text, float& width, float& height) const
{
  // Without a font every size is zero; Layout copes with a zero line height.
  width = height = 0.0f;
  if (!m_pFont)
    return;
  // Scales the font so that one of its lines is m_fFontSize high: a font line height of 2 and a
  // wanted size of 1 give 0.5. This changes the font object itself, which is why Draw sets the
  // same fields again before printing.
  m_pFont->m_fSize = m_fFontSize / m_pFont->m_fLineHeight;
  m_pFont->m_fScaleX = m_pFont->m_fSize * m_pFont->m_fAspect;
  // Wide enough that console lines do not wrap in practice.
  m_pFont->m_fWrapWidth = 65535.0f;
  m_pFont->GetTextSize(text, 0, &width, &height);
  width /= 256.0f;
  height /= 256.0f;
}

void Console::MeasureLineHeight()
{
  float width = 0.0f;
  // Only the height is kept. It is the height of the command line and the unit of the scroll
  // steps.
  Measure("Xq", width, m_fLineHeight);
}

void Console::AddLine(int severity, const char* text)
{
  // Plain text: a script's '%' must not be read as a format.
  std::string copy = text ? text : "";
  // Cuts by bytes, so 1023 bytes of a longer text remain.
  if (copy.size() > kMaxLineText)
    copy.resize(kMaxLineText);
  SLine line{std::move(copy), 0.0f, 0.0f, severity};
  Measure(line.text.c_str(), line.width, line.height);
  // The newest line is at the front, the order in which Draw goes up from the bottom; when the
  // list is over its limit, the oldest line drops off the back.
  m_lines.push_front(std::move(line));
  if (m_lines.size() > size_t(kMaxLines))
    m_lines.pop_back();
  Layout();
}

void Console::Print(const char* text) { AddLine(kSeverityMessage, text); }
void Console::Warning(const char* text) { AddLine(kSeverityWarning, text); }
void Console::Error(const char* text) { AddLine(kSeverityError, text); }

void Console::Clear()
{
  m_lines.clear();
  Layout();
  // Layout leaves the scroll position alone, so it is reset here.
  m_fScrollPosition = 0.0f;
  ClearInput();
}

void Console::PrintHelp()
{
  for (const char* line : kHelpText)
    Print(line);
  PrintGroupCommands("Console");
  PrintGroupCommands("System");
}

void Console::PrintCommands()
{
  Print(" - All available commands - ");
  for (const auto& [name, help] : m_commands)
    Print((name + " " + help).c_str());
  Print(kSeparator);
}

void Console::PrintGroupCommands(const char* group)
{
  auto it = m_groups.find(group ? group : "");
  if (it == m_groups.end()) {
    Error(("Command group \"" + std::string(group ? group : "") + "\" not found!").c_str());
    return;
  }
  Print((" - " + it->first + " commands - ").c_str());
  for (const std::string& name : it->second) {
    // The group may name a command that the command map lacks; that is reported and the listing
    // goes on.
    auto command = m_commands.find(name);
    if (command == m_commands.end())
      Error(("Command \"" + name + "\" not found!").c_str());
    else
      Print((name + " " + command->second).c_str());
  }
  Print(kSeparator);
}

// ---- command line ----

void Console::ClearInput()
{
  m_sCommandLine.clear();
  m_sSuggestion.clear();
}

// Offers the rest of the first command, in map order, that begins with the typed text. It must run
// after each change of the command line, or the grey text drawn over it is out of date.
void Console::UpdateSuggestion()
{
  m_sSuggestion.clear();
  if (m_sCommandLine.empty())
    return;
  // lower_bound may also land on a command that merely sorts after the text, hence the prefix
  // test.
  auto it = m_commands.lower_bound(m_sCommandLine);
  if (it == m_commands.end() || !StartsWithNoCase(it->first, m_sCommandLine))
    return;
  // Spaces stand in for the characters already typed, because Draw prints both strings from the
  // same point: "Cl" with the command "Clear" gives two spaces and "ear". A name typed in full
  // gives spaces only, which still counts as a suggestion.
  m_sSuggestion = std::string(m_sCommandLine.size(), ' ') + it->first.substr(m_sCommandLine.size());
}

// Appends the text and then looks only at the last character: a newline runs the line, a space
// completes it, and anything else just refreshes the suggestion.
void Console::Type(const char* text)
{
  if (!text)
    return;
  m_sCommandLine += text;
  UpdateSuggestion();
  if (!m_sCommandLine.empty() && m_sCommandLine.back() == '\n') {
    m_sCommandLine.pop_back();
    // Takes a carriage return off as well, so "\r\n" ends a line just as "\n" does.
    if (!m_sCommandLine.empty() && m_sCommandLine.back() == '\r')
      m_sCommandLine.pop_back();
    ExecuteLine();
    return;
  }
  if (m_sCommandLine.empty() || m_sCommandLine.back() != ' ')
    return;
  // A lone space on an empty line brings back the last command, without a space after it.
  if (m_sCommandLine == " ") {
    m_sCommandLine = m_sLastCommand;
  } else if (m_sSuggestion.empty()) {
    // The space itself usually spoils the match, so it is taken off for the lookup. "cl " is
    // looked up as "cl", becomes "Clear" in its registered spelling, and gets the space back,
    // ready for an argument. Without a match the text stays as typed.
    m_sCommandLine.pop_back();
    UpdateSuggestion();
    if (!m_sSuggestion.empty())
      m_sCommandLine = m_commands.lower_bound(m_sCommandLine)->first;
    m_sCommandLine += ' ';
  }
  UpdateSuggestion();
}

// Splits at spaces outside quotes and drops the quote characters. The line: say "a b" c gives the
// three arguments say, a b and c. Several spaces in a row produce no empty arguments.
std::vector<std::string> Console::SplitArguments(const std::string& line)
{
  std::vector<std::string> arguments;
  std::string current;
  char quote = 0;
  bool inArgument = false;
  for (char c : line) {
    // Inside quotes only the same quote character ends the part, so a single quote within double
    // quotes is plain text.
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        current += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      // Marks the argument as begun even if nothing follows inside the quotes, so "" yields an
      // empty argument.
      inArgument = true;
    } else if (c == ' ') {
      if (inArgument)
        arguments.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  // The last argument has no space after it. An unclosed quote also ends here, with the rest of
  // the line in it.
  if (inArgument)
    arguments.push_back(current);
  return arguments;
}

void Console::ExecuteLine()
{
  // Copied first, because ClearInput empties the member.
  const std::string line = m_sCommandLine;
  ClearInput();
  // An empty line is not echoed and does not replace the remembered command.
  if (line.empty())
    return;
  Print((">" + line).c_str());
  m_sLastCommand = line;
  SplitArguments(line);
  // Running commands is not supported; the line is refused, not the program.
  Error(kRefusal);
}

void Console::ExecuteCommand(const char* commandLine)
{
  if (!commandLine)
    return;
  // Whatever was half typed is discarded, so the given text does not get joined to it.
  ClearInput();
  Type(commandLine);
  // If the text ended in a newline, Type has already run it and the line is empty, so this call
  // does nothing.
  ExecuteLine();
}

// ---- window ----

void Console::Layout()
{
  m_fWidestLine = 0.0f;
  m_fTotalHeight = 0.0f;
  for (const SLine& line : m_lines) {
    m_fWidestLine = std::max(m_fWidestLine, line.width);
    m_fTotalHeight += line.height;
  }
  // The command line takes the bottom line of the window.
  m_fVisibleHeight = std::max(0.0f, m_fHeight - 2.0f * m_fPadding - m_fLineHeight);
  m_fScrollableHeight = std::max(0.0f, m_fTotalHeight - m_fVisibleHeight);
  m_fLineStep = m_fLineHeight;
  // A page is one line less than what fits, so one line stays in view as a reference: 8 visible
  // lines give a step of 7. The zero test avoids dividing by an unmeasured line height.
  const float visibleLines = m_fLineHeight > 0.0f ? std::floor(m_fVisibleHeight / m_fLineHeight) : 0.0f;
  m_fPageStep = std::max(0.0f, visibleLines - 1.0f) * m_fLineHeight;
}

void Console::SetScrollWidth(float width)
{
  m_fScrollWidth = width;
  Layout();
}

void Console::SetControlButtonWidth(float width)
{
  m_fControlButtonWidth = width;
  Layout();
}

void Console::SetPadding(float padding)
{
  m_fPadding = padding;
  Layout();
}

void Console::SetTopLeftCorner(float x, float y)
{
  m_fLeft = x;
  m_fTop = y;
  Layout();
}

void Console::SetWindowSize(float width, float height)
{
  m_fWidth = width;
  m_fHeight = height;
  Layout();
}

void Console::SetSmallWindowSize(float width, float height)
{
  m_fSmallWidth = width;
  m_fSmallHeight = height;
  Layout();
}

void Console::SetBigWindowSize(float width, float height)
{
  m_fBigWidth = width;
  m_fBigHeight = height;
  Layout();
}

void Console::SetFontSize(float size)
{
  // Zero and negative sizes are ignored and the old size stays.
  if (size <= 0.0f)
    return;
  m_fFontSize = size;
  MeasureLineHeight();
  Layout();
}

void Console::SetFont(const char* name)
{
  if (CFont* font = FindResourceFont(m_pResources, name))
    m_pFont = font;
  else
    Platform::System::Log("Console: no font in \"%s\"; the font stays\n", name ? name : "");
  MeasureLineHeight();
  Layout();
}

void Console::SetWindowVisible(bool visible)
{
  // Compared before the member is overwritten. Only a real change clears the input and resets the
  // size, so showing a visible console keeps what was typed.
  const bool changed = visible != m_bWindowVisible;
  m_bWindowVisible = visible;
  Layout();
  if (!changed)
    return;
  ClearInput();
  // No on-screen text box here: the big window always.
  m_fWidth = m_fBigWidth;
  // This replaces a size given to SetWindowSize earlier, both on showing and on hiding.
  m_fHeight = m_fBigHeight;
  Layout();
}

void Console::SetGroupButtonsVisible(bool visible)
{
  m_bGroupButtons = visible;
  Layout();
}

void Console::SetCommandButtonsVisible(bool visible)
{
  m_bCommandButtons = visible;
  Layout();
}

void Console::Scroll(float amount)
{
  // Scripts may pass anything; a NaN would stick in the position for good.
  if (m_fScrollableHeight <= 0.0f || !std::isfinite(amount))
    return;
  // The position is a fraction: 0 shows the newest lines, 1 the oldest. With 4 units to scroll, an
  // amount of 1 moves it by 0.25. The test above also keeps the divisor from being zero.
  m_fScrollPosition = std::clamp(m_fScrollPosition + amount / m_fScrollableHeight, 0.0f, 1.0f);
}

void Console::Update(float delta)
{
  if (!m_bWindowVisible)
    return;
  m_fBlinkTime += delta;
  if (m_fBlinkTime > m_fBlinkPeriod) {
    // Starts again from zero without carrying the excess over, so a long frame flips the cursor
    // just once.
    m_fBlinkTime = 0.0f;
    m_bCursor = !m_bCursor;
  }
}

void Console::Draw()
{
  if (!m_bWindowVisible)
    return;
  const float aspect = EngineBridge::GetScreenAspect();
  // Heights grow upwards here, so the bottom is the top minus the height.
  const float bottom = m_fTop - m_fHeight;
  DrawScreenQuad(ToScreenX(m_fLeft, aspect), ToScreenY(m_fTop), ToScreenX(m_fLeft + m_fWidth, aspect),
                 ToScreenY(bottom), PackRGBA(0, 0, 0, 192));
  // The background is drawn even without a font.
  if (!m_pFont)
    return;
  m_pFont->m_fSize = m_fFontSize / m_pFont->m_fLineHeight;
  m_pFont->m_fScaleX = m_pFont->m_fSize * m_pFont->m_fAspect;
  m_pFont->m_fWrapWidth = 65535.0f;

  static const uint8_t kColours[3][4] = {{255, 255, 255, 255}, {255, 255, 0, 255}, {255, 64, 64, 255}};
  const float textBottom = bottom + m_fPadding + m_fLineHeight;
  const float textTop = m_fTop - m_fPadding;
  // Scrolling back moves the whole stack down. With 4 units to scroll and a position of 0.25, the
  // newest line starts one unit below the text area and is skipped, and the second one sits at the
  // bottom.
  float lineBottom = textBottom - m_fScrollPosition * m_fScrollableHeight;
  for (const SLine& line : m_lines) {
    const float lineTop = lineBottom + line.height;
    // The lines go upwards from here, so the remaining ones lie above the area too.
    if (lineBottom >= textTop)
      break;
    // Only lines that fit completely are drawn, since nothing clips them. The small tolerance
    // keeps a line that touches the edge from vanishing through rounding.
    if (lineBottom >= textBottom - 1e-6f && lineTop <= textTop + 1e-6f) {
      // The clamp keeps an unexpected severity within the three colours.
      const uint8_t* c = kColours[std::clamp(line.severity, 0, 2)];
      m_pFont->SetGradientColors(c[0], c[1], c[2], c[3], c[0], c[1], c[2], c[3]);
      m_pFont->m_fPosX = ToScreenX(m_fLeft + m_fPadding, aspect);
      // The font is positioned by the top of the line, not its bottom.
      m_pFont->m_fPosY = ToScreenY(lineTop);
      m_pFont->Print(line.text.c_str());
    }
    lineBottom = lineTop;
  }

  const float inputX = ToScreenX(m_fLeft + m_fPadding, aspect);
  // The same height as textBottom: the command line fills the space right below the lowest text
  // line.
  const float inputY = ToScreenY(bottom + m_fPadding + m_fLineHeight);
  m_pFont->SetGradientColors(255, 255, 255, 255, 255, 255, 255, 255);
  m_pFont->m_fPosX = inputX;
  m_pFont->m_fPosY = inputY;
  m_pFont->Print((m_sCommandLine + (m_bCursor ? "_" : "")).c_str());
  // Printed from the same point as the command line; its leading spaces leave the typed part
  // uncovered.
  if (!m_sSuggestion.empty()) {
    m_pFont->SetGradientColors(64, 64, 64, 128, 64, 64, 64, 128);
    m_pFont->m_fPosX = inputX;
    m_pFont->m_fPosY = inputY;
    m_pFont->Print(m_sSuggestion.c_str());
  }
  m_pFont->Flush(false);
}

// Binds script names to member functions. The strings are what scripts call, so renaming one
// breaks them, while the C++ side is checked when compiling. Type and RegisterCommand have no row
// in this table.
void Console::RegisterLuaMethods(lua_State* L)
{
  using C = Console;
  static const SLuaMethodRow methods[] = {
      {"WriteToLog", &LuaMethodCall<C, &C::WriteToLog>},
      {"ExecuteCommand", &LuaMethodCall<C, &C::ExecuteCommand>},
      {"Clear", &LuaMethodCall<C, &C::Clear>},
      {"Print", &LuaMethodCall<C, &C::Print>},
      {"Error", &LuaMethodCall<C, &C::Error>},
      {"Warning", &LuaMethodCall<C, &C::Warning>},
      {"PrintHelp", &LuaMethodCall<C, &C::PrintHelp>},
      {"PrintCommands", &LuaMethodCall<C, &C::PrintCommands>},
      {"PrintGroupCommands", &LuaMethodCall<C, &C::PrintGroupCommands>},
      {"SetScrollWidth", &LuaMethodCall<C, &C::SetScrollWidth>},
      {"GetScrollWidth", &LuaMethodCall<C, &C::GetScrollWidth>},
      {"SetControlButtonWidth", &LuaMethodCall<C, &C::SetControlButtonWidth>},
      {"GetControlButtonWidth", &LuaMethodCall<C, &C::GetControlButtonWidth>},
      {"SetPadding", &LuaMethodCall<C, &C::SetPadding>},
      {"GetPadding", &LuaMethodCall<C, &C::GetPadding>},
      {"SetTopLeftCorner", &LuaMethodCall<C, &C::SetTopLeftCorner>},
      {"GetTopLeftCornerX", &LuaMethodCall<C, &C::GetTopLeftCornerX>},
      {"GetTopLeftCornerY", &LuaMethodCall<C, &C::GetTopLeftCornerY>},
      {"SetWindowSize", &LuaMethodCall<C, &C::SetWindowSize>},
      {"GetWindowWidth", &LuaMethodCall<C, &C::GetWindowWidth>},
      {"GetWindowHeight", &LuaMethodCall<C, &C::GetWindowHeight>},
      {"SetSmallWindowSize", &LuaMethodCall<C, &C::SetSmallWindowSize>},
      {"GetSmallWindowWidth", &LuaMethodCall<C, &C::GetSmallWindowWidth>},
      {"GetSmallWindowHeight", &LuaMethodCall<C, &C::GetSmallWindowHeight>},
      {"SetBigWindowSize", &LuaMethodCall<C, &C::SetBigWindowSize>},
      {"GetBigWindowWidth", &LuaMethodCall<C, &C::GetBigWindowWidth>},
      {"GetBigWindowHeight", &LuaMethodCall<C, &C::GetBigWindowHeight>},
      {"SetFontSize", &LuaMethodCall<C, &C::SetFontSize>},
      {"GetFontSize", &LuaMethodCall<C, &C::GetFontSize>},
      {"SetFont", &LuaMethodCall<C, &C::SetFont>},
      {"SetWindowVisible", &LuaMethodCall<C, &C::SetWindowVisible>},
      {"GetWindowVisible", &LuaMethodCall<C, &C::GetWindowVisible>},
      {"SetControlButtonsVisible", &LuaMethodCall<C, &C::SetControlButtonsVisible>},
      {"GetControlButtonsVisible", &LuaMethodCall<C, &C::GetControlButtonsVisible>},
      {"SetGroupButtonsVisible", &LuaMethodCall<C, &C::SetGroupButtonsVisible>},
      {"GetGroupButtonsVisible", &LuaMethodCall<C, &C::GetGroupButtonsVisible>},
      {"SetCommandButtonsVisible", &LuaMethodCall<C, &C::SetCommandButtonsVisible>},
      {"GetCommandButtonsVisible", &LuaMethodCall<C, &C::GetCommandButtonsVisible>},
      {"ToggleControlButtons", &LuaMethodCall<C, &C::ToggleControlButtons>},
      {"ToggleGroupButtons", &LuaMethodCall<C, &C::ToggleGroupButtons>},
      {"ToggleCommandButtons", &LuaMethodCall<C, &C::ToggleCommandButtons>},
      {"Show", &LuaMethodCall<C, &C::Show>},
      {"Hide", &LuaMethodCall<C, &C::Hide>},
      {"Toggle", &LuaMethodCall<C, &C::Toggle>},
      {"Scroll", &LuaMethodCall<C, &C::Scroll>},
      {"ScrollLineUp", &LuaMethodCall<C, &C::ScrollLineUp>},
      {"ScrollLineDown", &LuaMethodCall<C, &C::ScrollLineDown>},
      {"ScrollPageUp", &LuaMethodCall<C, &C::ScrollPageUp>},
      {"ScrollPageDown", &LuaMethodCall<C, &C::ScrollPageDown>},
      {"ScrollToTop", &LuaMethodCall<C, &C::ScrollToTop>},
      {"ScrollToBottom", &LuaMethodCall<C, &C::ScrollToBottom>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara
