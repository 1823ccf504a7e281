#pragma once
#include "RVS/Utils/ListenerList.h"

namespace RVS::Context {
class Error;
}

namespace RVS::Utils {

class ResponseData;

// The success and failure lists through which answers are delivered to a
// command or to the request sender.
class ResponseListener {
public:
  virtual ~ResponseListener() = default;

  ListenerList<ResponseData*> successListeners;
  ListenerList<ResponseData*, Context::Error*> failureListeners;
};

} // namespace RVS::Utils
