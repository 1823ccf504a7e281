#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Shell/InputScript.h"

#include <string>

// The program's input scripts (--input), loaded from a file as the program
// loads them and, when accepted, fed frame by frame to the engine's input
// entry points with the window's lines and screenshots taken by stand-ins.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::PutFile("input.txt", data, size);
  Fuzz::UntilFatal([&] {
    CInputScript script;
    std::string error;
    if (!script.Load(Fuzz::FolderOnDisk() + "input.txt", error))
      return;
    script.SetScreenshotWriter([](const std::string&) {});
    script.SetPageEventHandler([](const SScriptedInput&) {});
    // Frames can be far apart: step from one event's frame to the next.
    for (const SScriptedInput& event : script.GetEvents()) {
      if (script.IsFinished())
        break;
      script.Feed(event.frame);
    }
  });
  return 0;
}
