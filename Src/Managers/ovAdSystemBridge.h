#pragma once
#include "Platform/Companion/AdSystemCallbacks.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// The program's side of the companion's ad system: the listeners the server
// manager implements and the callback objects the companion calls. A
// callback object may outlive its listener while the companion holds it;
// the listener detaches it on destruction, after which it does nothing.
namespace adsystem {

// UTF-8 copy of a platform text; null reads as empty.
std::string WideToUtf8(const char16_t* text);

class ICommunicator;
class IOffers;
class IPoints;

// The companion's stand-ins call on the game thread; the lock only keeps a
// detach from racing a call made elsewhere.
template <class Listener>
class NativeTarget {
public:
  explicit NativeTarget(Listener* listener) : m_listener(listener) {}
  void SetListener(Listener* listener)
  {
    std::lock_guard hold(m_lock);
    m_listener = listener;
  }

protected:
  template <class Call>
  void Forward(Call call)
  {
    std::lock_guard hold(m_lock);
    if (m_listener)
      call(*m_listener);
  }
  std::recursive_mutex m_lock;
  Listener* m_listener;
};

class CommunicatorNative final : public impl::ICommunicator, public NativeTarget<ICommunicator> {
public:
  static constexpr const char* kClassName = "adsystem.CommunicatorNative";
  using NativeTarget::NativeTarget;
  void Notify1() override;
  void Notify2() override;
  void Notify3() override;
};

class OffersNative final : public impl::IOffers, public NativeTarget<IOffers> {
public:
  static constexpr const char* kClassName = "adsystem.OffersNative";
  using NativeTarget::NativeTarget;
  void OfferReceived(int id, int reserved, int minutes, const char16_t* json) override;
  void OfferValues(int first, int second) override;
  void OffersReset() override;
};

class PointsNative final : public impl::IPoints, public NativeTarget<IPoints> {
public:
  static constexpr const char* kClassName = "adsystem.PointsNative";
  using NativeTarget::NativeTarget;
  // False once detached.
  bool PointsReceived(const char16_t* name, int amount, int currency) override;
};

// Owns one callback object aimed at the listener; destruction detaches it.
template <class Native, class Listener>
class NativeHolder {
public:
  explicit NativeHolder(Listener* listener) : m_native(std::make_shared<Native>(listener)) {}
  ~NativeHolder() { m_native->SetListener(nullptr); }
  NativeHolder(const NativeHolder&) = delete;
  NativeHolder& operator=(const NativeHolder&) = delete;
  std::shared_ptr<Native> Get() const { return m_native; }

private:
  std::shared_ptr<Native> m_native;
};

class ICommunicator {
public:
  ICommunicator() : m_native(this) {}
  virtual ~ICommunicator() = default;
  ICommunicator(const ICommunicator&) = delete;
  ICommunicator& operator=(const ICommunicator&) = delete;
  // Ready, failed, notice.
  virtual void Notify1() = 0;
  virtual void Notify2() = 0;
  virtual void Notify3() = 0;
  std::shared_ptr<impl::ICommunicator> GetCommunicatorNative() const { return m_native.Get(); }

private:
  NativeHolder<CommunicatorNative, ICommunicator> m_native;
};

class IOffers {
public:
  IOffers() : m_native(this) {}
  virtual ~IOffers() = default;
  IOffers(const IOffers&) = delete;
  IOffers& operator=(const IOffers&) = delete;
  // The text lives only during the call.
  virtual void OfferReceived(int id, int reserved, int minutes, const char* json) = 0;
  virtual void OfferValues(int first, int second) = 0;
  virtual void OffersReset() = 0;
  std::shared_ptr<impl::IOffers> GetOffersNative() const { return m_native.Get(); }

private:
  NativeHolder<OffersNative, IOffers> m_native;
};

class IPoints {
public:
  IPoints() : m_native(this) {}
  virtual ~IPoints() = default;
  IPoints(const IPoints&) = delete;
  IPoints& operator=(const IPoints&) = delete;
  // True when the points were taken.
  virtual bool PointsReceived(const char* name, int amount, int currency) = 0;
  std::shared_ptr<impl::IPoints> GetPointsNative() const { return m_native.Get(); }

private:
  NativeHolder<PointsNative, IPoints> m_native;
};

// The companion never reaches these three: they have no callback object.
// The content-download reports, in slot order; slot 6 is the companion's
// unused one.
class IDLC {
public:
  virtual ~IDLC() = default;
  // The content list was rebuilt (either slot).
  virtual void Report1() = 0;
  virtual void Report2() = 0;
  virtual void Report3(int32_t id, int32_t, int32_t) = 0; // download started
  virtual void Report4(int32_t id, int64_t amount, int32_t, int32_t) = 0; // progress
  virtual void Report5(int32_t id, int32_t) = 0; // a file finished
  virtual void Report6(int32_t) {}
  virtual void Report7(int32_t id, int32_t value) = 0; // failed
  virtual void Report8(int32_t id) = 0; // download finished
  virtual void Report9(int32_t key, int32_t state) = 0; // a file's state
};

// The server manager hears none of the friends' reports.
class IFriends {
public:
  virtual ~IFriends() = default;
  virtual void Friends1(int32_t) {}
  virtual void Friends2(int32_t, int32_t) {}
  virtual void Friends3(int32_t) {}
  virtual void Friends4(int32_t, int32_t) {}
  virtual void Friends5(int32_t) {}
  virtual void Friends6(int32_t, int32_t) {}
};

// Slots 1 to 5 are reports the server manager does not hear.
class ITesselbrookInterstitial {
public:
  virtual ~ITesselbrookInterstitial() = default;
  virtual void Interstitial1() {}
  virtual void Interstitial2(int32_t) {}
  virtual void Interstitial3(int32_t, int32_t) {}
  virtual void Interstitial4() {}
  virtual void Interstitial5(int32_t) {}
  // Available, cleared, status, custom reloaded, custom removed.
  virtual void Interstitial6() = 0;
  virtual void Interstitial7(int32_t value) = 0;
  virtual void Interstitial8(int32_t value, int32_t status) = 0;
  virtual void Interstitial9() = 0;
  virtual void Interstitial10(int32_t value) = 0;
};

} // namespace adsystem
