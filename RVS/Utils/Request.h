#pragma once
#include "RVS/Utils/ListenerList.h"

#include <string>

namespace RVS::Utils {

// A request as the transport sees it: where it goes, what it carries, and
// who hears its answer (body, digest) or its failure (message, kind).
struct Request {
  std::string url;
  std::string body;
  ListenerList<std::string, std::string> responseListeners;
  ListenerList<std::string, int> failureListeners;
};

} // namespace RVS::Utils
