#include "Currency/Binary/Reader.h"
#include "Currency/ResponseReviver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Wallet answers as a connection delivers them: read into the client's
// response reviver whole, then again in chunks of a size the input picks,
// since the reader must resume anywhere.
namespace {

class WalletFuzzDelegate : public currency::ResponseReviver::Delegate {
public:
  void OnResponse(currency::Response& record) override { m_seen += record.requestId.size() + record.saves.size(); }
  void AddDigestBytes(const char*, size_t length) override { m_seen += length; }

private:
  size_t m_seen = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  WalletFuzzDelegate delegate;
  currency::ResponseReviver reviver(delegate);
  binary::Reader reader(reviver);
  const char* bytes = reinterpret_cast<const char*>(data);
  reader.Append(bytes, size);
  reader.Parse();

  reader.Reset();
  reviver.Clear();
  const size_t chunk = size ? 1 + data[0] % 16 : 1;
  for (size_t at = 0; at < size && reader.Error() == 0; at += chunk) {
    reader.Compact();
    reader.Append(bytes + at, std::min(chunk, size - at));
    reader.Parse();
  }
  return 0;
}
