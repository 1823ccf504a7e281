#pragma once
#include <cstdarg>
#include <cstdio>

namespace Platform::Gfx {

// Graphics warnings go to the log (stderr).
inline void Warn(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  std::fputs("gfx: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
}

} // namespace Platform::Gfx
