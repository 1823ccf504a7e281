#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "Platform/System/Clock.h"
#include "Src/Game/ovLogger.h"

// The game's logger writing only into a string, at a fixed time of day with
// local time equal to UTC; undone after each test.
class LoggerCapture : public ::testing::Test {
protected:
  void Capture(int hours, int minutes, int seconds)
  {
    using Ovenfly::Logging::Logger;
    Logger::Instance().RemoveOutputs();
    output = new Ovenfly::Logging::StringOutput;
    output->enabled = true;
    Logger::Instance().AddOutput(output);
    Platform::System::SetLocalUtcOffset(0);
    const int64_t micros = int64_t(hours * 3600 + minutes * 60 + seconds) * 1000000;
    Platform::System::SetWallClockSource([micros] { return micros; });
  }
  void TearDown() override
  {
    using Ovenfly::Logging::Logger;
    Logger::Instance().RemoveOutputs();
    while (Logger::Instance().GetIndent() > 0)
      Logger::Instance().Unindent();
    Platform::System::SetWallClockSource(nullptr);
    Platform::System::SetLocalUtcOffset(0, true);
  }

  Ovenfly::Logging::StringOutput* output = nullptr; // owned by the logger
};
