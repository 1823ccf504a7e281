#pragma once

// The wallet server's answers to the return-reward requests.
namespace Ovenfly {

// Clears the occasion bits of the welcome info word (all but bit 1, the
// daily bonus).
void ClearOccasionWelcomeBits();

// Base of the wallet's request delegates: success, failure and a third
// notification, in this order.
class IRequestDelegate {
public:
  virtual ~IRequestDelegate() = default;
  virtual void OnSuccess() {}
  virtual void OnFailure() {}
  virtual void OnNotify() {}
};

// "daily": hands the answer to the central object.
class SDailyRewardDelegate : public IRequestDelegate {
public:
  void OnSuccess() override;
};

// "twoWeeks": the same.
class STwoWeeksRewardDelegate : public IRequestDelegate {
public:
  void OnSuccess() override;
};

} // namespace Ovenfly
