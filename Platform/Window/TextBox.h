#pragma once
#include <functional>
#include <string>

namespace Platform::Window {

// The page's text box over SDL's text input: hidden and empty until shown.
// While shown, typed text is appended and the back key erases the last
// character; each such change is reported with the whole text. UI thread.
class TextBox {
public:
  void SetChangedCallback(std::function<void(const std::u32string&)> changed) { m_changed = std::move(changed); }

  void Show(bool show);
  bool IsShown() const { return m_shown; }
  // Takes the keyboard's text again (the window lost and regained focus).
  void Refocus();
  // Replaces the text without reporting it.
  void SetText(std::u32string text) { m_text = std::move(text); }
  const std::u32string& Text() const { return m_text; }

  // Typed UTF-8 text; ignored while hidden.
  void Type(const char* utf8);
  void EraseLast();

private:
  void Changed();

  std::u32string m_text;
  bool m_shown = false;
  std::function<void(const std::u32string&)> m_changed;
};

} // namespace Platform::Window
