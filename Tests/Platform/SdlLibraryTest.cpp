#include "Platform/System/SdlLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

namespace {

bool SdlMapped()
{
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (library)
    dlclose(library);
  return library != nullptr;
}

// SDL2 and the libraries it brings cost every start their loading: a
// process that opens no window and no sound device never maps them, even
// when it asks whether the display was started or what last failed. In a
// new process, as the program starts.
[[noreturn]] void AskThenStartSdlAndExit()
{
  const bool atStart = SdlMapped();
  const bool asked = SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_GetError()[0] == '\0';
  const bool afterAsking = SdlMapped();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  std::_Exit(!atStart && asked && !afterAsking && SdlMapped() && Platform::System::SdlLoaded() ? 0 : 1);
}

TEST(SdlLibrary, IsMappedOnlyByTheFirstCallThatNeedsIt)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(AskThenStartSdlAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
