/*
 * Passes the game's text box requests to the page on the UI thread, holding the page weakly so
 * that its owner decides its lifetime.
 */
#include "ZarN/ZTextInput.h"

#include "ZarN/ZTextConvert.h"

#include <atomic>
#include <mutex>

namespace Zarn {
namespace {

std::mutex g_pageLock;
std::weak_ptr<ITextInputPage> g_page;
std::atomic<bool> g_shown{false};

std::shared_ptr<ITextInputPage> Page()
{
  // Held only while taking a strong reference, never during RunOnUiThread.
  std::lock_guard<std::mutex> hold(g_pageLock);
  return g_page.lock();
}

} // namespace

void SetTextInputPage(std::weak_ptr<ITextInputPage> page)
{
  std::lock_guard<std::mutex> hold(g_pageLock);
  g_page = std::move(page);
  if (g_page.expired())
    g_shown = false;
}

bool IsTextInputShown() { return g_shown.load(); }

void SetTextInputVisible(bool show)
{
  const std::shared_ptr<ITextInputPage> page = Page();
  if (!page || g_shown.load() == show)
    return;
  // Capturing page by reference relies on RunOnUiThread returning only after the change has run.
  page->RunOnUiThread([&page, show] { page->ShowTextBox(show); });
  g_shown = show;
}

void SetTextInputText(const char* utf8)
{
  SetTextInputLine(utf8 ? utf8 : "");
  const std::shared_ptr<ITextInputPage> page = Page();
  if (!page)
    return;
  page->RunOnUiThread([&page] {
    uint32_t codes[kTextInputLineSize];
    // Decodes the stored line, not utf8, so the box shows the text as truncated.
    Utf8ToCodePoints(codes);
    std::u32string text;
    for (const uint32_t* code = codes; *code; ++code)
      text.push_back(char32_t(*code));
    page->SetTextBoxText(text);
  });
}

} // namespace Zarn
