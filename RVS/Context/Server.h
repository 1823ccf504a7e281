#pragma once
#include <cstdint>
#include <string>

namespace RVS::Context {

class Server {
public:
  virtual ~Server() = default;

  // "https://host:port/path"; the port when not 0, the path when not empty.
  std::string GetUrl() const;

  std::string host;
  std::string path;
  int32_t port = 0;
  bool secure = true;
  int32_t kind = 0;
};

} // namespace RVS::Context
