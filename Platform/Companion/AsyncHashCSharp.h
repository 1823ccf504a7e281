#pragma once
#include <functional>
#include <string>

// The backend companion's file hash: SHA-256 of a file in lower-case hex,
// worked out on a worker (UtilsCSharp::RunHash); the finish handler runs on
// the game thread (RunHandlers), with an empty text when the file cannot be
// read.
namespace Platform::Companion {

class AsyncHashCSharp {
public:
  using Finish = std::function<void(const std::string& digest)>;

  void SetFinishHandler(Finish handler) { m_onFinish = std::move(handler); }
  void SetPath(std::string path) { m_path = std::move(path); }

  void Run() const;

private:
  Finish m_onFinish;
  std::string m_path;
};

} // namespace Platform::Companion
