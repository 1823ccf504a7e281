/*
 * Converts a blob between raw bytes and the base64 text that is stored and sent. Update packs the
 * bytes, keeps the text, writes it to storage and hands the blob to the session; Uncompress goes
 * the other way and tells the listeners.
 */
#include "RVS/Context/Blob.h"

#include "RVS/Context/SessionI.h"
#include "RVS/Context/Settings.h"
#include "RVS/Utils/Base64.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/Utils.h"

#include <zlib.h>

namespace RVS::Context {
namespace {

// Content larger than this, compressed or not, is refused.
constexpr uLongf kContentLimit = 1u << 20;

} // namespace

std::string BlobStorageKey(const std::string& name) { return "RVS::BLOB~" + name; }

Blob::Blob() : BaseData(nullptr, nlohmann::json(), 0) {}

bool Blob::Update(const uint8_t* data, int32_t length)
{
  // A negative length counts as zero, so it stores empty content.
  const std::string copy(reinterpret_cast<const char*>(data), size_t(length > 0 ? length : 0));
  if (m_compressed) {
    // An area of its own per call: blobs may be updated from two threads.
    std::vector<Bytef> packed(kContentLimit);
    // Goes in as the room available and comes back as the bytes written; a result that does not
    // fit makes compress fail. The return below then leaves the earlier stored text in place.
    uLongf packedLength = kContentLimit;
    const int result = compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(copy.data()), copy.size());
    if (result != Z_OK) {
      Utils::LogThrough(*this, Utils::kError, "Blob::Update Failed %s:%d.", m_name.c_str(), result);
      return false;
    }
    m_storedText = Utils::Base64Encode({reinterpret_cast<const char*>(packed.data()), packedLength});
  } else {
    m_storedText = Utils::Base64Encode(copy);
  }
  if (m_persistent && GetUtils())
    GetUtils()->SetValue(BlobStorageKey(m_name), m_storedText);
  // The session gets the blob only after its stored text is renewed, and only when the settings
  // list this very object.
  if (GetSettings() && GetSettings()->HasBlob(this) && GetSession())
    GetSession()->SetBlob(*this);
  return true;
}

bool Blob::Uncompress(const nlohmann::json& value, bool fromStorage)
{
  if (value.is_string()) {
    const std::string decoded = Utils::Base64Decode(value.get_ref<const std::string&>());
    if (m_compressed) {
      std::vector<Bytef> unpacked(kContentLimit);
      uLongf unpackedLength = kContentLimit;
      const int result = uncompress(unpacked.data(), &unpackedLength, reinterpret_cast<const Bytef*>(decoded.data()),
                                    decoded.size());
      // Returning here, before the content is touched, keeps the old bytes and skips the
      // listeners.
      if (result != Z_OK) {
        Utils::LogThrough(*this, Utils::kError, "Blob::Uncompress failed %s:%d.", m_name.c_str(), result);
        return false;
      }
      m_content.assign(unpacked.begin(), unpacked.begin() + ptrdiff_t(unpackedLength));
    } else {
      m_content.assign(decoded.begin(), decoded.end());
    }
  } else {
    Clear();
  }
  changedListeners.Notify(this, fromStorage);
  return true;
}

void Blob::Clear()
{
  m_content.clear();
  // clear() alone keeps the capacity, which can be up to 1 MiB after an Uncompress.
  m_content.shrink_to_fit();
}

} // namespace RVS::Context
