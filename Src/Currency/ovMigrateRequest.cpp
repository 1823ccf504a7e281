/*
 * Turns the local save into named numbers and JSON texts and uploads them as the start of a wallet
 * account. The first Step copies the game's state and starts a worker, which fills m_record from
 * that copy; later Steps poll it and clear m_bStepPending when it is done. Send then reads
 * m_record, so it must not run before that point. Success marks the account as set up and moves on
 * to a session, while failures lead to a new account, a session or a retry.
 */
#include "Src/Currency/ovMigrateRequest.h"

#include "Currency/Client.h"
#include "Currency/Json/Builder.h"
#include "Currency/NumberText.h"
#include "Currency/RefOrString.h"
#include "Currency/Status.h"
#include "Src/Currency/ovAccountRequest.h"
#include "Src/Currency/ovCurrencyAccount.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Game/ovAppInfo.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLogger.h"
#include "Src/Save/ovSaveData.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Ovenfly::Currency {
namespace {

constexpr int kMigrateRequestBlockWords = 1606;

// A JSON object built member by member.
class JsonObject {
public:
  JsonObject() { m_text.Write("{"); }
  void Number(std::string_view key, double value) { m_root.AddNumber(key, value); }
  // An object of number arrays under the key, members in the given order.
  void ArrayMap(std::string_view key, const std::vector<std::pair<std::string, std::vector<int32_t>>>& arrays)
  {
    json::Builder::Scope child(json::Builder::Scope::kObject);
    m_root.BeginChild(key, child);
    for (const auto& [name, values] : arrays)
      WriteArray(child, name, values);
    child.End();
  }
  void Array(std::string_view key, const std::vector<int32_t>& values) { WriteArray(m_root, key, values); }
  bool IsEmpty() const { return m_root.IsFirst(); }
  // Closes the object, so it is called once, after the last member.
  std::string Text()
  {
    m_root.End();
    return m_text.Text();
  }

private:
  // The scope writes the key, while brackets and commas go straight to the writer: the values 1
  // and 5 become [1,5], and an empty list becomes [].
  void WriteArray(json::Builder::Scope& scope, std::string_view key, const std::vector<int32_t>& values)
  {
    scope.Key(key);
    m_writer.Write("[");
    for (size_t i = 0; i < values.size(); ++i) {
      if (i > 0)
        m_writer.Write(",");
      char text[32];
      m_writer.Write(currency::NumberText(double(values[i]), text));
    }
    m_writer.Write("]");
  }

  // The order of these three members matters: the writer is built on the text and the root scope
  // on the writer.
  json::StringBuilder m_text;
  json::Builder m_writer{m_text};
  json::Builder::Scope m_root{m_writer, json::Builder::Scope::kObject};
};

// Code(3, 'H') gives "D:3:H"; the overload below adds an id, so Code(2, 'A', 7) gives "D:2:A:7".
std::string Code(int r, char letter)
{
  std::string key;
  FormatString(key, "%c:%d:%c", 'D', r, letter);
  return key;
}

std::string Code(int r, char letter, int32_t id)
{
  std::string key;
  FormatString(key, "%c:%d:%c:%d", 'D', r, letter, id);
  return key;
}

// The machine's slot of that restaurant and type, or null.
const SSpecialOfferSlot* FindOfferSlot(SSaveData& save, int location, int type)
{
  // Runs from the last slot down, so the highest index wins if two slots match.
  for (int s = kSpecialOfferSlots - 1; s >= 0; --s)
    if (save.Slot(s).location == location && save.Slot(s).type == type)
      return &save.Slot(s);
  return nullptr;
}

} // namespace

SMigrationSource::SMigrationSource() = default;
SMigrationSource::~SMigrationSource() = default;

std::unique_ptr<SMigrationSource> SMigrationSource::Take()
{
  auto source = std::make_unique<SMigrationSource>();
  source->save = std::make_unique<SSaveData>();
  const SSaveData* live = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  if (live) {
    std::memcpy(static_cast<void*>(source->save.get()), live, sizeof(SSaveData));
  } else {
    // Without a live record the copy gets the default values, so the worker still has a complete
    // record to read.
    CDataIniter defaults;
    defaults.SetData(source->save.get());
    defaults.Init();
  }
  if (g_pGameData)
    for (const SResultMessage& message : g_pGameData->GetResultMessages())
      source->pendingAmounts.emplace_back(message.coins, message.gems);
  // Going through uint32_t keeps a time with the top bit set positive when it is widened.
  source->gameTime = int64_t(uint32_t(GetGameTime()));
  // Restaurant numbers need not run from 1 to the count.
  for (int number : g_pGameData ? g_pGameData->GetLocationNumbers() : std::vector<int>()) {
    SMigrationSource::SRestaurant& restaurant = source->restaurants.emplace_back();
    restaurant.number = number;
    // A number without a catalog record keeps the defaults; an item id of -1 ends the walks below,
    // so the -1 defaults match no item.
    if (const SRestaurantCatalog* catalog = FindRestaurantCatalog(number)) {
      restaurant.cupcakeApparatus = catalog->cupcakeApparatus;
      restaurant.limitedIngredient = catalog->limitedIngredient;
      restaurant.offerMachineType = catalog->offerMachineType;
    }
  }
  return source;
}

SMigrationRecord BuildMigrationRecord(const SMigrationSource& source)
{
  SMigrationRecord record;
  auto& numbers = record.numbers;
  SSaveData& save = *source.save;
  const int32_t* words = save.Word(0);
  // Restaurant 1 starts at word 7 and restaurant 2 at word 1613; word offsets below count from the
  // start of such a block.
  auto block = [&save](int r) { return save.Word(7 + (r - 1) * kMigrateRequestBlockWords); };
  // Only numbers with a save block are read.
  std::vector<SMigrationSource::SRestaurant> restaurants;
  for (const SMigrationSource::SRestaurant& restaurant : source.restaurants)
    if (restaurant.number >= 1 && restaurant.number <= kLocationCount)
      restaurants.push_back(restaurant);

  int64_t coins = save.coins;
  int64_t gems = save.gems;
  // Amounts not yet paid out are added in 64 bits, and negative ones count as 0: 100 saved coins
  // with messages of 50 and -20 make 150.
  for (const auto& [messageCoins, messageGems] : source.pendingAmounts) {
    coins += std::max(messageCoins, 0);
    gems += std::max(messageGems, 0);
  }
  // Send casts to an unsigned type, where a negative total would turn into a huge one.
  numbers["coins"] = std::max<int64_t>(coins, 0);
  numbers["gems"] = std::max<int64_t>(gems, 0);
  numbers["level"] = std::max(save.xpLevel, 0);
  numbers["xp"] = std::max(save.xp, 0);

  for (const SMigrationSource::SRestaurant& catalog : restaurants) {
    const int r = catalog.number;
    const int32_t* w = block(r);
    // Entries are 15 words long, and an id of -1 ends the list before the limit of 20.
    for (int e = 0; e < 20 && w[259 + 15 * e] != -1; ++e) {
      const int32_t id = w[259 + 15 * e];
      const int32_t level = w[260 + 15 * e];
      // Level 3 is written when word 261 holds 2, but not when it holds 3.
      if (level > 0 && w[261 + 15 * e] < level)
        numbers[Code(r, 'A', id)] = level;
      // This does not depend on the level, so the item counts even at level 0.
      if (id == catalog.cupcakeApparatus)
        numbers[Code(r, 'P')] = 1;
    }
    const int status = save.GetSpecialMachineOfferStatus(r);
    if (status == SSaveData::OfferMinus1 || status == SSaveData::OfferMinus2)
      numbers[Code(r, 'U')] = 1;
    const SSpecialOfferSlot* slot = FindOfferSlot(save, r, catalog.offerMachineType);
    if (status == SSaveData::OfferRunning && slot && slot->secondCosts == 1)
      numbers[Code(r, 'U') + ":price"] = 1;
  }
  for (const SMigrationSource::SRestaurant& restaurant : restaurants) {
    const int r = restaurant.number;
    const int32_t* w = block(r);
    for (int e = 0; e < 30 && w[550 + 9 * e] != -1; ++e) {
      const auto* idByte = reinterpret_cast<const uint8_t*>(&w[550 + 9 * e]);
      // The low bit of the byte three before the id, which lies in the preceding word, adds one to
      // the count. A count of 4 with the bit set gives 5, and 0 gives 1, so such an entry is still
      // written.
      const int64_t amount = int64_t(w[551 + 9 * e]) + (idByte[-3] & 1);
      if (amount > 0)
        numbers[Code(r, 'E', w[550 + 9 * e])] = amount;
    }
  }
  for (const SMigrationSource::SRestaurant& restaurant : restaurants) {
    const int r = restaurant.number;
    const int32_t* w = block(r);
    for (int e = 0; e < 20 && w[819 + 6 * e] != -1; ++e) {
      const int32_t id = w[819 + 6 * e];
      const int32_t level = w[820 + 6 * e];
      // The limited ingredient is written whatever its level; others need a positive level that
      // differs from word 822.
      if ((level > 0 && level != w[822 + 6 * e]) || id == restaurant.limitedIngredient)
        numbers[Code(r, 'I', id)] = level;
    }
  }
  bool challenge = false;
  for (const SMigrationSource::SRestaurant& restaurant : restaurants) {
    const int r = restaurant.number;
    // Values outside the range land on 0 or 7, and neither of these is written.
    const int32_t state = std::clamp(block(r)[1594], 0, 7);
    if (state == 1 || (state >= 3 && state <= 6))
      numbers[Code(r, 'H')] = state;
    challenge = challenge || state == 5;
  }
  // One restaurant in state 5 is enough, and several still give a single text.
  if (challenge) {
    JsonObject consolation;
    consolation.Number("consolation", 1);
    record.texts["challenge"] = consolation.Text();
  }
  for (const SMigrationSource::SRestaurant& restaurant : restaurants) {
    const int r = restaurant.number;
    const int32_t* w = block(r);
    if (r != 9 && w[0] == 0)
      numbers[Code(r, 'L')] = 1;
    if (w[14] > 0)
      numbers[Code(r, 'C')] = w[14];
    // Counts the unbroken run of non-negative words: 2, 0, 1, -1 gives 3. A run of one is not
    // written.
    int played = 0;
    while (played < 40 && w[124 + played] >= 0)
      ++played;
    if (played > 1)
      numbers[Code(r, 'V')] = played;
  }

  JsonObject daily;
  if (words[65094] > 0)
    daily.Number("daysStraight", words[65094]);
  if (words[65092] > 0)
    daily.Number("lastDate", words[65092]);
  if (!daily.IsEmpty())
    record.texts["daily"] = daily.Text();

  JsonObject twoWeeks;
  // Takes the later of the copied game time and the stored date; unlike the other texts, this one
  // is written for every player.
  twoWeeks.Number("lastDate", double(std::max(source.gameTime, int64_t(words[65363]))));
  record.texts["twoWeeks"] = twoWeeks.Text();

  JsonObject casino;
  if (words[65367] > 0)
    casino.Number("lastDate", words[65367]);
  if (words[65095] > 0)
    casino.Number("spinCount", words[65095]);
  // The slot machine's two words of the information area.
  if (words[68189] != 0)
    casino.Number("coins", words[68189]);
  if (words[68190] != 0)
    casino.Number("gems", words[68190]);
  if (!casino.IsEmpty())
    record.texts["casino"] = casino.Text();

  JsonObject free;
  const uint8_t* bytes = save.Byte(0);
  if (bytes[261439])
    free.Number("followTwitter", 1);
  if (bytes[261437])
    free.Number("connectFb", 1);
  if (bytes[261438])
    free.Number("likeFb", 1);
  if (!free.IsEmpty())
    record.texts["free"] = free.Text();

  JsonObject generating;
  for (const SMigrationSource::SRestaurant& restaurant : restaurants)
    if (const int r = restaurant.number; block(r)[1340] > 0)
      generating.Number(std::to_string(r), block(r)[1340]);
  if (!generating.IsEmpty())
    record.texts["generatingCoins"] = generating.Text();

  // Restaurants in number order, as the walk meets them.
  std::vector<std::pair<std::string, std::vector<int32_t>>> bonuses;
  for (const SMigrationSource::SRestaurant& restaurant : restaurants) {
    const int r = restaurant.number;
    const int32_t* w = block(r);
    if (w[124] < 1)
      continue;
    // The reference is valid only until the next emplace_back, so the list is filled within this
    // pass.
    std::vector<int32_t>& given = bonuses.emplace_back(std::to_string(r), std::vector<int32_t>()).second;
    given.push_back(1);
    // Stops at the first word that is not positive: with words 128 and 133 positive and 138 zero,
    // the list is 1, 5, 10.
    for (int k = 0; k < 8 && w[128 + 5 * k] > 0; ++k)
      given.push_back(5 * (k + 1));
  }
  if (!bonuses.empty()) {
    JsonObject played;
    played.ArrayMap("givenBonuses", bonuses);
    record.texts["levelPlayed"] = played.Text();
  }

  std::vector<int32_t> completed;
  // Entries are three words apart, and the index itself is what gets reported.
  for (int k = 0; k < 100; ++k)
    if (words[64648 + 3 * k] != 0)
      completed.push_back(k);
  if (!completed.empty()) {
    JsonObject achievement;
    achievement.Array("completed", completed);
    record.texts["achievement"] = achievement.Text();
  }
  return record;
}

// Writes through a pointer into the request's m_record, which is therefore not to be read until
// the thread has finished.
bool MigrateRequest::WorkerThread::Run()
{
  *m_pRecord = BuildMigrationRecord(*m_pSource);
  return false;
}

MigrateRequest::MigrateRequest(ICurrencyManager* owner) : Request(owner, kRequestMigrate)
{
  m_iPriority = 60;
  m_bStepPending = true;
}

// The worker writes into m_record, so it is ended before the request's members are destroyed.
MigrateRequest::~MigrateRequest() { m_pWorker.reset(); }

void MigrateRequest::Step()
{
  if (!m_bWorkerStarted) {
    m_bWorkerStarted = true;
    // The copy is taken here, on the caller's thread, before the worker starts.
    m_pWorker = std::make_unique<WorkerThread>(SMigrationSource::Take(), &m_record);
    m_pWorker->Start();
    return;
  }
  if (m_pWorker->IsFinished())
    m_bStepPending = false;
}

void MigrateRequest::Send(const currency::RefOrString& /*token*/)
{
  ICurrencyAccount& manager = *ManagerOf(*this);
  std::string version;
  GetAppVersionString(version);
  const std::string region = RegionName(manager);
  std::map<std::string, uint64_t> currencies;
  for (const auto& [key, value] : m_record.numbers)
    currencies[key] = uint64_t(value);
  m_sRequestId = manager.GetClient().Migrate(currency::RefOrString(manager.GetPlayerToken()), version,
                                             GetStoreName(), region, currencies, m_record.texts);
  m_bSent = true;
  LogSent();
  Logging::Logger& logger = Logging::Logger::Instance();
  logger.Indent();
  logger.Write("Currencies");
  logger.Indent();
  logger.WriteCounters(currencies);
  logger.Unindent();
  logger.Write("Extras");
  logger.Indent();
  logger.WriteMap(m_record.texts);
  logger.Unindent();
  logger.Unindent();
}

void MigrateRequest::OnSuccess()
{
  LogSucceeded();
  ICurrencyAccount* manager = ManagerOf(*this);
  if (!manager)
    return;
  manager->SetSetupFlag(true);
  // Older requests are cleared before EnsureSession, so that nothing it queues is caught by the
  // cancel.
  manager->GetRequestQueue().ClearStoredRequests();
  manager->GetRequestQueue().CancelAll(2, this);
  manager->EnsureSession();
  manager->SetSaveInFlight(false);
  manager->SetSaveTimer(0.0f);
}

void MigrateRequest::OnFailure(int32_t status)
{
  LogFailure(*this, status);
  ICurrencyAccount* manager = ManagerOf(*this);
  if (!manager)
    return;
  switch (status) {
  case currency::kStatusExpired:
  // The token is of no more use, so the account is dropped and a new one is requested.
  case currency::kStatusMalformed:
    manager->ClearAccount();
    manager->EnsureCreate();
    return;
  case currency::kStatusNotAllowed:
    // Handled like an account already set up: no migration is repeated, and a session follows if
    // there is a player token.
    manager->SetSetupFlag(true);
    if (!manager->GetPlayerToken().empty())
      manager->EnsureSession();
    return;
  default: Retry();
  }
}

void MigrateRequest::Retry() { RequeueCopy<MigrateRequest>(*this); }

} // namespace Ovenfly::Currency
