/*
 * Connects a window, or a fixed-size headless screen, to the engine's global device and engine
 * state. Create sets the presenter, the bounds callback and the panel size before it creates the
 * device; Pump then has to be called over and over on the UI thread to take in events, run posted
 * work and show frames; Destroy undoes it all in reverse. Pointer and key input goes straight to
 * the engine, while text box events are queued for the game thread.
 */
#include "Shell/MainPage.h"
#include "Shell/ShellPointer.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/Window/StartupOverlay.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovPendingCalls.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"
#include "ZarN/ZOsServices.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZTextConvert.h"

namespace {

// The text box's events reach the game on its own thread, at its next update.
void SendToGame(Ovenfly::EUserEventType id, std::function<std::unique_ptr<Ulmara::CEventArgs>()> makeArg)
{
  // The argument is built when the call runs and lives until SendEvent returns. The event is
  // dropped if the game object or its dispatcher is not there by then.
  Ovenfly::QueuePendingCall([id, makeArg = std::move(makeArg)] {
    Ovenfly::CGameData* game = Ovenfly::g_pGameData;
    if (!game || !game->GetDispatcher())
      return;
    const std::unique_ptr<Ulmara::CEventArgs> arg = makeArg();
    const Ulmara::SEvent event{int32_t(id), arg.get()};
    game->GetDispatcher()->SendEvent(&event);
  });
}

} // namespace

// Hands every frame on and keeps a copy of it.
class MainPage::KeepingPresenter : public Platform::Gfx::Presenter {
public:
  KeepingPresenter(Platform::Gfx::Presenter& inner, Platform::Gfx::HeadlessPresenter& keep) : m_inner(inner), m_keep(keep) {}
  void Present(const Platform::Gfx::Texture& frame) override
  {
    // The copy is what HasFrame and WriteScreenshot look at when a window is open.
    m_keep.Present(frame);
    m_inner.Present(frame);
  }
  void OutputSize(int& width, int& height) const override { m_inner.OutputSize(width, height); }

private:
  // Neither presenter is owned, so this object has to go before the window presenter it refers to.
  Platform::Gfx::Presenter& m_inner;
  Platform::Gfx::HeadlessPresenter& m_keep;
};

MainPage::MainPage(Platform::Window::UiDispatcher& ui) : m_ui(ui)
{
  // Set here and not in Create, so typed text is handled the same way with or without an open
  // window.
  m_window.GetTextBox().SetChangedCallback(OnTextChanged);
}

void MainPage::Create(const SSettings& settings, Platform::Window::WindowCallbacks application)
{
  m_activated = std::move(application.activation);
  // Headless never tries to open a window, and a window that fails to open ends up in the headless
  // branch as well.
  if (!settings.headless && m_window.Open("Saucepan Rush", settings.width, settings.height)) {
    m_windowPresenter = std::make_unique<Platform::Gfx::WindowPresenter>(m_window.Handle());
    if (settings.keepLastFrame)
      m_presenter = std::make_unique<KeepingPresenter>(*m_windowPresenter, m_lastFrame);
    // The keeping presenter wraps the window's, so the device gets the outer one if there is one.
    Zarn::g_Device.presenter = m_presenter ? m_presenter.get() : m_windowPresenter.get();
    Zarn::g_Device.windowBounds = [this](float& width, float& height) { m_window.Size(width, height); };
    m_window.Size(Zarn::g_Device.panelWidth, Zarn::g_Device.panelHeight);
    Zarn::g_Engine.windowVisible = m_window.IsVisible();
    Zarn::UpdateDisplayMetrics();
    // The callbacks are not set yet, so the first orientation is handed over by a direct call.
    OnOrientationChanged(m_window.Orientation());

    // The overlay is the window's first picture; the game's first frame
    // takes its place.
    Platform::Window::StartupOverlay overlay;
    // A picture that does not load is no error; the window just starts without it.
    if (!settings.splashPicture.empty() && overlay.Load(settings.splashPicture)) {
      m_windowPresenter->PresentPixels(overlay.Pixels().data(), overlay.Width(), overlay.Height());
      // Pump is not running yet, so the picture has to be brought to the screen here.
      m_windowPresenter->ShowLatest();
    }

    Platform::Window::WindowCallbacks callbacks;
    callbacks.pointer = OnPointer;
    callbacks.key = [](const Platform::Window::KeyEvent& event) {
      if (event.down)
        OnKeyDown(event.virtualKey);
      else
        OnKeyUp(event.virtualKey);
    };
    callbacks.size = OnPanelSizeChanged;
    callbacks.visibility = std::move(application.visibility);
    // Goes through the page so that its own focus handling comes before the application's handler.
    callbacks.activation = [this](Platform::Window::Activation state) { OnWindowActivation(state); };
    callbacks.close = [] { Zarn::ExitApplication(); };
    callbacks.dpi = [] { Zarn::UpdateDisplayMetrics(); };
    callbacks.orientation = OnOrientationChanged;
    m_window.SetCallbacks(std::move(callbacks));
  } else {
    // The panel and the back buffer are the same size, so one pixel per unit.
    m_lastFrame.KeepPixels(settings.keepLastFrame);
    Zarn::g_Device.presenter = &m_lastFrame;
    m_headlessWidth = float(settings.width);
    m_headlessHeight = float(settings.height);
    // Reads the members at each call, so a later Resize shows in the bounds.
    Zarn::g_Device.windowBounds = [this](float& w, float& h) {
      w = m_headlessWidth;
      h = m_headlessHeight;
    };
    Zarn::g_Device.panelWidth = m_headlessWidth;
    Zarn::g_Device.panelHeight = m_headlessHeight;
  }
  // Comes last in both cases, when presenter, bounds and panel size are in place.
  Zarn::CreateDevice();
}

void MainPage::Pump()
{
  if (m_window.IsOpen())
    m_window.ProcessEvents();
  // Changes the game asks for through RunOnUiThread are run here.
  m_ui.RunPosted();
  // The exchange reads and clears the flag in one step, so a request that arrives during the
  // refresh is kept for the next pass.
  if (Zarn::g_Device.metricsRefreshPosted.exchange(false)) {
    if (m_windowPresenter)
      m_windowPresenter->RefreshOutputSize();
    Zarn::UpdateDisplayMetrics();
  }
  // The game thread's frames reach the screen from this thread.
  if (m_windowPresenter)
    m_windowPresenter->ShowLatest();
}

// Without a window the page counts as visible.
bool MainPage::IsWindowVisible() const { return !m_window.IsOpen() || m_window.IsVisible(); }

// With a window this stays false unless keepLastFrame was set, because frames then bypass
// m_lastFrame.
bool MainPage::HasFrame() const { return m_lastFrame.FrameCount() > 0; }

bool MainPage::WriteScreenshot(const std::string& path) const { return m_lastFrame.WritePng(path); }

void MainPage::Destroy()
{
  // The order matters: the device goes while its presenter still exists, the global pointers are
  // cleared before their targets, the wrapper goes before the presenter inside it, and the window
  // whose handle that presenter was given closes last.
  Zarn::DestroyDevice();
  Zarn::g_Device.presenter = nullptr;
  Zarn::g_Device.windowBounds = nullptr;
  m_presenter.reset();
  m_windowPresenter.reset();
  m_window.Close();
}

void MainPage::OnPointer(const Platform::Window::PointerEvent& event) { HandPointerToEngine(ToEnginePoint(event)); }

void MainPage::OnKeyDown(uint8_t virtualKey) { Zarn::OnKeyDown(virtualKey); }

void MainPage::OnKeyUp(uint8_t virtualKey) { Zarn::OnKeyUp(virtualKey); }

void MainPage::OnPanelSizeChanged(float width, float height)
{
  // The scales below divide by the size, so an empty panel keeps the last good values.
  if (width <= 0.0f || height <= 0.0f)
    return;
  Zarn::g_Device.panelWidth = width;
  Zarn::g_Device.panelHeight = height;
  // Window pixels per panel unit: a windowWidth of 1920 over a panel 1280 wide gives 1.5.
  Zarn::g_Engine.scaleX = float(Zarn::g_Device.windowWidth) / width;
  Zarn::g_Engine.scaleY = float(Zarn::g_Device.windowHeight) / height;
  Zarn::UpdateDisplayMetrics();
}

void MainPage::Resize(int width, int height)
{
  if (width <= 0 || height <= 0)
    return;
  if (m_window.IsOpen()) {
    m_window.SetSize(width, height);
    // The window's size callback does the rest through OnPanelSizeChanged.
    return;
  }
  // Stored first, because the bounds callback reads these two.
  m_headlessWidth = float(width);
  m_headlessHeight = float(height);
  OnPanelSizeChanged(m_headlessWidth, m_headlessHeight);
}

void MainPage::OnOrientationChanged(Platform::Window::DisplayOrientation orientation)
{
  Zarn::g_Device.pendingOrientation = int(orientation);
  Zarn::UpdateDisplayMetrics();
}

void MainPage::OnPageLostFocus()
{
  Zarn::UpdateDisplayMetrics();
  // The box keeps the keyboard while the game shows it.
  if (Zarn::IsTextInputShown())
    m_window.GetTextBox().Refocus();
}

void MainPage::OnWindowActivation(Platform::Window::Activation state)
{
  if (state == Platform::Window::Activation::Deactivated)
    OnPageLostFocus();
  if (m_activated)
    m_activated(state);
}

void MainPage::OnTextChanged(const std::u32string& text)
{
  // At most 255 characters reach the encoder, which stops before the first
  // one that would pass 255 bytes.
  uint32_t codes[Zarn::kTextInputLineSize];
  // One place is left for the closing zero.
  size_t count = 0;
  for (; count < text.size() && count < size_t(Zarn::kTextInputLineSize - 1); ++count)
    codes[count] = uint32_t(text[count]);
  codes[count] = 0;
  char line[Zarn::kTextInputLineSize];
  // The limit in bytes can bite well before the one in characters: of 100 three-byte characters,
  // 85 fit into 255 bytes.
  Zarn::CodePointsToUtf8(codes, line);
  // The engine's line is set before the event is queued, so it is not behind the text when the
  // game hears of the change.
  Zarn::SetTextInputLine(line);
  // The whole text, typed promo codes among them, goes to the game only:
  // it is never logged.
  SendToGame(Ovenfly::EUserEventType::OSKTextChanged,
             [text = std::string(line)] { return std::make_unique<Ovenfly::CStringArg>(text.c_str()); });
}

void MainPage::ShowTextBox(bool show)
{
  // The box changes at once on the calling thread; the game hears of it later, as 1 for shown and
  // 0 for hidden.
  m_window.GetTextBox().Show(show);
  SendToGame(Ovenfly::EUserEventType::OSKVisibilityChanged,
             [show] { return std::make_unique<Ovenfly::CIntArg>(show ? 1 : 0); });
}
