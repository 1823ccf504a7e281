/*
 * Builds the surroundings in which a test can run a CGameData: a mounted folder of generated XML,
 * a resource manager, fresh save records and fake parts. GameDataTest sets these up before the
 * test body, and Make binds a new CGameData to them. The parts come from factories held in an
 * SGameParts, and the fakes write their deletion and chosen calls into one shared PartLog, so a
 * test reads behaviour and order from a single list of lines. TearDown deletes the game first,
 * since its parts still write to that log as they go.
 */
#pragma once
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Platform/System/Clock.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Registry/ovGameParts.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tools/GameXmlWriter.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"
#include "Tests/Common/NullManagers.h"

// Ends one frame of the program for the resource manager: what was queued
// loads and commits (waiting at most five seconds).
inline void CommitQueuedLoads(Ulmara::CResourceManager* manager)
{
  Ulmara::CAsyncLoader* async = manager->GetAsyncLoader();
  for (int i = 0; i < 5000; ++i) {
    // A pass commits what has arrived and drops the finished entries before it looks at the queue,
    // so work completed in this pass no longer holds up the exit. The loop ends early when nothing
    // is in progress and nothing is waiting.
    async->ProcessLoaded();
    async->ClearDone();
    if (async->IsIdle() && async->IsQueueEmpty())
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Reached after the break and also after 5000 passes without one, so a load that does not finish
  // gives no error here.
  manager->ClearAsyncPending();
}

// Every fake part notes its deletion in the shared log.
struct PartLog {
  // Lines stand in the order they were written, whichever part wrote them. The parts hold the log
  // by reference and write to it from their destructors, so it must outlive them.
  std::vector<std::string> lines;
};

// Gives an interface, or a null implementation of it, a name and a log. Interface needs a default
// constructor and a virtual destructor, because nothing is passed to it and the destructor here is
// marked override.
template <class Interface>
class FakePart : public Interface {
public:
  FakePart(PartLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  ~FakePart() override { m_log.lines.push_back("~" + m_name); }

protected:
  // Joins name and call with a dot: part "Server" noting "Start" gives "Server.Start". Deletions
  // begin with a tilde, so a search for the prefix "Server." finds the calls without them.
  void Note(const std::string& what) { m_log.lines.push_back(m_name + "." + what); }
  PartLog& m_log;
  std::string m_name;
};

// An offers manager with no sale running.
class QuietOffers : public FakePart<Ovenfly::NullOffersManager> {
public:
  using FakePart::FakePart;
  bool IsSaleRunning(int) const override { return false; }
};

// What a music player sent to the engine.
struct MusicLog {
  std::vector<std::string> played;
  int stops = 0;
  std::vector<float> volumes;
};

class FakeMusicOutput : public Ovenfly::IMusicOutput {
public:
  // The log is borrowed and may be null, in which case the calls have no effect. A log that is
  // given must live as long as the output.
  explicit FakeMusicOutput(MusicLog* log) : m_log(log) {}
  void Play(const char* path) override
  {
    if (m_log)
      m_log->played.emplace_back(path);
  }
  void Stop() override
  {
    if (m_log)
      ++m_log->stops;
  }
  void SetVolume(float volume) override
  {
    if (m_log)
      m_log->volumes.push_back(volume);
  }

private:
  MusicLog* m_log;
};

// A real CMusicPlayer over an output without a log, so its own logic runs and nothing is recorded.
// FakePart passes no arguments to its base and cannot wrap it, so the deletion line is written
// here.
class LoggedMusicPlayer : public Ovenfly::CMusicPlayer {
public:
  LoggedMusicPlayer(PartLog& log, Ovenfly::CGameData* game)
    : CMusicPlayer(game, std::make_unique<FakeMusicOutput>(nullptr)), m_log(log)
  {
  }
  ~LoggedMusicPlayer() override { m_log.lines.push_back("~MusicPlayer"); }

private:
  PartLog& m_log;
};

// Answers are public fields that a test changes between calls. The overrides that return a
// constant or do nothing leave no line, so the log cannot tell whether they were called.
class FakeServer : public FakePart<Ovenfly::NullServerManager> {
public:
  using FakePart::FakePart;
  void Start() override { Note("Start"); }
  bool IsWalletLoggedIn() const override { return loggedIn; }
  int64_t GetServerTime() const override { return serverTime; }
  void OnCloudSaveApplied() override { Note("OnCloudSaveApplied"); }
  bool IsReady() const override { return ready; }
  bool IsSecondReady() const override { return secondReady; }
  int64_t GetCompanionTime() const override { return companionTime; }
  bool IsWalletReady() const override { return walletReady; }
  // Holds a single command and compares the whole text, so setting another replaces the first. The
  // command must not be null, since std::string compares it as a C string.
  bool HasPendingCommand(const char* command) const override { return pending == command; }
  void RequestDaily() override { Note("RequestDaily"); }
  void RequestTwoWeeks() override { Note("RequestTwoWeeks"); }
  std::string GetExtra(const char* command, const char* key) const override
  {
    // Command and key are joined with a dot: command "Daily" and key "day" look up "Daily.day". A
    // missing entry gives an empty string, the same as an entry stored empty.
    auto it = extras.find(std::string(command) + "." + key);
    return it == extras.end() ? std::string() : it->second;
  }
  // Notes the call but leaves extras as it is, so a later GetExtra for the same command still
  // finds its value.
  void ClearExtra(const char* command) override { Note(std::string("ClearExtra ") + command); }
  void AddPendingAmounts(int coins, int gems) override
  {
    Note("AddPendingAmounts " + std::to_string(coins) + " " + std::to_string(gems));
  }
  void OnPause() override { Note("OnPause"); }
  void OnResume() override { Note("OnResume"); }
  void ReportPurchase(int code, int amount) override
  {
    Note("ReportPurchase " + std::to_string(code) + " " + std::to_string(amount));
  }
  void SetLanguage(int language) override { Note("SetLanguage " + std::to_string(language)); }
  void SetSocialIdStored() override { Note("SetSocialIdStored"); }
  void ResetWallet() override { Note("ResetWallet"); }
  void SendPurchaseItem(int location, const char* type, const char* name, int progress) override
  {
    Note("Purchase " + std::to_string(location) + " " + type + " " + name + " " + std::to_string(progress));
  }
  const Ovenfly::SLocationReward* GetLocationReward(int location) const override
  {
    auto it = rewards.find(location);
    return it == rewards.end() ? nullptr : &it->second;
  }
  // An offline wallet, where a test says nothing else.
  bool IsWalletStarting() const override { return false; }
  bool IsWalletDialogOnTop() const override { return false; }
  bool IsWalletOnline() const override { return false; }
  void SendGeneratingCoins(int, int, const std::shared_ptr<Ovenfly::IRequestDelegate>&) override {}
  void QueueGetRequest() override {}
  bool IsDownloadingAnyContentPack() const override { return false; }
  bool CanDownloadContentPack(const char*) const override { return false; }
  bool DownloadContentPack(const char*) override { return false; }
  void ReducePendingAmounts(int, int) override {}
  void AddOnlineListener(Ovenfly::IOnlineListener*) override {}
  void RemoveOnlineListener(Ovenfly::IOnlineListener*) override {}
  bool IsWalletWaitingForConnection() const override { return false; }
  std::vector<Ovenfly::SInteriorItemName> GetInteriorItems(int) const override { return {}; }
  bool IsCloudSaveBusy() const override { return false; }
  void OnResultMessageShown() override {}
  bool RetryFailedProductListings() override { return false; }
  bool loggedIn = false;
  std::map<int, Ovenfly::SLocationReward> rewards;
  int64_t serverTime = 0;
  bool ready = false;
  bool secondReady = false;
  int64_t companionTime = 0;
  bool walletReady = false;
  std::string pending;
  std::map<std::string, std::string> extras;
};

class FakeAchievements : public FakePart<Ovenfly::NullAchievementManager> {
public:
  using FakePart::FakePart;
  void AddProgress(int achievement, uint32_t amount) override
  {
    Note("AddProgress " + std::to_string(achievement) + " " + std::to_string(amount));
  }
  void SaveCounters() override { Note("SaveCounters"); }
  void OnGemsSpent(uint32_t amount) override { Note("OnGemsSpent " + std::to_string(amount)); }
};

class FakeSoundLoader : public FakePart<Ovenfly::NullSoundLoader> {
public:
  using FakePart::FakePart;
  void PlayUISound(unsigned id, int) override { Note("Play " + std::to_string(id)); }
  void PlaySoundObject(Ulmara::Layout::CSoundObject* object, Ulmara::SSoundHandle* handle, int mode) override
  {
    // Objects are kept as bare pointers for comparing identity and are not owned. For the handle
    // the line holds 1 or 0, whether one was passed, as an address would differ from run to run.
    played.push_back(object);
    Note("PlaySoundObject " + std::to_string(handle != nullptr) + " " + std::to_string(mode));
  }
  std::vector<Ulmara::Layout::CSoundObject*> played;
};

class FakeTutorials : public FakePart<Ovenfly::NullTutorialsManager> {
public:
  using FakePart::FakePart;
  void LoadConfig() override { Note("LoadConfig"); }
  void CreateInteractiveHelp() override { Note("CreateInteractiveHelp"); }
  bool HasUnfinishedTutorial() const override { return true; }
  void StopTutorial() override { Note("StopTutorial"); }
  void UnloadScripts() override { Note("UnloadScripts"); }
};

class FakeLoadingScreen : public FakePart<Ovenfly::NullLoadingScreen> {
public:
  using FakePart::FakePart;
  void AddHint(const Ovenfly::SHint& hint) override { hints.push_back(hint); }
  void ResetHintPosition() override { Note("ResetHintPosition"); }
  void Build(const std::string& variant) override { Note("Build '" + variant + "'"); }
  std::vector<Ovenfly::SHint> hints;
};

// A screen of an app-state entry that notes what the central object asks.
class FakeScreen : public Ulmara::IApplicationState, public Ovenfly::IAppStateScreen {
public:
  explicit FakeScreen(PartLog& log) : IApplicationState(nullptr, nullptr), m_log(log) {}
  void DeclareResources(const char*) override {}
  void OnEnter() override {}
  void OnLeave() override {}
  void HandleInput(float) override {}
  void Update(float) override {}
  void BuildRestaurantSlots() override { m_log.lines.push_back("BuildRestaurantSlots"); }
  void FreeRestaurantSlots() override { m_log.lines.push_back("FreeRestaurantSlots"); }
  void OnSuspend() override { m_log.lines.push_back("Screen.OnSuspend"); }
  void OnResume() override { m_log.lines.push_back("Screen.OnResume"); }
  void SetSceneVisible(bool show) override { m_log.lines.push_back("Screen.SetSceneVisible " + std::to_string(show)); }
  void Refresh() override { m_log.lines.push_back("Screen.Refresh"); }
  void Command(int command) override { m_log.lines.push_back("Screen.Command " + std::to_string(command)); }
  void ReceiveValues(float value, int number) override
  {
    // std::to_string writes a float with six decimals, so 0.5 and 3 give "Screen.ReceiveValues
    // 0.500000 3".
    m_log.lines.push_back("Screen.ReceiveValues " + std::to_string(value) + " " + std::to_string(number));
  }
  PartLog& m_log;
};

// Counts the events the central object posts.
class EventRecorder : public Ulmara::IEventHandler {
public:
  // Adds one entry to ids and one to values per event, so the same index in both belongs to the
  // same event. Clear the two lists together.
  void OnEvent(const Ulmara::SEvent* event) override
  {
    ids.push_back(event->id);
    const Ulmara::CEventArgs* args = event->args;
    // The kind is compared before the cast because static_cast checks nothing at run time. Missing
    // arguments and arguments of another kind are recorded as -1, which looks the same as a real
    // value of -1.
    if (args && args->m_iKind == Ovenfly::CIntArg::kKind)
      values.push_back(static_cast<const Ovenfly::CIntArg*>(args)->m_iValue);
    else if (args && args->m_iKind == Ovenfly::CDialogArg::kKind)
      values.push_back(static_cast<const Ovenfly::CDialogArg*>(args)->m_iDialogId);
    else
      values.push_back(-1);
  }
  int Count(int id) const { return int(std::count(ids.begin(), ids.end(), id)); }
  std::vector<int> ids;
  std::vector<int> values;
};

// The parts the central object's constructor makes, as fakes that note their
// deletion (no main dictionary).
inline Ovenfly::SGameParts ConstructorParts(PartLog& log)
{
  using namespace Ovenfly;
  // Makes factories that run later, when the game builds its parts. They keep a reference to the
  // log and the bare name pointer, so the log must still exist then and the name should be a
  // string literal.
  auto logged = [&log](const char* name) {
    return [&log, name](CGameData&) { return new FakePart<IGamePart>(log, name); };
  };
  SGameParts parts;
  parts.dictionaryList = [&log](CGameData&) { return new FakePart<CDictionaryList>(log, "DictionaryList"); };
  parts.mainDictionary = [](CGameData&) -> SLoadedDictionary* { return nullptr; };
  parts.secondDictionary = [&log](CGameData&) { return new FakePart<SLoadedDictionary>(log, "SecondDictionary"); };
  parts.screenShade = logged("ScreenShade");
  parts.locationData = [&log](CGameData&) { return new FakePart<NullLocationData>(log, "LocationData"); };
  return parts;
}

// A central object over fresh records, with a resource manager holding the
// game configuration and hints written by the writers, and fakes for every
// owned part.
class GameDataTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The file system is shared by the whole process, so whatever an earlier test left mounted
    // goes before this test's folder is mounted.
    Zarn::VirtualFileSystem::Shutdown();
    m_dir = MakeTestDir("game");
    m_volume = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8>(m_dir.c_str());
    m_volume->Mount();
    m_manager = std::make_unique<Ulmara::CResourceManager>();
    m_manager->AddLoader(new Ulmara::CResourceXmlFile::CLoader());
    Ulmara::CResourceManager::SetInstance(m_manager.get());
    SetConfig(Tools::GameConfigXml{});
    SetHints(Tools::HintsXml{});
    data = std::make_unique<Ovenfly::SSaveData>();
    Ovenfly::CDataIniter initer;
    initer.SetData(data.get());
    initer.Init();
    tutorials = std::make_unique<Ovenfly::STutorialsSaveData>();
    Ovenfly::CTutorialsDataIniter tutorialIniter;
    tutorialIniter.SetData(tutorials.get());
    tutorialIniter.Init();
  }

  void TearDown() override
  {
    // The managers are released before the game is destroyed, and both happen while the resource
    // manager, the mounted folder and the log still exist. The pointer is null when the test made
    // no game or a derived fixture has already deleted it.
    if (game)
      game->ReleaseManagers();
    game.reset();
    Ulmara::CResourceManager::SetInstance(nullptr);
    m_manager.reset();
    Zarn::VirtualFileSystem::Shutdown();
    m_volume.reset();
    // This global outlives the fixture and would otherwise carry over into the next test.
    Ovenfly::g_bCloudSaveLoaded = false;
  }

  void WriteXml(const char* resource, const std::string& file, const std::string& text)
  {
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before a resource for it is added.
    std::ofstream(std::filesystem::path(m_dir) / file) << text;
    // A second call for the same name drops the former resource, so a test's own configuration
    // replaces the default that SetUp registered.
    if (Ulmara::CResourceBase* old = m_manager->FindResource(resource))
      m_manager->RemoveResource(old);
    m_manager->AddResource(resource,
                           new Ulmara::CResourceXmlFile(file, m_manager.get(), Ulmara::CResourceXmlFile::CParams()));
  }
  void SetConfig(const Tools::GameConfigXml& config)
  {
    WriteXml("XmlFile:Configs.GameConfig", "GameConfig.xml", Tools::WriteGameConfigXml(config));
  }
  void SetHints(const Tools::HintsXml& hints) { WriteXml("XmlFile:Configs.Hints", "Hints.xml", Tools::WriteHintsXml(hints)); }

  // An English dictionary of the phrases, loaded and registered under the
  // name; the resource manager owns it.
  Ulmara::CResourceDictionary* LoadDictionary(const std::string& name,
                                              const std::vector<std::pair<std::string, std::string>>& phrases)
  {
    return LoadDictionaryIn(name, {{"en", phrases}});
  }
  // The same with a texts document per language; the phrases are the first
  // language's.
  using Phrases = std::vector<std::pair<std::string, std::string>>;
  Ulmara::CResourceDictionary* LoadDictionaryIn(const std::string& name,
                                                const std::vector<std::pair<std::string, Phrases>>& languages)
  {
    // Builds one tables file that names the phrases and the language files, and one texts file per
    // language. The name "Main" with "en" and "de" gives Main.dix, Main_en.dix and Main_de.dix.
    std::string tables = "<Dictionary Version=\"2.0\" Format=\"Dictionary-Tables\"><Group>";
    // The ids come from the first language, so the list must not be empty, and a phrase found just
    // in a later language is missing from the tables. Ids and texts are inserted unescaped, so
    // they must not contain characters that XML reserves.
    for (const auto& [id, text] : languages.front().second)
      tables += "<Phrase ID=\"" + id + "\"/>";
    tables += "</Group><FileTable>";
    for (const auto& [language, phrases] : languages) {
      const std::string file = name + "_" + language + ".dix";
      tables += "<File Language=\"" + language + "\">" + file + "</File>";
      std::string texts = "<Dictionary Version=\"2.0\" Format=\"Dictionary-Texts\"><Group>";
      for (const auto& [id, text] : phrases)
        texts += "<Phrase ID=\"" + id + "\">" + text + "</Phrase>";
      texts += "</Group></Dictionary>";
      std::ofstream(std::filesystem::path(m_dir) / file) << texts;
    }
    tables += "</FileTable></Dictionary>";
    std::ofstream(std::filesystem::path(m_dir) / (name + ".dix")) << tables;
    if (!m_dictionaries)
      m_dictionaries = std::make_unique<Ulmara::CResourceDictionary::Loader>(&m_context, &dispatcher);
    auto* resource = static_cast<Ulmara::CResourceDictionary*>(
        m_dictionaries->CreateFromXml(("Dictionary:" + name).c_str(), name.c_str(), nullptr, true));
    m_manager->AddResource(("Dictionary:" + name).c_str(), resource);
    // Both halves of the load run here one after the other, so the caller needs no
    // CommitQueuedLoads.
    resource->BeginLoad();
    resource->EndLoad();
    return resource;
  }

  // A language chosen in Options: the dictionaries read the tag's texts,
  // then the game hears of the change.
  void ChangeLanguage(const char* tag)
  {
    // Stored before anything is sent, so that a handler reading the code finds the new tag.
    m_context.m_sLanguageCode = tag;
    dispatcher.Send(int(Ulmara::EFrameworkEvent::AppLanguageSet));
    dispatcher.Send(int(Ovenfly::EUserEventType::LanguageChanged));
  }

  // The logged lines that start with the prefix, in order.
  std::vector<std::string> Lines(const std::string& prefix) const
  {
    std::vector<std::string> lines;
    // rfind with position 0 matches at the start of the line alone. Longer names match too:
    // "SoundLoader.Play" also finds "SoundLoader.PlaySoundObject".
    for (const std::string& line : log.lines)
      if (line.rfind(prefix, 0) == 0)
        lines.push_back(line);
    return lines;
  }

  // The mounted folder the test's files are read from.
  const std::string& TestDir() const { return m_dir; }

  // Parts that only log their deletion, each over its interface's null part.
  template <class Null>
  auto Logged(const char* name)
  {
    return [this, name](Ovenfly::CGameData&) -> Null* { return new FakePart<Null>(log, name); };
  }

  Ovenfly::SGameParts AllParts()
  {
    using namespace Ovenfly;
    // Starts from the constructor's parts and adds the managers. No part exists until the game
    // calls its factory, and the factories capture this fixture, so the set must not outlive it.
    SGameParts parts = ConstructorParts(log);
    parts.facebook = Logged<NullFacebookHelper>("Facebook");
    parts.offers = [this](CGameData&) -> IOffersManager* { return new QuietOffers(log, "Offers"); };
    parts.notifications = Logged<NullNotificationManager>("Notifications");
    // Making the part also stores it in server, which stays null until this factory runs. The game
    // owns the object, so the pointer is of no use once the managers are released.
    parts.server = [this](CGameData&) -> IServerManager* { return server = new FakeServer(log, "Server"); };
    parts.specialOfferMachines = Logged<NullSpecialOfferMachines>("SpecialOfferMachines");
    parts.tutorials = [this](CGameData&) -> ITutorialsManager* { return new FakeTutorials(log, "Tutorials"); };
    parts.restaurantLoader = Logged<NullRestaurantLoader>("RestaurantLoader");
    parts.musicPlayer = [this](CGameData& game) -> CMusicPlayer* { return new LoggedMusicPlayer(log, &game); };
    parts.socialPool = Logged<NullSocialObjectPool>("SocialPool");
    parts.challenges = Logged<NullChallengeManager>("Challenges");
    parts.dialogs = Logged<NullDialogManager>("Dialogs");
    parts.hud = Logged<NullHUD>("HUD");
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* {
      return new FakePart<NullTasksManager>(log, "Tasks");
    };
    parts.achievements = [this](CGameData&) -> IAchievementManager* { return new FakeAchievements(log, "Achievements"); };
    parts.soundLoader = [this](CGameData&) -> ISoundLoader* { return sounds = new FakeSoundLoader(log, "SoundLoader"); };
    parts.buttonRenderer = Logged<IGamePart>("ButtonRenderer");
    return parts;
  }

  // The central object bound to the records; with managers unless told not to.
  Ovenfly::CGameData& Make(bool createManagers = true, Ovenfly::SGameParts parts = {})
  {
    // envController and appConfig are read here, so a test sets them before calling. The default
    // for parts is an empty set; the fakes of AllParts join in when a test passes them.
    game = std::make_unique<Ovenfly::CGameData>(&dispatcher, envController, appConfig,
                                                 Ovenfly::Registry::WithRequiredParts(std::move(parts)));
    game->SetSaveData(data.get(), tutorials.get(), nullptr);
    if (createManagers)
      game->CreateManagers();
    return *game;
  }
  // The current restaurant's save block.
  Ovenfly::SLocationSave& Block() { return *game->GetCurrentLocationSave(); }

  Ulmara::CEventDispatcher dispatcher;
  // Given to the central object when a test sets them; not owned.
  Ulmara::CEnvController* envController = nullptr;
  Ulmara::CAppConfig* appConfig = nullptr;
  std::unique_ptr<Ovenfly::SSaveData> data;
  std::unique_ptr<Ovenfly::STutorialsSaveData> tutorials;
  std::unique_ptr<Ovenfly::CGameData> game;
  // Declared after game and therefore destroyed before it. TearDown has to delete the game first,
  // or the fakes would write to a log that is gone.
  PartLog log;
  FakeServer* server = nullptr;
  FakeSoundLoader* sounds = nullptr;

private:
  std::string m_dir;
  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8> m_volume;
  std::unique_ptr<Ulmara::CResourceManager> m_manager;
  Ulmara::CAppContext m_context;
  // Declared last so that it is destroyed before m_context and dispatcher, whose addresses it was
  // given.
  std::unique_ptr<Ulmara::CResourceDictionary::Loader> m_dictionaries;
};
