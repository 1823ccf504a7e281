#pragma once
#include <cstdarg>

#include "Platform/System/Log.h"

namespace Platform::Gfx {

// Graphics warnings go to the log.
inline void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void Warn(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  System::LogTaggedV("gfx", format, args);
  va_end(args);
}

} // namespace Platform::Gfx
