/*
 * Splits the two save records into named regions and compares checksums to pick out the ones that
 * changed, which it compresses into chunks. In the other direction, server chunks are inflated
 * into scratch memory, judged by save id and player token, and copied over the live records only
 * when the server's copy wins. A stored backup token marks a conflict still being resolved: the
 * login and session callbacks then ask for a save, switch the player token and drop the session.
 * While that token is set, dialog events also hide and restore the loading screen.
 */
#include "Src/Currency/ovCloudHelper.h"

#include "Currency/Status.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/System/Log.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Currency/ovRequest.h"
#include "Src/Currency/ovScreenEvents.h"
#include "Src/Dialogs/Kit/ovOvenflyLoading.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace Ovenfly::Currency {
namespace {

// The "misc" region reads 4 bytes past the game record.
constexpr size_t kGameScratchSize = kSaveDataSize + 4;
// Sizes of the live records, indexed by record: 0 is the game, 1 the tutorials. Reads of live
// memory are cut to these.
constexpr size_t kRecordSizes[2] = {kSaveDataSize, kTutorialsSaveDataSize};
constexpr size_t kChunkCapacity[2] = {kGameScratchSize, kTutorialsSaveDataSize};
// The save id: word 68180 of the game record, the last word of the
// information area's wallet group.
constexpr int kSaveIdWord = 68180;
// The same word counted within the wallet group. The index serves Get and Set on the live record,
// while kSaveIdWord finds the id in a decoded copy.
constexpr size_t kSaveIdIndex = 9;
// This is also where the "char_arrays" region starts, so storing a different device id makes that
// region count as changed.
constexpr int kDeviceIdOffset = 270312;
constexpr size_t kDeviceIdSize = 100;
constexpr int32_t kLocationSize = 1606 * 4;

// Null without game data, so callers check the result before they add an offset.
uint8_t* BoundRecord(int record)
{
  if (!g_pGameData)
    return nullptr;
  return record == 0 ? reinterpret_cast<uint8_t*>(g_pGameData->GetSaveData())
                     : reinterpret_cast<uint8_t*>(g_pGameData->GetTutorialsSaveData());
}

// The bytes of a range that a live record holds.
size_t LiveLength(int record, const SSaveRegion::SRange& range)
{
  const size_t size = kRecordSizes[record];
  // The start is tested first because the unsigned subtraction would wrap for a range beyond the
  // record. The last "misc" range asks for 264 bytes, 4 of them past the record, so 260 count.
  return size_t(range.offset) >= size ? 0 : std::min(size_t(range.length), size - size_t(range.offset));
}

// Runs one CRC through all the ranges in order, so a single value stands for the region. The bytes
// must point to the start of the whole record, since range offsets count from there.
uint32_t RegionChecksum(int record, const uint8_t* bytes, const SSaveRegion& region)
{
  uLong crc = crc32(0L, Z_NULL, 0);
  for (const SSaveRegion::SRange& range : region.ranges)
    if (const size_t length = LiveLength(record, range))
      crc = crc32(crc, bytes + range.offset, uInt(length));
  return uint32_t(crc);
}

// Null until the game data, its save record and the info saver all exist. Callers then read the
// save id as 0 or leave it alone.
SInfoValuePair* WalletGroup()
{
  if (!g_pGameData || !g_pGameData->GetSaveData() || !g_pGameData->GetInfoSaver())
    return nullptr;
  return &g_pGameData->GetInfoSaver()->FlagWordGroup();
}

} // namespace

int32_t GetLocalSaveId()
{
  const SInfoValuePair* wallet = WalletGroup();
  return wallet ? wallet->Get(kSaveIdIndex) : 0;
}

void AdvanceSaveId()
{
  // The remainder is taken before the addition, so the sum cannot overflow: 2147483647 becomes 0
  // and then 1, while 41 becomes 42.
  if (SInfoValuePair* wallet = WalletGroup())
    wallet->Set(kSaveIdIndex, wallet->Get(kSaveIdIndex) % 2147483647 + 1);
}

// Compresses in a single call, so the whole stream must fit the capacity; output that does not fit
// counts as an error and no partial length is returned.
int CompressRange(uint8_t* destination, size_t capacity, const uint8_t* source, size_t length)
{
  z_stream stream{};
  if (deflateInit2(&stream, 7, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return -1;
  stream.next_in = const_cast<Bytef*>(source);
  stream.avail_in = uInt(length);
  stream.next_out = destination;
  stream.avail_out = uInt(capacity);
  const int result = deflate(&stream, Z_FINISH);
  const size_t written = stream.total_out;
  deflateEnd(&stream);
  return result == Z_STREAM_END ? int(written) : -1;
}

// Inflates one stream and reports through consumed how much input it used, which is where the next
// range's stream begins. Input that ends early or output beyond the capacity leaves the stream
// unfinished and gives -1.
int InflateRange(uint8_t* destination, size_t capacity, const uint8_t* source, size_t length, size_t& consumed)
{
  consumed = 0;
  z_stream stream{};
  if (inflateInit2(&stream, 15) != Z_OK)
    return -1;
  stream.next_in = const_cast<Bytef*>(source);
  stream.avail_in = uInt(length);
  stream.next_out = destination;
  stream.avail_out = uInt(capacity);
  const int result = inflate(&stream, Z_FINISH);
  consumed = stream.total_in;
  const size_t written = stream.total_out;
  inflateEnd(&stream);
  return result == Z_STREAM_END ? int(written) : -1;
}

// The manager must exist and outlive this object, because it is used here and in the destructor
// without a check.
CloudHelper::CloudHelper(CCurrencyManager* manager) : m_pManager(manager)
{
  m_sBackupToken = GetStoredValue(kBackupTokenSetting);
  if (!m_sBackupToken.empty())
    Request::LogDetail("Resolving cloud conflict: found a cached backup key, try to resume migration..");

  auto add = [this](int map, const std::string& name, std::vector<SSaveRegion::SRange> ranges) {
    SSaveRegion& region = m_regions[map][name];
    region.ranges = std::move(ranges);
    for (const SSaveRegion::SRange& range : region.ranges)
      region.total += range.length;
    // DecodeChunks sizes its output buffer by this, so any single range of a region fits.
    m_iLargestRegion = std::max(m_iLargestRegion, region.total);
  };
  // The regions lie end to end: "float_arrays" ends at 270312, where "char_arrays" begins, and
  // "int_arrays" ends at 275312, where the last "misc" range begins. Moving one range means moving
  // its neighbours.
  add(0, "misc", {{0, 28, 28}, {256988, 9324, 9324}, {275312, 257, 264}});
  add(0, "float_arrays", {{266312, 4000, 4000}});
  add(0, "char_arrays", {{270312, 1000, 1000}});
  add(0, "int_arrays", {{271312, 4000, 4000}});
  // Locations count from 1 and take 6424 bytes each, after the 28 bytes of "misc". Location 1
  // starts at 28, location 2 at 6452, and location 40 ends at 256988, where "misc" goes on.
  for (int r : g_pGameData ? g_pGameData->GetLocationNumbers() : std::vector<int>())
    add(0, LocationKey(r), {{28 + (r - 1) * kLocationSize, kLocationSize, kLocationSize}});
  add(1, "tutorials", {{0, 15993, 16000}});
  // The records as they are now become the baseline, so only later edits count as changes. The
  // regions must be added before this.
  RecomputeChecksums(0);
  RecomputeChecksums(1);
  m_pDispatcher = g_pGameData ? g_pGameData->GetDispatcher() : nullptr;
  if (m_pDispatcher)
    for (EUserEventType id : {EUserEventType::DialogLoaded, EUserEventType::DialogClosed, EUserEventType::AppStateLoaded})
      m_pDispatcher->AddHandler(this, int(id));
  m_pManager->AddDelegate(&m_delegate);
}

// Unregisters from the dispatcher kept since construction, so this does not depend on the game
// data still being there.
CloudHelper::~CloudHelper()
{
  m_pManager->RemoveDelegate(&m_delegate);
  if (m_pDispatcher)
    m_pDispatcher->RemoveHandler(this);
  m_regions[0].clear();
  m_regions[1].clear();
  m_sBackupToken.clear();
}

// Makes the live bytes the new baseline, after which a region counts as unchanged until it is
// edited. With no record bound the old sums stay.
void CloudHelper::RecomputeChecksums(int record)
{
  const uint8_t* bytes = BoundRecord(record);
  if (!bytes)
    return;
  for (auto& [name, region] : m_regions[record])
    region.checksum = RegionChecksum(record, bytes, region);
}

// Used when the server's copy is missing or does not decode, so that the next BuildChangedChunks
// offers the regions again even if nothing was edited.
void CloudHelper::ZeroChecksums()
{
  for (auto& map : m_regions)
    for (auto& [name, region] : map)
      region.checksum = 0;
}

std::vector<std::string> CloudHelper::ListRegionNames() const
{
  std::vector<std::string> names;
  for (const auto& map : m_regions)
    for (const auto& [name, region] : map)
      names.push_back(name);
  return names;
}

// Leaves the checksums alone, so a region is offered again on each call until RecomputeChecksums
// accepts it as stored.
ChunkMap CloudHelper::BuildChangedChunks()
{
  const std::string playerToken = m_pManager->GetPlayerToken();
  // While a conflict is resolved, saves go out under the other player's token.
  const bool swapped = !m_sBackupToken.empty() && m_sBackupToken != playerToken;
  if (swapped) {
    m_pManager->SetPlayerToken(m_sBackupToken);
    m_pManager->StoreToken();
    Request::LogDetail("Resolving cloud conflict: modified player token in cloud save..");
  }
  ChunkMap chunks;
  std::vector<uint8_t> buffer;
  for (int record = 0; record < 2; ++record) {
    const uint8_t* bytes = BoundRecord(record);
    if (!bytes)
      continue;
    buffer.resize(kChunkCapacity[record]);
    for (const auto& [name, region] : m_regions[record]) {
      if (RegionChecksum(record, bytes, region) == region.checksum)
        continue;
      size_t total = 0;
      for (const SSaveRegion::SRange& range : region.ranges) {
        // Streams are written back to back with no lengths between them; DecodeChunks finds the
        // next one by the input the previous one consumed.
        const int written =
            CompressRange(buffer.data() + total, buffer.size() - total, bytes + range.offset, LiveLength(record, range));
        if (written < 0)
          break;
        total += size_t(written);
      }
      if (total > 0)
        chunks[name].assign(reinterpret_cast<const char*>(buffer.data()), total);
    }
  }
  if (swapped) {
    m_pManager->SetPlayerToken(playerToken);
    m_pManager->StoreToken();
  }
  return chunks;
}

bool CloudHelper::DecodeChunks(int record, const ChunkMap& chunks)
{
  if (!m_scratch[record])
    m_scratch[record] = std::make_unique<uint8_t[]>(record == 0 ? kGameScratchSize : kTutorialsSaveDataSize);
  uint8_t* scratch = m_scratch[record].get();
  // The scratch is reused between calls. Clearing it and writing the defaults keeps bytes of an
  // earlier decode out of regions the server did not send.
  std::memset(scratch, 0, record == 0 ? kGameScratchSize : kTutorialsSaveDataSize);
  if (record == 0) {
    CDataIniter defaults;
    defaults.SetData(scratch);
    defaults.Init();
  } else {
    CTutorialsDataIniter defaults;
    defaults.SetData(scratch);
    defaults.Init();
  }

  std::vector<uint8_t> output(size_t(std::max(m_iLargestRegion, 1)));
  bool decoded = false;
  for (const auto& [name, bytes] : chunks) {
    // Names that belong to the other record are skipped, which lets the caller pass the same map
    // for both.
    auto region = m_regions[record].find(name);
    if (bytes.empty() || region == m_regions[record].end())
      continue;
    const auto* input = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t position = 0;
    for (const SSaveRegion::SRange& range : region->second.ranges) {
      size_t consumed = 0;
      const int length = InflateRange(output.data(), output.size(), input + position, bytes.size() - position, consumed);
      // Checked before the copy, so a stream cannot write past its range. The last "misc" range
      // accepts 257 to 264 bytes; 256 fails the whole decode. A shorter stream leaves the defaults
      // in the range's tail.
      if (consumed == 0 || length <= 0 || length < range.minimum || length > range.length) {
        Platform::System::LogTagged("Wallet", "cloud save chunk %s does not decode", name.c_str());
        return false;
      }
      std::memcpy(scratch + range.offset, output.data(), size_t(length));
      position += consumed;
      decoded = true;
    }
  }
  return decoded;
}

bool CloudHelper::ApplyCloudSave(const ChunkMap& chunks, bool force)
{
  if (chunks.empty()) {
    ZeroChecksums();
    return false;
  }
  // Both records decode before either is replaced, so a bad tutorial chunk
  // cannot leave a mixed save behind.
  if (!DecodeChunks(0, chunks)) {
    ZeroChecksums();
    return false;
  }
  RecomputeChecksums(0);

  // The server's save id and token are read from the scratch, so the decision below is made before
  // the live records are touched.
  auto& server = *reinterpret_cast<SSaveData*>(m_scratch[0].get());
  const int32_t serverId = *server.Word(kSaveIdWord);
  const int32_t localId = GetLocalSaveId();
  std::string line;
  FormatString(line, "Server save id %d; local save id %d", serverId, localId);
  Request::LogDetail(line);
  const std::string token = CCurrencyManager::ReadTokenOf(server);
  if (token.empty())
    return false;
  const bool same = token == m_pManager->GetPlayerToken();
  // Passive mode keeps the local records. It only takes over a higher save id of the same player,
  // so the local id does not fall behind.
  if (!m_pManager->IsActiveMode()) {
    if (same && serverId > localId) {
      if (SInfoValuePair* wallet = WalletGroup())
        wallet->Set(kSaveIdIndex, serverId);
    }
    return false;
  }
  // With the same player and nothing forced, server id 16 beats local 15, but 15 or 12 does not.
  // Another player's token wins whatever the ids are.
  if (!(force || m_bResume || serverId > localId || !same))
    return false;

  // Chunks without any tutorial region also stop here, so a copy replaces both records or neither.
  if (!DecodeChunks(1, chunks)) {
    ZeroChecksums();
    return false;
  }
  RecomputeChecksums(1);

  // Open dialogs and paused tutorials are cleared before the records change beneath them.
  if (IDialogManager* dialogs = g_pGameData ? g_pGameData->GetDialogManager() : nullptr)
    dialogs->CloseAllDialogs(true, true);
  if (ITutorialsManager* tutorials = g_pGameData ? g_pGameData->GetTutorialsManager() : nullptr)
    tutorials->ClearPaused();
  // The session was opened for the previous player, so it is emptied when the token differs.
  if (!same)
    m_pManager->SetSession({});
  if (g_pGameData) {
    // Only the record's own size is copied: the scratch holds 4 bytes more.
    g_pGameData->ApplyCloudSave(m_scratch[0].get(), kSaveDataSize, 0);
    g_pGameData->ApplyCloudSave(m_scratch[1].get(), kTutorialsSaveDataSize, 1);
  }

  m_pManager->RequestServerState({}, true);
  m_pManager->SetOffersRefreshDue(true);
  // On the start screen the player stays where they are; from any other state the map is opened on
  // the new records.
  if (g_pGameData && g_pGameData->m_iCurrentAppStateKind != StartScreen)
    GoToMapScreen();
  return true;
}

void CloudHelper::StoreDeviceId()
{
  SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  if (!save || !m_pManager->IsActiveMode())
    return;
  const std::string id = m_pManager->GetDeviceId();
  // strncpy fills the rest of the 100 bytes with zeros, so no tail of a longer earlier id remains.
  std::strncpy(reinterpret_cast<char*>(save->Byte(kDeviceIdOffset)), id.c_str(), kDeviceIdSize);
  g_pGameData->SetSaveDirty();
}

// Does nothing unless a conflict is being resolved and an unblocked loading screen exists. The
// flag makes sure that only a screen hidden here is shown again.
void CloudHelper::OnEvent(const Ulmara::SEvent* event)
{
  if (!event || m_sBackupToken.empty() || !g_pGameData)
    return;
  auto* loading = dynamic_cast<COvenflyLoading*>(g_pGameData->GetLoadingScreen());
  if (!loading || loading->m_bLoadingBlocked)
    return;
  const bool dialogOnTop = m_pManager->IsCurrencyDialogOnTop();
  if (event->id == int(EUserEventType::DialogLoaded) && dialogOnTop && loading->m_fAlpha > 0.0f) {
    loading->Show(false);
    m_bLoadingHiddenForDialog = true;
  } else if (event->id == int(EUserEventType::DialogClosed) && !dialogOnTop && m_bLoadingHiddenForDialog &&
             !loading->IsShown()) {
    m_bLoadingHiddenForDialog = false;
    loading->Show(true);
  }
}

void CloudHelper::Listener::OnLoginSucceeded()
{
  CloudHelper& helper = *m_pHelper;
  // The resume lasts until a login succeeds; while it is set, ApplyCloudSave takes the server's
  // copy even with a lower save id.
  helper.m_bResume = false;
  helper.StoreDeviceId();
  if (!helper.m_sBackupToken.empty()) {
    // With a conflict open, clearing the flag and the timer makes the save due at once instead of
    // after the usual wait.
    helper.m_pManager->SetSaveInFlight(false);
    helper.m_pManager->SetSaveTimer(0.0f);
    Request::LogDetail("Resolving cloud conflict: try to save other player's token..");
  }
  if (helper.m_bDeviceIdDue) {
    helper.m_bDeviceIdDue = false;
    helper.StoreDeviceId();
  }
}

void CloudHelper::Listener::OnLoginFailed(int32_t status)
{
  // Other failures keep the resume, so it still holds for a later login.
  if (status == currency::kStatusMalformed)
    m_pHelper->m_bResume = false;
}

void CloudHelper::Listener::OnSessionCleared()
{
  CloudHelper& helper = *m_pHelper;
  helper.RecomputeChecksums(0);
  helper.RecomputeChecksums(1);
  CCurrencyManager& manager = *helper.m_pManager;
  if (helper.m_sBackupToken.empty() || helper.m_sBackupToken == manager.GetPlayerToken())
    return;
  Request::LogDetail("Resolving cloud conflict: saved other player's token, try to login back to original player..");
  // The token is set and stored before the session is dropped, so the next login already finds the
  // new player.
  manager.SetPlayerToken(helper.m_sBackupToken);
  manager.StoreToken();
  manager.DropSession();
  helper.m_bResume = true;
  // Cleared only after its last use above, and in the settings too, so that neither this run nor
  // the next repeats the switch.
  helper.m_sBackupToken.clear();
  RemoveStoredValue(kBackupTokenSetting);
  helper.m_bDeviceIdDue = true;
}

} // namespace Ovenfly::Currency
