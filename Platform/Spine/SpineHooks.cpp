/*
 * Keeps the host's callbacks in one function-local static, replaced as a whole by SetHooks, and
 * passes printf-style warnings to the log under the "spine" tag.
 */
#include "Platform/Spine/SpineHooks.h"
#include "Platform/System/Log.h"

#include <cstdarg>
#include <cstdio>

namespace Platform::Spine {

namespace {
Hooks& Installed()
{
  static Hooks hooks;
  return hooks;
}
} // namespace

void SetHooks(Hooks hooks)
{
  Installed() = std::move(hooks);
}

const Hooks& GetHooks()
{
  return Installed();
}

void Warn(const char* format, ...)
{
  std::va_list args;
  va_start(args, format);
  Platform::System::LogTaggedV("spine", format, args);
  va_end(args);
}

} // namespace Platform::Spine
