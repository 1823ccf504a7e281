#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulNoCaseLess.h"
#include "Framework/Core/Script/Lua/ulLuaExpose.h"

class CFont;

namespace Ulmara {

class CResourceManager;

// The on-screen console: a scrolling window of message lines, a command line
// with completion against named commands grouped by topic, and help
// listings. Scripts reach it through the Lua class "Ulmara::Console"; the
// debug module hosts at most one and the application publishes it as
// "Console" when there is one. Geometry is in framework units. Scroll
// positions run from 0 (the newest lines) to 1 (the oldest).
//
// Commands are listed for help and completion but never run: executing a
// line echoes it and answers with an error line.
class Console {
  ULMARA_LUA_EXPOSE(Console, "Ulmara::Console");

  enum : int { kSeverityMessage = 0, kSeverityWarning = 1, kSeverityError = 2 };

  struct SLine {
    std::string text;
    float width;
    float height;
    int severity;
  };

  static constexpr int kMaxLines = 2000;
  static constexpr const char* kRefusal = "Do not use framework console, please.";

  // The font may be null (then lines measure 0 and nothing is drawn).
  explicit Console(CFont* font = nullptr, CResourceManager* resources = nullptr);
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Drawn by the debug module while the window is visible.
  virtual void Draw();
  // Blinks the cursor while the window is visible.
  void Update(float delta);

  // A command listed for help and completion, under a group.
  void RegisterCommand(const char* group, const char* name, const char* help);
  // Appends typed text: a line feed executes the line, a space completes
  // it (or recalls the last command into an empty line).
  void Type(const char* text);

  void ExecuteCommand(const char* commandLine);
  // Frees every line, scrolls to the bottom and clears the input.
  void Clear();
  void Print(const char* text);
  void Error(const char* text);
  void Warning(const char* text);
  void PrintHelp();
  void PrintCommands();
  void PrintGroupCommands(const char* group);
  void WriteToLog() { Warning("Writing to log is not supported on this platform. Aborting."); }

  void SetScrollWidth(float width);
  float GetScrollWidth() const { return m_fScrollWidth; }
  void SetControlButtonWidth(float width);
  float GetControlButtonWidth() const { return m_fControlButtonWidth; }
  void SetPadding(float padding);
  float GetPadding() const { return m_fPadding; }
  void SetTopLeftCorner(float x, float y);
  float GetTopLeftCornerX() const { return m_fLeft; }
  float GetTopLeftCornerY() const { return m_fTop; }
  void SetWindowSize(float width, float height);
  float GetWindowWidth() const { return m_fWidth; }
  float GetWindowHeight() const { return m_fHeight; }
  void SetSmallWindowSize(float width, float height);
  float GetSmallWindowWidth() const { return m_fSmallWidth; }
  float GetSmallWindowHeight() const { return m_fSmallHeight; }
  void SetBigWindowSize(float width, float height);
  float GetBigWindowWidth() const { return m_fBigWidth; }
  float GetBigWindowHeight() const { return m_fBigHeight; }
  // Sizes of 0 or less are ignored.
  void SetFontSize(float size);
  float GetFontSize() const { return m_fFontSize; }
  // The engine font of a loaded font resource, by its name; a name without
  // one keeps the current font.
  void SetFont(const char* name);

  void SetWindowVisible(bool visible);
  bool GetWindowVisible() const { return m_bWindowVisible; }
  void SetControlButtonsVisible(bool visible) { m_bControlButtons = visible; }
  bool GetControlButtonsVisible() const { return m_bControlButtons; }
  void SetGroupButtonsVisible(bool visible);
  bool GetGroupButtonsVisible() const { return m_bGroupButtons; }
  void SetCommandButtonsVisible(bool visible);
  bool GetCommandButtonsVisible() const { return m_bCommandButtons; }
  void ToggleControlButtons() { SetControlButtonsVisible(!GetControlButtonsVisible()); }
  void ToggleGroupButtons() { SetGroupButtonsVisible(!GetGroupButtonsVisible()); }
  void ToggleCommandButtons() { SetCommandButtonsVisible(!GetCommandButtonsVisible()); }
  void Show() { SetWindowVisible(true); }
  void Hide() { SetWindowVisible(false); }
  void Toggle() { SetWindowVisible(!GetWindowVisible()); }

  // Moves by amount / scrollable height, kept within 0 .. 1.
  void Scroll(float amount);
  void ScrollLineUp() { Scroll(m_fLineStep); }
  void ScrollLineDown() { Scroll(-m_fLineStep); }
  void ScrollPageUp() { Scroll(m_fPageStep); }
  void ScrollPageDown() { Scroll(-m_fPageStep); }
  void ScrollToTop() { m_fScrollPosition = 1.0f; }
  void ScrollToBottom() { m_fScrollPosition = 0.0f; }

  // Newest first.
  const std::deque<SLine>& GetLines() const { return m_lines; }
  const std::string& GetCommandLine() const { return m_sCommandLine; }
  const std::string& GetSuggestion() const { return m_sSuggestion; }
  const std::string& GetLastCommand() const { return m_sLastCommand; }
  float GetScrollPosition() const { return m_fScrollPosition; }
  float GetScrollableHeight() const { return m_fScrollableHeight; }
  float GetLineHeight() const { return m_fLineHeight; }
  bool GetCursorVisible() const { return m_bCursor; }

private:
  void AddLine(int severity, const char* text);
  void Measure(const char* text, float& width, float& height) const;
  void MeasureLineHeight();
  void Layout();
  void ClearInput();
  void UpdateSuggestion();
  void ExecuteLine();
  static std::vector<std::string> SplitArguments(const std::string& line);

  CFont* m_pFont;
  CResourceManager* m_pResources;
  float m_fFontSize = 14.0f;
  float m_fLineHeight = 0.0f;

  float m_fBigWidth = 1.6f, m_fBigHeight = 1.2f;
  float m_fSmallWidth = 1.6f, m_fSmallHeight = 0.6f;
  float m_fPadding = 0.02f;
  float m_fControlButtonWidth = 0.12f;
  float m_fScrollWidth = 0.04f;
  float m_fLeft = -0.8f, m_fTop = 0.6f;
  float m_fWidth = 1.6f, m_fHeight = 1.2f;

  float m_fWidestLine = 0.0f;
  float m_fTotalHeight = 0.0f;
  float m_fVisibleHeight = 0.0f;
  float m_fScrollableHeight = 0.0f;
  float m_fLineStep = 0.0f;
  float m_fPageStep = 0.0f;

  std::deque<SLine> m_lines;
  float m_fScrollPosition = 0.0f;

  bool m_bWindowVisible = false;
  bool m_bControlButtons = true;
  bool m_bGroupButtons = true;
  bool m_bCommandButtons = true;

  std::string m_sCommandLine;
  std::string m_sSuggestion;
  std::string m_sLastCommand;
  float m_fBlinkPeriod = 0.5f;
  float m_fBlinkTime = 0.0f;
  bool m_bCursor = true;

  std::map<std::string, std::string, NoCaseLess> m_commands; // name -> help text
  std::map<std::string, std::vector<std::string>> m_groups;
};

} // namespace Ulmara
