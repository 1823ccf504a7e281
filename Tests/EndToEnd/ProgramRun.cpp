/*
 * Runs the program as a child process in a test's folder and judges what it leaves behind: exit
 * status, output files, save slots and screenshots. A test writes a script of timed input, a
 * headless command line is built around the folder's data directory, and the child's streams go to
 * files that are read back after it ends. Save records can be read, changed and sealed again
 * between runs. The picture helpers decode a PNG to RGBA and look for colours, text or order
 * bubbles in it. Runs are tied together by their folder alone, so two at once in the same folder
 * would mix their output.
 */
#include "Tests/EndToEnd/ProgramRun.h"

#include "Src/Save/ovSaveData.h"
#include "ZarN/ZSave.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, which lets WaitForText poll for one that does
// not exist yet.
std::string ReadText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returns at once with the child's pid, or -1 when fork fails; the caller has to wait for the
// child. The folder must exist already, because opening the output files does not create it.
pid_t Spawn(const std::vector<std::string>& command, const std::string& dir,
            const std::vector<std::pair<std::string, std::string>>& env)
{
  const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
  const pid_t child = fork();
  if (child == 0) {
    // O_TRUNC drops the output of an earlier run in the same folder, so a test reads only its own.
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The forked child leaves with _exit, so it neither flushes the parent's copied stdio buffers
    // nor runs its exit handlers. Status 126 means the set-up failed and 127 that the program
    // could not be started; RunCommand reports both as normal exits.
    if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || chdir(dir.c_str()) != 0)
      _exit(126);
    // An empty value removes the variable, so a caller can hide one inherited from the environment
    // of the test itself.
    for (const auto& [name, value] : env)
      value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& arg : command)
      argv.push_back(const_cast<char*>(arg.c_str()));
    // execvp finds the end of the arguments by this null pointer. The other entries point into the
    // strings of command, which stay alive until the exec replaces the process.
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

// Blocks until the child ends, with no time limit. A child ended by a signal leaves exited unset,
// yet its output is still read so that a failure can show it.
SRun RunCommand(const std::vector<std::string>& command, const std::string& dir,
                const std::vector<std::pair<std::string, std::string>>& env)
{
  const pid_t child = Spawn(command, dir, env);
  const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
  SRun run;
  int status = 0;
  // The test for child > 0 comes first because waitpid(-1) would wait for any child of the test
  // process.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.exited = true;
    run.status = WEXITSTATUS(status);
  }
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

// Keeps a run out of the first kChallengePeriod seconds of a challenge cycle by leaving a server
// time in the data folder. A folder that already has such a line keeps it, so later runs there add
// no second one.
void KeepOutOfChallengePeriods(const std::string& dataDir)
{
  const std::string answers = dataDir + "/companion-answers";
  // Settings that only name a connectivity probe leave the run offline.
  if (ReadText(dataDir + "/online.json").find("walletAddress") != std::string::npos ||
      ReadText(answers).find("server-time=") != std::string::npos)
    return;
  const int64_t now = int64_t(std::time(nullptr));
  const int64_t intoCycle = (now - kChallengeCycleStart) % kChallengeCycle;
  // Past the opening period the current time will do, and nothing is written.
  if (intoCycle >= kChallengePeriod)
    return;
  // A run whose data folder cannot be made (its place taken by a file) gets
  // nothing.
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error || !std::filesystem::is_directory(dataDir, error))
    return;
  // Taking off intoCycle gives the start of the cycle, and 3600 more lands an hour before it: 500
  // seconds into a cycle, the time written is now - 4100. Appending keeps the answers a test has
  // already put in the file.
  std::ofstream(answers, std::ios::app) << "server-time=" << now - intoCycle - 3600 << "\n";
}

// Building the command also prepares the data folder on disk, so call it just before the run it is
// meant for. The caller's arguments follow the fixed ones.
std::vector<std::string> HeadlessCommand(const std::string& dir, const std::vector<std::string>& arguments)
{
  KeepOutOfChallengePeriods(dir + "/data");
  std::vector<std::string> command = {SR_SAUCEPAN_PATH, "--headless", "--data-dir", dir + "/data"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

namespace {

// A TCP socket of 127.0.0.1, on the port given or an ephemeral one; -1 when
// it cannot be bound.
int BoundLoopbackSocket(int port)
{
  // SOCK_CLOEXEC keeps the socket out of programs started by Spawn, which would otherwise hold the
  // port open after this process closes it.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Address reuse lets GoOffline bind the same port again straight away, even while old
  // connections to it linger in TIME_WAIT.
  const int reuse = 1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(uint16_t(port));
  if (fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) == 0 &&
      bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    return fd;
  if (fd >= 0)
    close(fd);
  return -1;
}

} // namespace

// The socket is bound in either case, but only a reachable probe listens. A bound socket that does
// not listen refuses connections while keeping other programs off the port.
CConnectivityProbe::CConnectivityProbe(bool reachable) : m_fd(BoundLoopbackSocket(0))
{
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (m_fd < 0 || getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  // Port 0 was asked for, so the number the kernel chose has to be read back.
  m_port = ntohs(address.sin_port);
  if (reachable && listen(m_fd, 64) == 0)
    m_acceptor = std::thread([fd = m_fd] {
      // Each peer is closed as soon as it is accepted: a completed connection is all the probe
      // offers. The loop ends when accept4 fails, which GoOffline brings about.
      for (int peer; (peer = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
        close(peer);
    });
}

// The thread must be joined before the members go, since destroying a joinable std::thread
// terminates the process. What is closed afterwards is the replacement socket, or the first one if
// it never listened.
CConnectivityProbe::~CConnectivityProbe()
{
  GoOffline();
  if (m_fd >= 0)
    close(m_fd);
}

// Does nothing for a probe that never listened, or on a second call, because the join leaves no
// joinable thread.
void CConnectivityProbe::GoOffline()
{
  if (!m_acceptor.joinable())
    return;
  // The listening socket goes; a bound one that never listens keeps the port.
  shutdown(m_fd, SHUT_RDWR);
  // The shutdown wakes the blocked accept4, and the join then waits for the loop to finish.
  // Closing the descriptor earlier would let its number be reused while the thread still accepts
  // on it.
  m_acceptor.join();
  close(m_fd);
  m_fd = BoundLoopbackSocket(m_port);
}

// Writes the settings before any run, so the program finds the probe's address when it starts.
// They hold no walletAddress, so KeepOutOfChallengePeriods still acts on this folder.
COfflineProbe::COfflineProbe(const std::string& dir)
{
  if (Port() == 0)
    return;
  std::filesystem::create_directories(dir + "/data");
  std::ofstream(dir + "/data/online.json") << "{\"connectivityProbe\": \"127.0.0.1:" << Port() << "\"}";
}

const SGameLanguage kGameLanguages[15] = {
    {"en", "English"},   {"de", "German"},     {"fr", "French"},
    {"ja", "Japanese"},  {"ru", "Russian"},    {"it", "Italian"},
    {"es", "Spanish"},   {"id", "Indonesian"}, {"ko", "Korean"},
    {"ms", "Malay"},     {"pt_BR", "BrazilianPortuguese"}, {"lt", "Lithuanian"},
    {"zh_CN", "SimplifiedChinese"}, {"zh_TW", "TraditionalChinese"}, {"pl", "Polish"}};

// GoogleTest finds this by its name and uses it to show a language in parameterised test output,
// in place of the raw bytes of the struct.
void PrintTo(const SGameLanguage& language, std::ostream* out) { *out << language.locale; }

// Without an overwrite option the copy throws if a file of the record is already in the target, so
// copy before the first run in dir.
void CopyRecordData(const std::string& record, const std::string& dir)
{
  std::filesystem::copy(record + "/data", dir + "/data", std::filesystem::copy_options::recursive);
}

SRun RunHeadless(const std::string& dir, const std::vector<std::string>& arguments, const std::string& language)
{
  return RunCommand(HeadlessCommand(dir, arguments), dir, {{"LANGUAGE", language}, {"LC_ALL", ""}, {"LANG", ""}});
}

// Looks 600 times, 100 ms apart, so it gives up after about a minute. The whole file is read again
// each time, which also copes with one that appears late or is still growing.
bool WaitForText(const std::string& path, const std::string& text)
{
  for (int i = 0; i < 600; ++i) {
    if (ReadText(path).find(text) != std::string::npos)
      return true;
    usleep(100000);
  }
  return false;
}

// Polls for about a minute, then kills the child. The child is reaped on either path, so no zombie
// remains, and after false the status describes the kill.
bool WaitForEnd(pid_t child, int& status)
{
  for (int i = 0; i < 600; ++i) {
    if (waitpid(child, &status, WNOHANG) == child)
      return true;
    usleep(100000);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return false;
}

// Returns empty text on success and otherwise a sentence saying what went wrong. The script itself
// has to make the program write the shot.
std::string RunUntilShotThenSignal(const std::string& dir, const std::string& script, const std::string& shot)
{
  // Set frames keep each frame's game time; the signal ends the run first.
  const pid_t child = Spawn(HeadlessCommand(dir, {"--frames", "1000000", "--input", WriteInput(dir, script)}), dir,
                            {{"LANGUAGE", "en"}, {"LC_ALL", ""}, {"LANG", ""}});
  // A PNG is whole once its last chunk is written.
  const bool shown = WaitForText(shot, "IEND");
  // The signal is sent even when the shot never came, so the child is ended and reaped before the
  // missing shot is reported.
  kill(child, SIGTERM);
  int status = 0;
  if (!WaitForEnd(child, status))
    return "the program did not end on the signal";
  if (!shown)
    return "no " + shot;
  // A program that leaves SIGTERM to its default action is ended by the signal and fails
  // WIFEXITED; passing takes a handled signal and exit status 0.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the program did not end cleanly: " + ReadText(dir + "/stderr.txt");
  return {};
}

// Presses the key on every second frame from 2 to 120, 60 lines in all, so the skip does not
// depend on the exact frame at which a logo accepts it.
std::string SkipLogos()
{
  std::string text;
  for (int frame = 2; frame <= 120; frame += 2)
    text += std::to_string(frame) + " key " + std::to_string(kLogoSkipKey) + "\n";
  return text;
}

// There is one script per folder: a second call replaces the first. The temporary stream closes at
// the end of its statement, so the text is written out before the path is returned.
std::string WriteInput(const std::string& dir, const std::string& text)
{
  const std::string path = dir + "/input.txt";
  std::ofstream(path) << text;
  return path;
}

// Asks for four channels whatever the file holds, so PixelAt can count on 4 bytes a pixel. An
// unreadable file gives an empty vector, which callers must check before indexing.
std::vector<unsigned char> ReadPng(const std::string& path, int& width, int& height)
{
  int channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels)
    return {};
  std::vector<unsigned char> rgba(pixels, pixels + size_t(width) * size_t(height) * 4);
  stbi_image_free(pixels);
  return rgba;
}

std::vector<std::string> SaveFiles(const std::string& dir)
{
  std::vector<std::string> names;
  if (fs::is_directory(dir + "/data/Saves"))
    for (const auto& file : fs::directory_iterator(dir + "/data/Saves"))
      names.push_back(file.path().filename().string());
  // Directory iteration has no set order; sorting lets tests compare the list directly.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

const char* const kGameSlots[] = {"0.save", "1.save"};

// The newest whole slot of the game record, or -1 when neither is whole.
int64_t NewestGameSlot(const std::string& dir, Ovenfly::SSaveData* record)
{
  int64_t newest = -1;
  for (const char* name : kGameSlots) {
    std::ifstream in(dir + "/data/Saves/" + name, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const CZarnSave::SSlotInfo slot = CZarnSave::OpenSlot(file.data(), file.size());
    // A slot counts only if it is valid, its payload has exactly the size of the record, and it is
    // newer than the best so far. With times 7 and 8 the second copy replaces the first; with 8
    // and 7 the second slot is skipped.
    if (!slot.valid || slot.size != sizeof(Ovenfly::SSaveData) || slot.time <= newest)
      continue;
    newest = slot.time;
    if (record)
      std::memcpy(record, file.data() + slot.payloadOffset, sizeof *record);
  }
  return newest;
}

} // namespace

// When neither slot is whole, the result is false and record is left untouched.
bool ReadGameRecord(const std::string& dir, Ovenfly::SSaveData& record) { return NewestGameSlot(dir, &record) >= 0; }

void WriteGameRecord(const std::string& dir, const Ovenfly::SSaveData& record)
{
  std::vector<uint8_t> file(CZarnSave::kHeaderSize + sizeof record);
  std::memcpy(file.data() + CZarnSave::kHeaderSize, &record, sizeof record);
  // The new time is one above the newest: 41 gives 42, and no whole slot (-1) gives 1. The payload
  // is already in the buffer when it is sealed.
  CZarnSave::SealSlot(file.data(), sizeof record, std::max<int64_t>(NewestGameSlot(dir, nullptr), 0) + 1);
  fs::create_directories(dir + "/data/Saves");
  // Both slots get the same bytes, so no older record remains for the program to fall back on.
  for (const char* name : kGameSlots)
    std::ofstream(dir + "/data/Saves/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// Lets the program write a record of its own first, then changes that one, so fields the test does
// not touch keep the program's values. The run need only exit; its status is not looked at.
bool PrepareGameRecord(const std::string& dir, const std::function<void(Ovenfly::SSaveData&)>& change)
{
  if (!RunHeadless(dir, {"--frames", kOnTheMap, "--input", WriteInput(dir, SkipLogos())}).exited)
    return false;
  auto record = std::make_unique<Ovenfly::SSaveData>();
  if (!ReadGameRecord(dir, *record))
    return false;
  change(*record);
  WriteGameRecord(dir, *record);
  return true;
}

// Rows are packed without padding: at width 1280, pixel (10, 2) starts at byte (2 * 1280 + 10) * 4
// = 10280. Coordinates are not checked, so they must lie inside the picture.
SRgba PixelAt(const std::vector<unsigned char>& rgba, int width, int x, int y)
{
  const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool operator==(const SRgba& a, const SRgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

std::ostream& operator<<(std::ostream& out, const SRgba& c)
{
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Alpha takes no part in the comparison; each colour channel may differ by tolerance on its own.
void ExpectColourNear(const std::vector<unsigned char>& pixels, int width, int x, int y, SRgba colour, int tolerance)
{
  const SRgba seen = PixelAt(pixels, width, x, y);
  EXPECT_NEAR(seen.r, colour.r, tolerance) << x << ", " << y << ": " << seen;
  EXPECT_NEAR(seen.g, colour.g, tolerance) << x << ", " << y << ": " << seen;
  EXPECT_NEAR(seen.b, colour.b, tolerance) << x << ", " << y << ": " << seen;
}

// Taps the house at frame 180, after the last logo key at 120, then the play button at 196. Each
// tap is held for 4 frames, and the lines stay in rising frame order.
std::string EnterRestaurant(int houseX, int width)
{
  const std::string house = std::to_string(CentredX(houseX, width)) + " " + std::to_string(kPlayY);
  const std::string play = std::to_string(CentredX(kInfoPlayX, width)) + " " + std::to_string(kInfoPlayY);
  return SkipLogos() + "180 touch-down 1 " + house + "\n184 touch-up 1 " + house + "\n196 touch-down 1 " + play +
         "\n200 touch-up 1 " + play + "\n";
}

// Adds the level tap at frame 300, 100 frames after the play button is released, so a run needs
// more than 304 frames to get past it.
std::string EnterLevelOne(int houseX, int width)
{
  const std::string level = std::to_string(CentredX(kLevelOneX, width)) + " " + std::to_string(kLevelOneY);
  return EnterRestaurant(houseX, width) + "300 touch-down 1 " + level + "\n304 touch-up 1 " + level + "\n";
}

SPictureBox PictureIn(int width, int height)
{
  constexpr float kWide = float(kWideWidth), kHigh = 720.0f;
  // The smaller ratio makes the whole picture fit, and the spare room is split evenly. A window
  // kWideWidth wide and 920 high gives scale 1, left 0 and top (920 - 720) / 2 = 100.
  const float scale = std::min(float(width) / kWide, float(height) / kHigh);
  return {int(std::lround((float(width) - kWide * scale) / 2.0f)),
          int(std::lround((float(height) - kHigh * scale) / 2.0f)), scale};
}

void ExpectSpots(const std::string& png, std::initializer_list<SSpot> spots, int width)
{
  int shotWidth = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, shotWidth, height);
  // Another width would shift every row that PixelAt computes, and a file that cannot be opened
  // leaves shotWidth at 0; either way the test stops before a pixel is read.
  ASSERT_EQ(shotWidth, width);
  for (const SSpot& spot : spots)
    ExpectColourNear(pixels, width, spot.x, spot.y, spot.colour, 16);
}

// Searches the 21 by 21 pixels about the centre, all of which must lie inside the picture. One
// matching pixel is enough.
bool AnyPixelNear(const std::string& png, int cx, int cy, const std::function<bool(const SRgba&)>& match)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  if (pixels.empty())
    return false;
  for (int y = cy - 10; y <= cy + 10; ++y)
    for (int x = cx - 10; x <= cx + 10; ++x)
      if (match(PixelAt(pixels, width, x, y)))
        return true;
  return false;
}

bool HasWhiteTextNear(const std::string& png, int cx, int cy)
{
  return AnyPixelNear(png, cx, cy, [](const SRgba& p) { return p.r > 230 && p.g > 230 && p.b > 230; });
}

// The limits fall from red to blue, so a dark brown such as (120, 90, 60) matches, and so does
// black.
bool HasDarkTextNear(const std::string& png, int cx, int cy)
{
  return AnyPixelNear(png, cx, cy, [](const SRgba& p) { return p.r < 140 && p.g < 110 && p.b < 80; });
}

namespace {

constexpr SRgba kBubbleOutline{154, 163, 173, 255}, kBubbleInnerLine{228, 232, 236, 255};
// Rows of the 720-high picture, scaled before use: at scale 1.5 the band runs from 45 to 360 below
// the picture's top.
constexpr int kBubbleBandTop = 30, kBubbleBandBottom = 240;

bool Near(const SRgba& a, const SRgba& b, int tolerance)
{
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
bool IsBubbleWhite(const SRgba& p) { return p.r >= 250 && p.g >= 250 && p.b >= 250; }
bool IsPatienceBar(const SRgba& p) { return p.g > 140 && p.r < 120 && p.b < 120; }

} // namespace

// Flood-fills each white patch in the band, drops the small ones and those without an outline
// along the top, then counts for the rest the gaps in each edge and the pixels that belong to a
// dish.
std::vector<SOrderBubble> FindOrderBubbles(const std::string& png, const SPictureBox& picture)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  std::vector<SOrderBubble> found;
  if (pixels.empty())
    return found;
  auto at = [&](int x, int y) { return PixelAt(pixels, width, x, y); };
  const int bandTop = picture.top + int(std::lround(float(kBubbleBandTop) * picture.scale));
  const int bottomRow = std::min(picture.top + int(std::lround(float(kBubbleBandBottom) * picture.scale)), height);
  // An area grows with the square of the scale: 1500 pixels at scale 1 become 6000 at scale 2.
  const float smallestArea = 1500.0f * picture.scale * picture.scale;
  // Shared by all the fills, so a patch already visited is not reported again from another seed.
  std::vector<char> seen(size_t(width) * size_t(height), 0);
  for (int y0 = bandTop; y0 < bottomRow; y0 += 3)
    for (int x0 = 0; x0 < width; x0 += 3) {
      if (seen[size_t(y0) * size_t(width) + size_t(x0)] || !IsBubbleWhite(at(x0, y0)))
        continue;
      // The white inside, filled from the seed; its extent per column and row.
      std::map<int, std::pair<int, int>> columns, rows;
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      // Pixels are marked when pushed, not when popped; otherwise one could be stacked by several
      // neighbours and counted in area more than once.
      seen[size_t(y0) * size_t(width) + size_t(x0)] = 1;
      size_t area = 0;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++area;
        // Keeps the smallest and largest value seen for a key: 5, then 3, then 9 leaves (3, 9).
        auto widen = [](std::map<int, std::pair<int, int>>& extent, int key, int value) {
          auto [it, added] = extent.try_emplace(key, value, value);
          it->second = {std::min(it->second.first, value), std::max(it->second.second, value)};
        };
        widen(columns, x, y);
        widen(rows, y, x);
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : next)
          if (n[0] >= 0 && n[0] < width && n[1] >= bandTop && n[1] < bottomRow &&
              !seen[size_t(n[1]) * size_t(width) + size_t(n[0])] && IsBubbleWhite(at(n[0], n[1]))) {
            seen[size_t(n[1]) * size_t(width) + size_t(n[0])] = 1;
            stack.push_back({n[0], n[1]});
          }
      }
      if (float(area) < smallestArea)
        continue;
      // The maps are sorted by key, so their first and last keys are the sides of the box around
      // the patch.
      SOrderBubble bubble{columns.begin()->first, rows.begin()->first, columns.rbegin()->first, rows.rbegin()->first,
                          0, {0, 0, 0, 0}};
      // The outline within 8 pixels outward of the white, the rounded
      // corners left out.
      auto outlined = [&](int x, int y, int dx, int dy) {
        for (int k = 1; k <= 8; ++k) {
          const int px = x + dx * k, py = y + dy * k;
          // Reaching the border of the image before any frame colour counts as a gap.
          if (px < 0 || px >= width || py < 0 || py >= height)
            break;
          const SRgba p = at(px, py);
          // The patience meter's groove, emptied, is the frame's too.
          if (Near(p, kBubbleOutline, 14) || IsPatienceBar(p) || Near(p, kBubbleInnerLine, 6))
            return true;
        }
        return false;
      };
      // Counts the columns tested, so the share of gaps can be judged: of 100 columns, 20 gaps
      // pass and 21 reject the patch. A patch too narrow to have columns between its corners
      // leaves this at 0 and is rejected too.
      int topEdge = 0;
      for (const auto& [x, extent] : columns)
        if (x >= bubble.left + 8 && x <= bubble.right - 8) {
          ++topEdge;
          bubble.gaps[0] += outlined(x, extent.first, 0, -1) ? 0 : 1;
          bubble.gaps[1] += outlined(x, extent.second, 0, 1) ? 0 : 1;
        }
      // A white patch without an outline along its top is no bubble (the
      // clock's face, a plate).
      if (topEdge == 0 || bubble.gaps[0] * 5 > topEdge)
        continue;
      for (const auto& [y, extent] : rows)
        if (y >= bubble.top + 8 && y <= bubble.bottom - 8) {
          bubble.gaps[2] += outlined(extent.first, y, -1, 0) ? 0 : 1;
          bubble.gaps[3] += outlined(extent.second, y, 1, 0) ? 0 : 1;
        }
      // Inside the white of each column only: the box about the bubble's
      // tail takes in its outline and the wall below it.
      for (const auto& [x, extent] : columns)
        for (int y = extent.first + 3; x >= bubble.left + 3 && x <= bubble.right - 3 && y <= extent.second - 3; ++y) {
          const SRgba p = at(x, y);
          // Near-white, the frame's lines and the patience bar belong to the bubble itself; any
          // other colour is taken for the dish.
          const bool plain = (p.r >= 225 && p.g >= 225 && p.b >= 225) || Near(p, kBubbleInnerLine, 6) ||
                             Near(p, kBubbleOutline, 14) || IsPatienceBar(p);
          bubble.dishPixels += plain ? 0 : 1;
        }
      found.push_back(bubble);
    }
  return found;
}

// The count is a minimum: further bubbles are allowed, but each one found has to pass the same
// checks.
void ExpectWholeOrdersInBubbles(const std::string& png, size_t count, const SPictureBox& picture)
{
  const std::vector<SOrderBubble> bubbles = FindOrderBubbles(png, picture);
  EXPECT_GE(bubbles.size(), count) << png;
  // The order matches the indices of gaps filled in by FindOrderBubbles.
  static const char* const kEdges[4] = {"top", "bottom", "left", "right"};
  for (const SOrderBubble& b : bubbles) {
    SCOPED_TRACE(png + ": the bubble at " + std::to_string(b.left) + "," + std::to_string(b.top));
    EXPECT_GE(float(b.dishPixels), 200.0f * picture.scale * picture.scale) << "an empty bubble";
    // A dish drawn across the frame hides the outline there and shows up as gaps; up to 4 on an
    // edge are tolerated.
    for (int edge = 0; edge < 4; ++edge)
      EXPECT_LE(b.gaps[edge], 4) << "a dish sticks out of the " << kEdges[edge] << " edge";
  }
}
