/*
 * Forwards cursor visibility to an installed function, loaded once from an atomic so the null
 * check and the call see the same pointer.
 */
#include "Platform/System/Cursor.h"

#include <atomic>

namespace Platform::System {
namespace {
std::atomic<CursorPresenter> g_presenter{nullptr};
}

void ShowPointerCursor(bool visible)
{
  if (CursorPresenter presenter = g_presenter.load())
    presenter(visible);
}

void SetCursorPresenter(CursorPresenter presenter)
{
  g_presenter.store(presenter);
}

} // namespace Platform::System
