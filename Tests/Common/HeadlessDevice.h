#pragma once
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/HeadlessPresenter.h"
#include "ZarN/ZRenderDevice.h"

// The engine's device, made the way the shell makes it for a headless run
// (a window of width x height units), for as long as the object lives.
class HeadlessDevice {
public:
  explicit HeadlessDevice(float width = 64.0f, float height = 64.0f)
  {
    Zarn::g_Device.presenter = &presenter;
    Zarn::g_Device.windowBounds = [width, height](float& w, float& h) {
      w = width;
      h = height;
    };
    Zarn::CreateDevice();
  }
  ~HeadlessDevice()
  {
    Zarn::DestroyDevice();
    Zarn::g_Device.presenter = nullptr;
    Zarn::g_Device.windowBounds = nullptr;
  }
  HeadlessDevice(const HeadlessDevice&) = delete;
  HeadlessDevice& operator=(const HeadlessDevice&) = delete;

  Platform::Gfx::Device& Device() { return *Zarn::GetRenderDevice(); }

  Platform::Gfx::HeadlessPresenter presenter;
};
