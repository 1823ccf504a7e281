#pragma once
// Running the program as a user would, on the demo content, and reading what
// it leaves behind: its output, screenshots and save files.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

namespace Ovenfly {
struct SSaveData;
}

struct SRun {
  bool exited = false;
  int status = -1; // exit status, when exited
  std::string out, err;
};

std::string ReadText(const std::string& path);
// Starts the command in dir with the environment changes (an empty value
// removes the variable); stdout and stderr go to files there.
pid_t Spawn(const std::vector<std::string>& command, const std::string& dir,
            const std::vector<std::pair<std::string, std::string>>& env = {});
// Runs the command to its end; see Spawn.
SRun RunCommand(const std::vector<std::string>& command, const std::string& dir,
                const std::vector<std::pair<std::string, std::string>>& env = {});
// The program headless with its data folder in dir. An offline run whose
// companion was given no server clock starts out of the challenge periods
// (see KeepOutOfChallengePeriods).
std::vector<std::string> HeadlessCommand(const std::string& dir, const std::vector<std::string>& arguments);
// Challenge periods are the first 87 hours of two-week cycles that begin 18
// hours after the epoch.
constexpr int64_t kChallengeCycleStart = 64'800, kChallengeCycle = 1'209'600, kChallengePeriod = 313'200;
// Without a server clock of its own the companion runs on the machine's,
// and during a challenge period every experienced player is offered the
// challenge over the map: a run with no "online.json" and no "server-time"
// answer in its data folder is given a server clock an hour before the
// period, so that a play does not depend on the day it runs.
void KeepOutOfChallengePeriods(const std::string& dataDir);
// A port of 127.0.0.1 for the game's "connectivityProbe": while reachable
// it takes every connection and closes it at once; once offline it is bound
// but never listening, so that connections to it are refused.
class CConnectivityProbe {
public:
  explicit CConnectivityProbe(bool reachable);
  ~CConnectivityProbe();
  CConnectivityProbe(const CConnectivityProbe&) = delete;
  CConnectivityProbe& operator=(const CConnectivityProbe&) = delete;
  int Port() const { return m_port; }
  void GoOffline();

private:
  int m_fd = -1;
  int m_port = 0;
  std::thread m_acceptor;
};
// An unreachable probe named by the online settings of dir's data folder:
// the run is offline whatever the machine's routes say.
class COfflineProbe {
public:
  explicit COfflineProbe(const std::string& dir);
  int Port() const { return m_probe.Port(); }

private:
  CConnectivityProbe m_probe{false};
};
// The game's languages as a system names them, and a name for each run.
struct SGameLanguage {
  const char* locale;
  const char* name;
};
extern const SGameLanguage kGameLanguages[15];
void PrintTo(const SGameLanguage& language, std::ostream* out);
inline std::string GameLanguageName(const ::testing::TestParamInfo<SGameLanguage>& info) { return info.param.name; }
// A copy of a prepared record's data for a run in dir.
void CopyRecordData(const std::string& record, const std::string& dir);
// Under the sanitizers a run per language is dear: only the one named runs there.
inline bool SkippedUnderSanitizers([[maybe_unused]] const SGameLanguage& language, [[maybe_unused]] const char* kept)
{
#ifdef SR_SANITIZED
  return std::string(language.locale) != kept;
#else
  return false;
#endif
}
// The program on the demo content, headless, in the given system language.
SRun RunHeadless(const std::string& dir, const std::vector<std::string>& arguments, const std::string& language = "en");
// Waits up to a minute for the file to hold the text.
bool WaitForText(const std::string& path, const std::string& text);
// Waits up to a minute for the child to end; a child still running then is
// killed and reported as not ended.
bool WaitForEnd(pid_t child, int& status);
// The program headless on the script, in English, until the shot is whole,
// then ended by a signal as the system ends it: empty when it showed the
// shot and ended cleanly, else what went wrong.
std::string RunUntilShotThenSignal(const std::string& dir, const std::string& script, const std::string& shot);

// A press of a game key every other frame: each logo is skipped as soon as
// it shows. Keypad 0, which no game screen reads: Escape would ask on the
// map whether to leave the game.
constexpr int kLogoSkipKey = 96;
std::string SkipLogos();
std::string WriteInput(const std::string& dir, const std::string& text);
// The logos skipped, the restaurant map has loaded well before this frame.
constexpr const char* kOnTheMap = "150";
// The runs' screen is 1280 x 720 (16:9) unless a run's "--size" says
// otherwise; the positions below are its pixels.
constexpr int kWideWidth = 1280;
// A point of the map or of a dialog on the 16:9 screen, on a screen of that
// width and the same height: narrower, they keep their size about the
// screen's centre and lose their sides.
inline int CentredX(int wideX, int width) { return wideX + (width - kWideWidth) / 2; }
// Once the automatic scroll has settled the first restaurant's house stands
// about (-0.4, 0) (496, 360 in pixels) with its play button below it, about
// (496, 576).
constexpr int kHouseX = 496, kPlayY = 576;
// The restaurant's information opens over the map by this frame, with its
// play button in the middle of the screen, about (640, 364).
constexpr int kInfoShown = 190, kInfoPlayX = 640, kInfoPlayY = 364;
// Taps the play button of the restaurant whose house stands at that x on
// the map (the first restaurant's by default), then at frame 196 the play
// button of the information it opens: the restaurant screen opens on its
// level selection by frame 220. The positions are given for the 16:9 screen
// and tapped where they stand on a screen of that width.
std::string EnterRestaurant(int houseX = kHouseX, int width = kWideWidth);
// Level one's frame, the first of the level selection's top row.
constexpr int kLevelOneX = 410, kLevelOneY = 202;
// The id the kitchen upgrades' tutorial saves its completion under.
constexpr int kKitchenUpgradesTutorial = 9;
// Enters the restaurant, then taps level one in its level selection at
// frame 300.
std::string EnterLevelOne(int houseX = kHouseX, int width = kWideWidth);

// The files in the run's save folder.
std::vector<std::string> SaveFiles(const std::string& dir);
// The game record the next run would load: the newest whole slot of
// "0.save" and "1.save"; false when neither is whole.
bool ReadGameRecord(const std::string& dir, Ovenfly::SSaveData& record);
// Writes the record into both slots, stamped after the newest one, so the
// next run loads it.
void WriteGameRecord(const std::string& dir, const Ovenfly::SSaveData& record);
// A first run to the map leaves a record; change edits it and it is written
// for the next run. False when the run or the record failed.
bool PrepareGameRecord(const std::string& dir, const std::function<void(Ovenfly::SSaveData&)>& change);

struct SRgba {
  int r, g, b, a;
};
bool operator==(const SRgba& a, const SRgba& b);
std::ostream& operator<<(std::ostream& out, const SRgba& c);

std::vector<unsigned char> ReadPng(const std::string& path, int& width, int& height);
SRgba PixelAt(const std::vector<unsigned char>& rgba, int width, int x, int y);
// The colour at the pixel, each channel within the tolerance.
void ExpectColourNear(const std::vector<unsigned char>& pixels, int width, int x, int y, SRgba colour, int tolerance);

// Where the 16:9 picture lies in a screenshot of that size: the whole of
// it, unless a window of another shape (wider than 16:9 from the start, or
// resized during the run) shows it scaled to fit and centred between bars.
struct SPictureBox {
  int left = 0, top = 0;
  float scale = 1.0f;
};
SPictureBox PictureIn(int width, int height);

struct SSpot {
  int x, y;
  SRgba colour;
};
// The kitchen's wall and the patty crate behind a dialog: blurred and
// darkened by half.
constexpr SSpot kShadedWall{200, 100, {120, 113, 95, 255}}, kShadedCrate{200, 600, {75, 75, 80, 255}};
// Each spot of a screenshot of that width within 16 of its colour.
void ExpectSpots(const std::string& png, std::initializer_list<SSpot> spots, int width = kWideWidth);
// Whether white text shows within 10 pixels of the point.
// Whether some pixel within 10 of (cx, cy) matches.
bool AnyPixelNear(const std::string& png, int cx, int cy, const std::function<bool(const SRgba&)>& match);
bool HasWhiteTextNear(const std::string& png, int cx, int cy);
// Dark brown text, as the task rows print on their beige, near the point.
bool HasDarkTextNear(const std::string& png, int cx, int cy);

// A guest's order bubble in a kitchen screenshot: a white balloon with a grey
// outline in the band above the counter. A dish drawn across the edge covers
// the outline there; the patience bar may cross it.
struct SOrderBubble {
  int left, top, right, bottom; // of the white inside
  int dishPixels;               // inside that are neither white, outline nor bar
  int gaps[4];                  // outline missing beside the top, bottom, left, right edge
};
// The picture's bubbles, measured in the screenshot's pixels.
std::vector<SOrderBubble> FindOrderBubbles(const std::string& png, const SPictureBox& picture = {});
// At least count bubbles, each showing a dish and none with a dish across
// its outline.
void ExpectWholeOrdersInBubbles(const std::string& png, size_t count, const SPictureBox& picture = {});
