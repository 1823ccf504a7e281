/*
 * Runs the game's picture and input through a plain window, or through a fixed headless screen
 * when none is wanted or none opens. Create wires the engine's global state to the display and
 * then creates the device, PumpUntil keeps the window alive on the calling thread until another
 * thread sets the flag, and Destroy takes everything down again.
 */
#include "Shell/ShellDisplay.h"
#include "Shell/ShellPointer.h"

#include "Platform/Gfx/WindowPresenter.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"
#include "ZarN/ZOsServices.h"
#include "ZarN/ZRenderDevice.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int kHeadlessWidth = 1280;
constexpr int kHeadlessHeight = 720;

// Panel size handler: the panel is the window's client area.
void OnPanelSize(float width, float height)
{
  // Both sizes are divisors below, so an empty panel leaves the old scale standing.
  if (width <= 0.0f || height <= 0.0f)
    return;
  Zarn::g_Device.panelWidth = width;
  Zarn::g_Device.panelHeight = height;
  // Back buffer pixels per panel unit: 1920 over a panel of 1280 gives 1.5.
  Zarn::g_Engine.scaleX = float(Zarn::g_Device.backBufferWidth) / width;
  Zarn::g_Engine.scaleY = float(Zarn::g_Device.backBufferHeight) / height;
  Zarn::UpdateDisplayMetrics();
}

void OnVisibility(bool visible)
{
  Zarn::g_Engine.windowVisible = visible;
  // Only hiding raises these two flags; showing the window again does not.
  if (!visible) {
    Zarn::g_Device.lifecycleChanged = true;
    Zarn::g_Engine.inputRefreshRequested = true;
  }
  Zarn::UpdateDisplayMetrics();
  // Sets the cursor to the state the engine already holds, so a hidden cursor stays hidden when
  // the window returns.
  if (visible)
    Zarn::SetCursorVisible(Zarn::IsCursorVisible());
}

} // namespace

// Hands every frame on and keeps a copy of it.
class ShellDisplay::KeepingPresenter : public Platform::Gfx::Presenter {
public:
  KeepingPresenter(Platform::Gfx::Presenter& inner, Platform::Gfx::HeadlessPresenter& keep) : m_inner(inner), m_keep(keep) {}
  void Present(const Platform::Gfx::Texture& frame) override
  {
    m_keep.Present(frame);
    m_inner.Present(frame);
  }
  void OutputSize(int& width, int& height) const override { m_inner.OutputSize(width, height); }

private:
  // Both are borrowed from ShellDisplay, which resets this wrapper before the window presenter.
  Platform::Gfx::Presenter& m_inner;
  Platform::Gfx::HeadlessPresenter& m_keep;
};

void ShellDisplay::Create(bool headless, bool keepLastFrame)
{
  // A window that cannot be opened falls through to the headless branch.
  if (!headless && m_window.Open("Saucepan Rush", kHeadlessWidth, kHeadlessHeight)) {
    m_windowPresenter = std::make_unique<Platform::Gfx::WindowPresenter>(m_window.Handle());
    if (keepLastFrame)
      m_presenter = std::make_unique<KeepingPresenter>(*m_windowPresenter, m_lastFrame);
    Zarn::g_Device.presenter = m_presenter ? m_presenter.get() : m_windowPresenter.get();
    Zarn::g_Device.windowBounds = [this](float& width, float& height) { m_window.Size(width, height); };
    m_window.Size(Zarn::g_Device.panelWidth, Zarn::g_Device.panelHeight);
    Zarn::g_Engine.windowVisible = m_window.IsVisible();

    Platform::Window::WindowCallbacks callbacks;
    callbacks.pointer = [](const Platform::Window::PointerEvent& event) { HandPointerToEngine(ToEnginePoint(event)); };
    callbacks.key = [](const Platform::Window::KeyEvent& event) {
      if (event.down)
        Zarn::OnKeyDown(event.virtualKey);
      else
        Zarn::OnKeyUp(event.virtualKey);
    };
    callbacks.size = OnPanelSize;
    callbacks.visibility = OnVisibility;
    callbacks.close = [] { Zarn::ExitApplication(); };
    m_window.SetCallbacks(std::move(callbacks));
  } else {
    // The panel and the back buffer are the same size, so one pixel per unit.
    m_lastFrame.KeepPixels(keepLastFrame);
    Zarn::g_Device.presenter = &m_lastFrame;
    Zarn::g_Device.windowBounds = [](float& width, float& height) {
      width = float(kHeadlessWidth);
      height = float(kHeadlessHeight);
    };
    Zarn::g_Device.panelWidth = float(kHeadlessWidth);
    Zarn::g_Device.panelHeight = float(kHeadlessHeight);
  }
  // Needs the presenter and the panel size that either branch has just set.
  Zarn::CreateDevice();
}

void ShellDisplay::PumpUntil(const std::atomic<bool>& done)
{
  while (!done.load()) {
    if (m_window.IsOpen())
      m_window.ProcessEvents();
    // Clearing and reading in one step keeps a request made during the refresh for the next pass.
    if (Zarn::g_Device.metricsRefreshPosted.exchange(false)) {
      if (m_windowPresenter)
        m_windowPresenter->RefreshOutputSize();
      Zarn::UpdateDisplayMetrics();
    }
    // The game thread's frames reach the screen from this thread.
    if (m_windowPresenter)
      m_windowPresenter->ShowLatest();
    // Keeps the loop from spinning: at most about 250 passes a second. The flag is looked at once
    // a pass, so the loop ends shortly after it is set.
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
}

// True with a window only if Create was told to keep the last frame.
bool ShellDisplay::HasFrame() const { return m_lastFrame.FrameCount() > 0; }

bool ShellDisplay::WriteScreenshot(const std::string& path) const { return m_lastFrame.WritePng(path); }

void ShellDisplay::Destroy()
{
  // The device goes first, while its presenter is still there; then the global pointers, the
  // wrapper, the presenter it wraps and the window.
  Zarn::DestroyDevice();
  Zarn::g_Device.presenter = nullptr;
  Zarn::g_Device.windowBounds = nullptr;
  m_presenter.reset();
  m_windowPresenter.reset();
  m_window.Close();
}
