#pragma once
#include <cstdint>
#include <string>

#include "ZarN/ZMath.h"

namespace Zarn {

// A view's camera, set up when the view is made.
class CViewCamera {
public:
  // aspect: viewport width / height.
  explicit CViewCamera(float aspect);
  virtual ~CViewCamera();
  CViewCamera(const CViewCamera&) = delete;
  CViewCamera& operator=(const CViewCamera&) = delete;

  float nearPlane = 0.01f;
  float farPlane = 1000.0f;
  float tanHalfFovX = 0.0f;
  float tanHalfFovY = 0.0f;
  // Nothing reads these yet.
  float values[3] = {-1.0f, -1.0f, 1.0f};
  V4 vectors[4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}};
  bool flags[3] = {true, true, true};
};

// Null unless something makes a camera current.
extern CViewCamera* g_pCurrentCamera;

// Named views over named shared sizes, changed only by commands that the
// frame start applies, in posting order.
namespace Multiview {

struct SSharedSize {
  std::string name;
  uint32_t index = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

struct SView {
  SView(const char* viewName, uint32_t position, SSharedSize* size, float aspect)
      : name(viewName), index(position), sharedSize(size), camera(aspect)
  {
  }
  std::string name;
  uint32_t index;
  SSharedSize* sharedSize; // not owned
  CViewCamera camera;
  // Fractions of the shared size.
  float left = 0.0f, right = 1.0f, top = 0.0f, bottom = 1.0f;
};

enum ECommandKind : int32_t {
  cmd_AddSharedSize = 0,
  cmd_RemoveSharedSize = 1,
  cmd_SetSharedSize = 2,
  cmd_AddView = 3,
  cmd_RemoveView = 4,
};

// Names are not copied: the poster keeps them valid until the frame start
// has applied the command. file and line name the poster in error messages.
struct SCommand {
  int32_t kind = -1;
  const char* viewName = nullptr;
  const char* sizeName = nullptr;
  uint32_t valueA = 0; // width
  uint32_t valueB = 0; // height
  const char* file = "";
  int32_t line = 0;
};

constexpr int kRingSlots = 16;

// Any thread. False when 15 commands are pending already.
bool PostCommand(const SCommand& command);
// At every frame start: applies the posted commands in order, then the
// first view follows the back buffer and the engine viewport.
void ProcessCommands();

// The drain's own operations.
SSharedSize* AddSharedSize(const char* name, uint32_t width, uint32_t height);
void RemoveSharedSize(SSharedSize* size);
SSharedSize* FindSharedSize(const char* name);
SView* AddView(const char* name, SSharedSize* size);
void RemoveView(SView* view);
SView* FindView(const char* name);

int GetViewCount();
SView* GetView(int index);
int GetSharedSizeCount();
SSharedSize* GetSharedSize(int index);

// Empties ring and tables; only tests need a second engine life.
void ResetForTests();

} // namespace Multiview
} // namespace Zarn
