#pragma once
#include <string>

namespace Ulmara {

// A state command for the application, built on the caller's stack and
// handled at once; there is no queue.
struct CApplicationEvent {
  enum : int { PushState = 0, AppendState = 1, ClearStates = 2, NextState = 3, Exit = 5 };

  explicit CApplicationEvent(int type, int stateIndex = -1, const char* text = "", int parameter = 0,
                             float duration = 0.0f)
    : type(type), stateIndex(stateIndex), text(text ? text : ""), parameter(parameter), duration(duration)
  {
  }

  int type;
  int stateIndex;
  std::string text;
  int parameter;
  float duration; // seconds; negative runs until a command moves on
};

template <class TEvent>
class CAppEventHandler {
public:
  virtual ~CAppEventHandler() = default;
  virtual void OnEvent(const TEvent& event) = 0;
};

} // namespace Ulmara
