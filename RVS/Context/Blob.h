#pragma once
#include "RVS/Context/BaseData.h"
#include "RVS/Utils/ListenerList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVS::Context {

// Named content kept on the device as base64 of its zlib data, uploaded with
// the requests and received back in answers. Update changes what is stored
// and sent; only Uncompress changes the content.
class Blob : public BaseData {
public:
  using Listeners = Utils::ListenerList<Blob*, bool>;

  Blob();

  // Stores the content for keeping and sending; false, with an error on the
  // console, when it does not compress into 1 MiB.
  bool Update(const uint8_t* data, int32_t length);
  // A JSON string is the stored text of new content; any other value empties
  // the blob. False when the text holds no zlib data of at most 1 MiB, which
  // leaves the content and tells nobody. fromStorage goes to the listeners.
  bool Uncompress(const nlohmann::json& value, bool fromStorage);
  void Clear() override;

  const std::string& GetName() const { return m_name; }
  const std::string& GetStoredText() const { return m_storedText; }
  const std::vector<uint8_t>& GetContent() const { return m_content; }
  int32_t GetContentSize() const { return int32_t(m_content.size()); }
  bool IsCompressed() const { return m_compressed; }
  bool IsPersistent() const { return m_persistent; }

  // Told after every Uncompress: (blob, from storage).
  Listeners changedListeners;
  // Told when an answer to a request that carried the blob leaves it out of
  // its blob names, and when it names it.
  Listeners uploadListenersFirst;
  Listeners uploadListenersSecond;

private:
  std::string m_name = "Offers";
  std::string m_storedText;
  std::vector<uint8_t> m_content;
  bool m_compressed = true;
  bool m_persistent = true;
};

// The storage key of a blob's stored text.
std::string BlobStorageKey(const std::string& name);

} // namespace RVS::Context
