/*
 * Turns a bought starter pack into coins, gems and cupcakes through the wallet server. A finished
 * purchase raises a stored count and sends "get"; the answer arrives in OnSuccess, which lowers
 * the count, checks the values, grants them and sends "consume". While the count is above 0, a
 * login asks again.
 */
#include "Src/Managers/RVSWrapper/ovStarterPackDelegate.h"

#include "Platform/System/Log.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Game/ovStarterPack.h"
#include "Src/Save/ovSaveData.h"

#include <algorithm>

namespace Ovenfly::RVSWrapper::StarterPack {
namespace {

constexpr const char* kCommand = "starter_pack";
// Must equal StarterPackProduct, the kind under which the offers register these packs with the
// store.
constexpr int kStarterPackKind = 3;
constexpr int kGetAttempts = 3;
constexpr int kResultMessageKind = 28;
constexpr const char* kUnansweredKey = "starterPackUnanswered";
// Restaurant 9 has no cupcake stock.
constexpr int kNoCupcakesLocation = 9;
constexpr int kLastLocation = 39;

CCurrencyManager* Wallet() { return g_pGameData ? g_pGameData->GetCurrencyManager() : nullptr; }

void SetUnansweredCount(int count)
{
  // A count of 0 is stored as no key at all, which reads back as 0.
  if (count > 0)
    SetStoredValue(kUnansweredKey, std::to_string(count));
  else
    RemoveStoredValue(kUnansweredKey);
}

} // namespace

Delegate::~Delegate()
{
  // A "get" still queued must not call a delegate that is gone.
  if (CCurrencyManager* wallet = Wallet())
    wallet->ForgetRequestDelegate(this);
}

int Delegate::GetUnansweredCount() { return std::max(ParseInt(GetStoredValue(kUnansweredKey), 0), 0); }

void Delegate::OnPurchaseFinished(int /*coins*/, int /*gems*/, int kind, int result)
{
  OnPurchaseCompleted(kind, result != 0);
}

void Delegate::OnPurchaseCompleted(int kind, bool failed)
{
  if (kind != kStarterPackKind || failed)
    return;
  // Counted before asking: a paid pack is not lost when every attempt fails.
  SetUnansweredCount(GetUnansweredCount() + 1);
  AskForPack();
}

void Delegate::OnLoginSucceeded()
{
  if (GetUnansweredCount() > 0)
    AskForPack();
}

void Delegate::AskForPack()
{
  CCurrencyManager* wallet = Wallet();
  // One "get" at a time: with two packs owed, the second waits for a later purchase or login.
  if (!wallet || wallet->HasRequestFor(this))
    return;
  wallet->SendStarterPack("get", "", kGetAttempts, false, this);
}

SAnswer Delegate::ReadAnswer(const CCurrencyManager& wallet)
{
  SAnswer answer;
  // A value that is not a number becomes -1, which RefusalOf turns away.
  auto number = [&wallet](const char* key) { return ParseIntOrMinusOne(wallet.GetExtra(kCommand, key).c_str()); };
  answer.coins = number("coins");
  answer.gems = number("gems");
  answer.cupcakes = number("cupcakes");
  answer.location = number("location");
  answer.unlockCupcakes = ParseBool(wallet.GetExtra(kCommand, "unlockCupcakes").c_str());
  answer.offerId = wallet.GetExtra(kCommand, "offerId");
  return answer;
}

const char* Delegate::RefusalOf(const SAnswer& answer)
{
  if (answer.offerId.empty())
    return "no offer id";
  if (answer.coins <= 0 || answer.gems <= 0 || answer.cupcakes <= 0)
    return "an amount is not above 0";
  // Restaurants 1 to 39 pass, except 9; 0 and 40 are refused.
  if (answer.location < 1 || answer.location > kLastLocation || answer.location == kNoCupcakesLocation)
    return "no such restaurant";
  const SLocationSave* block = g_pGameData ? g_pGameData->GetLocationSave(answer.location) : nullptr;
  if (!block)
    return "the restaurant has no save block";
  // The cupcakes go to a restaurant the player has; the first one always
  // counts as open.
  if (answer.location != 1 && block->access != 0)
    return "the restaurant is locked";
  return nullptr;
}

void Delegate::OnSuccess(Currency::Request* request)
{
  auto* wallet = request ? dynamic_cast<CCurrencyManager*>(request->m_pOwner) : nullptr;
  if (!wallet)
    return;
  const SAnswer answer = ReadAnswer(*wallet);
  // Cleared once read, so that a later answer lacking a value cannot pick up this one's.
  wallet->ClearExtra(kCommand);
  // Lowered before the check: a refused answer is still an answer, and its pack is not asked for
  // again.
  SetUnansweredCount(GetUnansweredCount() - 1);
  if (const char* refusal = RefusalOf(answer)) {
    Platform::System::LogTagged("StarterPack", "error: answer refused (%s), offer \"%s\", restaurant %d", refusal,
                                answer.offerId.c_str(), answer.location);
    return;
  }
  GrantStarterPack(answer.coins, answer.gems, answer.cupcakes, answer.location, answer.unlockCupcakes);
  if (g_pGameData)
    g_pGameData->QueueResultMessage(kResultMessageKind, answer.coins, answer.gems, answer.cupcakes, true, false);
  // No delegate is given, so the reply to "consume" does not come back to OnSuccess and lower the
  // count a second time.
  wallet->SendStarterPack("consume", answer.offerId, -1, true, nullptr);
}

} // namespace Ovenfly::RVSWrapper::StarterPack
