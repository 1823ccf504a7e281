#pragma once
#include <functional>
#include <memory>
#include <string>

// The page's text box as the game drives it. Called on the game thread: each
// change runs on the UI thread and the caller waits until it has run. Before
// the page exists nothing happens.
namespace Zarn {

// Nothing happens when the box is already in that state.
void SetTextInputVisible(bool show);
// Seeds the text-input line with at most 255 bytes and shows them in the box.
void SetTextInputText(const char* utf8);
// The state last asked for.
bool IsTextInputShown();

// The page's side, installed by the shell.
class ITextInputPage {
public:
  virtual ~ITextInputPage() = default;
  // Runs the change on the UI thread and returns once it has run; false when
  // it could not run.
  virtual bool RunOnUiThread(const std::function<void()>& change) = 0;
  // UI thread.
  virtual void ShowTextBox(bool show) = 0;
  virtual void SetTextBoxText(const std::u32string& text) = 0;
};

void SetTextInputPage(std::weak_ptr<ITextInputPage> page);

} // namespace Zarn
