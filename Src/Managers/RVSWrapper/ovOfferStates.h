#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace RVS {
class Manager;
namespace Context {
class Blob;
}
} // namespace RVS

namespace Ovenfly::RVSWrapper {

struct SOffer;

// The offer-state document bound to the backend blob "Offers": loaded
// whenever the blob gets new content, stored and sent on every save. The
// blob stays with the backend client; the binding listens to it only while
// it lives.
class COfferStatesBlob {
public:
  static constexpr char kBlobName[] = "Offers";

  // The manager outlives the binding.
  explicit COfferStatesBlob(RVS::Manager* manager);

  nlohmann::json GetData() const { return m_document; }
  const nlohmann::json& Document() const { return m_document; }
  // Makes the document current and saves it.
  void SetData(nlohmann::json document);
  // Stores the document in the blob and sends a refresh at once.
  void Save();
  // A null document, saved.
  void Clear();
  // Reads the blob's content; content that is not a JSON object reads as an
  // empty object, with a warning.
  void Load();
  void OnBlobChanged(RVS::Context::Blob* blob, bool fromStorage);

private:
  RVS::Context::Blob* FindBlob() const;
  void Listen(RVS::Context::Blob& blob);

  nlohmann::json m_document;
  RVS::Manager* m_manager;
  // Keeps the blob's listener; released with the binding.
  std::shared_ptr<std::function<void(RVS::Context::Blob*, bool)>> m_listener;
};

// What the game remembers of each backend offer, keyed by its "ID", and
// whether the player ever bought anything. Offers without an "ID" read the
// defaults and write nothing.
class COfferStates {
public:
  // purchaseMade: the save record's purchase word is 1; it sets the
  // purchase flag of a document that has none.
  COfferStates(RVS::Manager* manager, bool purchaseMade);

  void Reset();

  void SetTrigger(const SOffer& offer);
  bool GetTrigger(const SOffer& offer) const;
  bool GetEventHappened(const std::string& id) const;
  uint64_t GetOfferEndTimestamp(const SOffer& offer) const;
  uint64_t GetOfferEndTimestampById(const std::string& id) const;
  // All bits set when none is stored.
  uint64_t GetOfferStartTimestamp(const SOffer& offer) const;
  void SetOfferStartTimestamp(const SOffer& offer, uint64_t timestamp);
  bool GetPriorityBoostUsed(const SOffer& offer) const;
  void SetPriorityBoostUsed(const SOffer& offer);
  bool GetShown(const SOffer& offer) const;
  void SetShown(const SOffer& offer, bool shown);
  bool GetLogedInDuringWaitInterval(const SOffer& offer) const;
  void SetLogedInDuringWaitInterval(const SOffer& offer);
  bool GetMissedInitialInterval(const SOffer& offer) const;
  void SetMissedInitialInterval(const SOffer& offer);
  // -1 when none is stored.
  int32_t GetDayOfYearWasShown(const SOffer& offer) const;
  void SetDayOfYearWasShown(const SOffer& offer, int32_t day);
  bool GetInAppPurchased() const;
  void SetInAppPurchased(bool purchased);

  COfferStatesBlob& GetHolder() { return *holder; }

private:
  // The key's value in the member, or null.
  const nlohmann::json* Find(const std::string& member, const char* key) const;
  bool GetFlag(const std::string& member, const char* key) const;
  void Write(const std::string& member, const char* key, nlohmann::json value);

  std::unique_ptr<COfferStatesBlob> holder;
  RVS::Manager* m_manager;
};

// A day index 0..364 of 365-day cycles from 1970 by the server clock
// (milliseconds); not the calendar day.
int32_t GetDayNumber(uint64_t serverMs);
// By the process wrapper's server clock.
int32_t GetDayNumber();

} // namespace Ovenfly::RVSWrapper
