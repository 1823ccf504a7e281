#pragma once
#include "Tests/Common/BackBufferPixel.h"
#include "Tests/Common/FatalCatcher.h"

#include "Platform/Gfx/HeadlessPresenter.h"
#include "Platform/Gfx/Resources.h"
#include "Tools/ProgramWriter.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFrame.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZTransform.h"
#include "ZarN/ZViewport.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"

#include <memory>
#include <string>

// Counts the engine's resize callbacks, for the tests that hook it.
inline int g_resizeCalls = 0;
inline void CountResize() { ++g_resizeCalls; }

// A headless engine device over a window of the given size, with the
// simple-geometry program files in a mounted content folder.
class RenderTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    Zarn::VirtualFileSystem::Shutdown();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = MakeTestDir(std::string("render_") + test->test_suite_name() + "_" + test->name());
    std::string error;
    ASSERT_TRUE(Tools::WriteBuiltinProgramFiles(m_dir, error)) << error;
    m_volume = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8>(m_dir.c_str());
    m_volume->Mount();
    Zarn::g_Device.presenter = &presenter;
    Zarn::g_Device.windowBounds = [this](float& width, float& height) {
      width = windowWidth;
      height = windowHeight;
    };
  }

  void TearDown() override
  {
    if (Zarn::Render::IsInFrame())
      Zarn::Render::EndFrame();
    Zarn::ResetEngineStateForTests();
    Zarn::VirtualFileSystem::Shutdown();
    m_volume.reset();
  }

  // Device and simple geometry, as the shell and engine start-up make them.
  void StartEngine()
  {
    Zarn::CreateDevice();
    Zarn::Render::InitRenderState();
    Zarn::SimpleGeometry::Init();
  }

  // The engine started and a frame open on a cleared back buffer.
  void StartFrame()
  {
    StartEngine();
    ASSERT_TRUE(Zarn::Render::BeginFrame());
    Zarn::Render::ClearRenderTarget();
  }

  static uint32_t Pixel(int x, int y) { return BackBufferPixel(x, y); }

  static constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
  {
    return r | g << 8 | b << 16 | a << 24;
  }

  // A quad over the engine's screen square (1792..2304 on both axes), front
  // facing: bottom-left, bottom-right, top-right, top-left.
  static void FullQuad(Zarn::SimpleGeometry::SVertex (&quad)[4], uint8_t r, uint8_t g, uint8_t b, uint8_t a)
  {
    const float corners[4][4] = {{1792, 2304, 0, 1}, {2304, 2304, 1, 1}, {2304, 1792, 1, 0}, {1792, 1792, 0, 0}};
    for (int i = 0; i < 4; ++i)
      quad[i] = {corners[i][0], corners[i][1], 0, r, g, b, a, corners[i][2], corners[i][3]};
  }

  Platform::Gfx::HeadlessPresenter presenter;
  float windowWidth = 64.0f;
  float windowHeight = 64.0f;

  // The mounted folder, for files the test reads through the file system.
  const std::string& ContentDir() const { return m_dir; }

private:
  std::string m_dir;
  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8> m_volume;
};
