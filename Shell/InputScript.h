#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Scripted input for headless runs: timed pointer and key events, one a line
// ('#' starts a comment, blank lines are skipped):
//
//   <frame> key-down <key>          a key goes down
//   <frame> key-up <key>            and up again
//   <frame> key <key>               down and up in the same frame (a press)
//   <frame> mouse-down <x> <y>      left button down at (x, y)
//   <frame> mouse-move <x> <y>      the mouse moves, buttons as they are
//   <frame> mouse-up <x> <y>        left button up
//   <frame> mouse-wheel <n> <x> <y> the wheel turns n notches (negative
//                                   toward the user) over (x, y)
//   <frame> touch-down <id> <x> <y> a touch contact starts
//   <frame> touch-move <id> <x> <y>
//   <frame> touch-up <id> <x> <y>
//   <frame> screenshot <file.png>   writes the picture on screen as frame
//                                   <frame> starts (the one before it)
//   <frame> hide | show             the window is hidden or shown again
//   <frame> resize <W>x<H>          the window's drawable area becomes W by H
//                                   pixels, as when the player drags its edge
//   <frame> activate | deactivate   the window gets the focus by a click or
//                                   loses it
//   <frame> suspend | resume        the program is suspended (not stopped)
//                                   or resumed
//   <frame> text "<UTF-8 text>"     the text is typed into the text box
//   <frame> dialog <id>             the game opens the dialog of that id, as
//                                   its own code asks for one (for pictures
//                                   of every dialog, not for playing)
//
// <frame> counts main-loop passes from 0; the events of frame N are handed to
// the engine's input entry points at the start of pass N, after the engine's
// own input step, so the game sees them in pass N+1; the window's lines run
// on the UI thread before pass N goes on. Frames never go back.
// <key> is a virtual-key code (decimal or 0x hex), a letter, or one
// of space, enter, escape, tab, back, left, right, up, down. Positions are
// window pixels from the top-left corner.
struct SScriptedInput {
  enum EKind {
    KeyDown, KeyUp, MouseDown, MouseMove, MouseUp, MouseWheel, TouchDown, TouchMove, TouchUp, Screenshot,
    // The window's and the program's lines.
    Hide, Show, Activate, Deactivate, Suspend, Resume, Text, Resize,
    // The game's.
    Dialog
  };
  long frame = 0;
  EKind kind = KeyDown;
  uint32_t key = 0;
  int32_t id = 0; // of a touch contact or a dialog
  int32_t notches = 0;
  float x = 0.0f;
  float y = 0.0f;
  std::string path; // of a screenshot
  std::string text; // typed
  int width = 0, height = 0; // a resize's
};

class CInputScript {
public:
  // False with a message naming the line for anything malformed.
  bool Parse(const std::string& text, std::string& error);
  bool Load(const std::string& path, std::string& error);

  // Hands every event up to and including this frame, not handed yet, to
  // the engine's input entry points.
  void Feed(long frame);
  bool IsFinished() const { return m_next >= m_events.size(); }
  bool HasScreenshots() const;
  // Where screenshots go; without a writer they are skipped.
  void SetScreenshotWriter(std::function<void(const std::string& path)> writer) { m_screenshot = std::move(writer); }
  // Where the window's lines go; without a handler they are skipped.
  void SetPageEventHandler(std::function<void(const SScriptedInput&)> handler) { m_pageEvent = std::move(handler); }
  // What opens a dialog; without one the lines are skipped.
  void SetDialogOpener(std::function<void(int id)> opener) { m_dialog = std::move(opener); }
  const std::vector<SScriptedInput>& GetEvents() const { return m_events; }

private:
  std::vector<SScriptedInput> m_events;
  size_t m_next = 0;
  bool m_mouseHeld = false;
  std::function<void(const std::string&)> m_screenshot;
  std::function<void(const SScriptedInput&)> m_pageEvent;
  std::function<void(int)> m_dialog;
};
