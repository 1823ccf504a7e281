#pragma once
#include "Framework/Core/Script/Lua/ulLuaExpose.h"

namespace Ulmara {

// What scripts reach of the debug console through the Lua class
// "Ulmara::Console". The debug module hosts at most one console; the
// application publishes it to scripts only when there is one. Scroll
// positions run from 0 (the bottom) to 1 (the top).
class Console {
  ULMARA_LUA_EXPOSE(Console, "Ulmara::Console");

  virtual ~Console() = default;

  virtual void ExecuteCommand(const char* commandLine) = 0;
  // Empties the history and resets the view.
  virtual void Clear() = 0;
  virtual void Print(const char* text) = 0;
  virtual void Error(const char* text) = 0;
  virtual void Warning(const char* text) = 0;
  virtual void PrintHelp() = 0;
  virtual void PrintCommands() = 0;
  virtual void PrintGroupCommands(const char* group) = 0;

  virtual void SetScrollWidth(float width) = 0;
  virtual float GetScrollWidth() const = 0;
  virtual void SetControlButtonWidth(float width) = 0;
  virtual float GetControlButtonWidth() const = 0;
  virtual void SetPadding(float padding) = 0;
  virtual float GetPadding() const = 0;
  virtual void SetTopLeftCorner(float x, float y) = 0;
  virtual float GetTopLeftCornerX() const = 0;
  virtual float GetTopLeftCornerY() const = 0;
  virtual void SetWindowSize(float width, float height) = 0;
  virtual float GetWindowWidth() const = 0;
  virtual float GetWindowHeight() const = 0;
  virtual void SetSmallWindowSize(float width, float height) = 0;
  virtual float GetSmallWindowWidth() const = 0;
  virtual float GetSmallWindowHeight() const = 0;
  virtual void SetBigWindowSize(float width, float height) = 0;
  virtual float GetBigWindowWidth() const = 0;
  virtual float GetBigWindowHeight() const = 0;
  // Sizes of 0 or less are ignored.
  virtual void SetFontSize(float size) = 0;
  virtual float GetFontSize() const = 0;
  // A font resource by its name.
  virtual void SetFont(const char* name) = 0;

  virtual void SetWindowVisible(bool visible) = 0;
  virtual bool GetWindowVisible() const = 0;
  virtual void SetControlButtonsVisible(bool visible) = 0;
  virtual bool GetControlButtonsVisible() const = 0;
  virtual void SetGroupButtonsVisible(bool visible) = 0;
  virtual bool GetGroupButtonsVisible() const = 0;
  virtual void SetCommandButtonsVisible(bool visible) = 0;
  virtual bool GetCommandButtonsVisible() const = 0;

  // Moves by amount / content height, kept within 0 .. 1.
  virtual void Scroll(float amount) = 0;
  virtual void ScrollLineUp() = 0;
  virtual void ScrollLineDown() = 0;
  virtual void ScrollPageUp() = 0;
  virtual void ScrollPageDown() = 0;
  virtual void ScrollToTop() = 0;
  virtual void ScrollToBottom() = 0;

  // The rest follows from the operations above.
  void WriteToLog() { Warning("Writing to log is not supported on this platform. Aborting."); }
  void ToggleControlButtons() { SetControlButtonsVisible(!GetControlButtonsVisible()); }
  void ToggleGroupButtons() { SetGroupButtonsVisible(!GetGroupButtonsVisible()); }
  void ToggleCommandButtons() { SetCommandButtonsVisible(!GetCommandButtonsVisible()); }
  void Show() { SetWindowVisible(true); }
  void Hide() { SetWindowVisible(false); }
  void Toggle() { SetWindowVisible(!GetWindowVisible()); }
};

} // namespace Ulmara
