#include "Platform/System/MessageBox.h"

#include <atomic>
#include <cstdio>

namespace Platform::System {
namespace {
std::atomic<MessageBoxPresenter> g_presenter{nullptr};
}

int ShowMessageBox(const char* title, const char* text, const char* button1, const char* button2)
{
  if (title && *title)
    std::fprintf(stderr, "%s\n", title);
  std::fprintf(stderr, "%s\n", text ? text : "");
  std::fflush(stderr);
  if (MessageBoxPresenter presenter = g_presenter.load())
    return presenter(title, text, button1, button2);
  return 1;
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
  g_presenter.store(presenter);
}

} // namespace Platform::System
