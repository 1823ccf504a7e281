#pragma once

// The one fatal-error path of the program. A caller stores its source file and
// line, then reports printf-style; control never returns to the caller.
namespace Zarn {

extern const char* g_szFatalFile;
extern int g_iFatalLine;

[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installed by the framework; runs before the message is shown so loaders can
// drain and pending saves finish.
using ErrorCallback = void (*)(const char* file, int line, const char* text);
void SetErrorCallback(ErrorCallback callback);
ErrorCallback GetErrorCallback();

// How the process ends once the report is shown. The default flushes and
// terminates with a non-zero status; tests install a handler that throws so a
// fatal check can be asserted. The handler must not return.
using FatalEndHandler = void (*)(const char* dialogText);
void SetFatalEndHandler(FatalEndHandler handler);

constexpr int kFatalTextSize = 4096;
constexpr int kFatalExitStatus = 70;

} // namespace Zarn

#define ZARN_FATAL(...)                       \
  (::Zarn::g_szFatalFile = __FILE__,          \
   ::Zarn::g_iFatalLine = __LINE__,           \
   ::Zarn::FatalError(__VA_ARGS__))

// Fatal unless the condition holds.
#define ZARN_CHECK(cond, ...)                 \
  do {                                        \
    if (!(cond))                              \
      ZARN_FATAL(__VA_ARGS__);                \
  } while (0)
