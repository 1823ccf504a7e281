#include "Tests/EndToEnd/ProgramRun.h"

#include "Src/Save/ovSaveData.h"
#include "ZarN/ZSave.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string ReadText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

pid_t Spawn(const std::vector<std::string>& command, const std::string& dir,
            const std::vector<std::pair<std::string, std::string>>& env)
{
  const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
  const pid_t child = fork();
  if (child == 0) {
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || chdir(dir.c_str()) != 0)
      _exit(126);
    for (const auto& [name, value] : env)
      value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& arg : command)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

SRun RunCommand(const std::vector<std::string>& command, const std::string& dir,
                const std::vector<std::pair<std::string, std::string>>& env)
{
  const pid_t child = Spawn(command, dir, env);
  const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
  SRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.exited = true;
    run.status = WEXITSTATUS(status);
  }
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

std::vector<std::string> HeadlessCommand(const std::string& dir, const std::vector<std::string>& arguments)
{
  std::vector<std::string> command = {SR_SAUCEPAN_PATH, "--headless", "--data-dir", dir + "/data"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

SRun RunHeadless(const std::string& dir, const std::vector<std::string>& arguments, const std::string& language)
{
  return RunCommand(HeadlessCommand(dir, arguments), dir, {{"LANGUAGE", language}, {"LC_ALL", ""}, {"LANG", ""}});
}

bool WaitForText(const std::string& path, const std::string& text)
{
  for (int i = 0; i < 600; ++i) {
    if (ReadText(path).find(text) != std::string::npos)
      return true;
    usleep(100000);
  }
  return false;
}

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

std::string SkipLogos()
{
  std::string text;
  for (int frame = 2; frame <= 120; frame += 2)
    text += std::to_string(frame) + " key " + std::to_string(kLogoSkipKey) + "\n";
  return text;
}

std::string WriteInput(const std::string& dir, const std::string& text)
{
  const std::string path = dir + "/input.txt";
  std::ofstream(path) << text;
  return path;
}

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
    if (!slot.valid || slot.size != sizeof(Ovenfly::SSaveData) || slot.time <= newest)
      continue;
    newest = slot.time;
    if (record)
      std::memcpy(record, file.data() + slot.payloadOffset, sizeof *record);
  }
  return newest;
}

} // namespace

bool ReadGameRecord(const std::string& dir, Ovenfly::SSaveData& record) { return NewestGameSlot(dir, &record) >= 0; }

void WriteGameRecord(const std::string& dir, const Ovenfly::SSaveData& record)
{
  std::vector<uint8_t> file(CZarnSave::kHeaderSize + sizeof record);
  std::memcpy(file.data() + CZarnSave::kHeaderSize, &record, sizeof record);
  CZarnSave::SealSlot(file.data(), sizeof record, std::max<int64_t>(NewestGameSlot(dir, nullptr), 0) + 1);
  fs::create_directories(dir + "/data/Saves");
  for (const char* name : kGameSlots)
    std::ofstream(dir + "/data/Saves/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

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

void ExpectColourNear(const std::vector<unsigned char>& pixels, int width, int x, int y, SRgba colour, int tolerance)
{
  const SRgba seen = PixelAt(pixels, width, x, y);
  EXPECT_NEAR(seen.r, colour.r, tolerance) << x << ", " << y << ": " << seen;
  EXPECT_NEAR(seen.g, colour.g, tolerance) << x << ", " << y << ": " << seen;
  EXPECT_NEAR(seen.b, colour.b, tolerance) << x << ", " << y << ": " << seen;
}

std::string EnterRestaurant(int houseX)
{
  const std::string house = std::to_string(houseX) + " " + std::to_string(kPlayY);
  const std::string play = std::to_string(kInfoPlayX) + " " + std::to_string(kInfoPlayY);
  return SkipLogos() + "180 touch-down 1 " + house + "\n184 touch-up 1 " + house + "\n196 touch-down 1 " + play +
         "\n200 touch-up 1 " + play + "\n";
}

std::string EnterLevelOne(int houseX)
{
  const std::string level = std::to_string(kLevelOneX) + " " + std::to_string(kLevelOneY);
  return EnterRestaurant(houseX) + "300 touch-down 1 " + level + "\n304 touch-up 1 " + level + "\n";
}

void ExpectSpots(const std::string& png, std::initializer_list<SSpot> spots)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  ASSERT_EQ(width, 1280);
  for (const SSpot& spot : spots)
    ExpectColourNear(pixels, width, spot.x, spot.y, spot.colour, 16);
}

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
