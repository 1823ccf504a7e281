#pragma once
#include "RVS/Object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <vector>

namespace RVS::Utils {

class RequestSender;

// Keeps the request in flight in storage ("RVS::STATE"), so that one lost
// to a crash or a kill is sent again at the next start.
class StateSaver : public Object {
public:
  // The sender owns the saver.
  explicit StateSaver(RequestSender& sender);

  void Save();
  // The sender's next update saves; not while restoring.
  void RequestSave();
  bool IsSaveRequested();
  void Clear() override;
  // Sends the saved request again and calls back when it has ended, or at
  // once when nothing usable is saved.
  void Restore(std::function<void()> done);
  // The sender's call when the restored request has ended.
  void RestoreDone();

private:
  RequestSender& m_sender;
  std::vector<const Commands::BaseCommand*> m_excluded;
  std::function<void()> m_restoreDone;
  bool m_saveRequested = false;
  std::mutex m_lock;
};

} // namespace RVS::Utils
