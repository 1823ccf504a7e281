#pragma once
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace Ulmara {

class CResourceBase;
class CSprite2DNode;

// The input module's view of the keys and the software pointer, refreshed once
// per pass. Users write key slots directly: they install a state function
// (and optionally a value function) and read down, prevDown, heldTime and
// value. A slot without a state function is never polled.
class CMappedInput {
public:
  static constexpr int kMaxDevices = 4;
  static constexpr int kKeysPerDevice = 256;

  using StateFunction = bool (*)();
  using ValueFunction = float (*)();

  struct SKey {
    bool prevDown = false;
    bool down = false;
    float value = 0.0f;
    float heldTime = 0.0f;
    StateFunction stateFunction = nullptr;
    ValueFunction valueFunction = nullptr;

    // Went down in this pass.
    bool IsPressed() const { return down && !prevDown; }
  };

  struct SDeviceTime {
    bool flag = false;
    float sinceReset = 0.0f;
    float resetTime = 0.0f;
  };

  struct SPointerAnimation {
    float speed = 0.0f;
    bool loop = false;
    float t = 0.0f;
    bool playing = false;
    bool paused = false;
    bool reverse = false;
  };

  // Software pointer of one device, in scene units (y up, x scaled by the
  // screen aspect).
  struct SPointer {
    enum : int { Smoothing = 1, DeadZone = 2, Follow = 4, KeepSpriteRotation = 8, Animated = 16 };
    int device = 0;
    int flags = Smoothing | DeadZone | Follow;
    // The sprite that shows the pointer and the texture it gets when not
    // animated; neither owned, both may be null.
    CSprite2DNode* sprite = nullptr;
    CResourceBase* image = nullptr;
    SPointerAnimation* animation = nullptr; // not owned
    float x = 0.0f, y = 0.0f;
    float nx = 0.0f, ny = 0.0f;
    float angle = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    float smoothing = 0.5f;
    float deadZone = 0.01171875f;
    int spriteParam = -1;
    float sizeX = 0.05859375f, sizeY = 0.05859375f;
    float prevX = 0.0f, prevY = 0.0f;
  };

  using Listener = std::function<void(CMappedInput&)>;

  // A record the debug module registers to have inputs recognised for it:
  // the key slots it watches, the input ids they stand for and their values.
  // The input keeps and frees the records.
  struct SRecogniser {
    std::vector<int> keys;
    std::vector<int> inputIds;
    std::vector<float> values;
  };

  CMappedInput();

  void Update(float delta);
  // Re-reads every key and the pointer so that nothing held counts as newly
  // pressed; used on entering a screen and after pauses.
  void Resync();
  bool AnyKeyPressed() const;
  // Shows or hides the pointer's sprite at the next update.
  void SetPointerVisible(bool visible, int device = 0);

  // Ids are slot positions and are reused once freed.
  int AddListener(Listener callback);
  void RemoveListener(int id);
  size_t GetListenerCount() const { return m_listeners.size(); }

  SRecogniser* AddRecogniser();
  // Frees the record; one the input does not hold is ignored.
  void RemoveRecogniser(SRecogniser* record);
  size_t GetRecogniserCount() const { return m_recognisers.size(); }

  // Inputs recognised during this pass, by input id; both maps are emptied
  // at the end of every Update.
  bool HasFrameInput(int inputId) const { return m_framePressed.count(inputId) || m_frameHeld.count(inputId); }
  std::map<int, float> m_framePressed;
  std::map<int, float> m_frameHeld;

  // On a left click in this pass: the click position in scene units.
  bool GetPointerPosition(float& x, float& y) const;
  // The engine's mouse (or the one finger driving it) in scene units, as it
  // is now. The game's clicks and drags read this: the software pointer
  // follows touch contacts only, and lags behind them by its smoothing.
  static void GetMousePosition(float& x, float& y);

  // Key slot of device 0.
  SKey& Key(int index) { return m_keys[index & (kKeysPerDevice - 1)]; }
  SPointer& Pointer(int device = 0) { return m_pointers[device]; }

  int m_iDeviceCount = 1;
  SKey m_keys[kMaxDevices * kKeysPerDevice];
  SDeviceTime m_deviceTimes[kMaxDevices];
  int m_iReserved = 0;
  bool m_bReserved = true;
  std::vector<SPointer> m_pointers;
  std::vector<bool> m_pointerVisible;
  std::vector<bool> m_visibilityChanged;

private:
  struct SListener {
    Listener callback;
    int id;
  };

  void UpdatePointer(SPointer& pointer, float delta);
  static void PlaceSprite(const SPointer& pointer);
  static void ReadEnginePointer(float& x, float& y, float& nx, float& ny);

  std::list<std::unique_ptr<SRecogniser>> m_recognisers;
  std::list<SListener> m_listeners;
  std::vector<bool> m_listenerSlotFree;
};

} // namespace Ulmara
