/*
 * Turns the command line into a ShellOptions record and tests what it names before the game
 * starts. ParseShellOptions judges only the text of the arguments; CheckShellPaths then looks at
 * the disk, so it runs after the caller has filled in a default content folder. ReadScriptFile
 * loads a script under the size limit that CheckShellPaths also applies to the start-up script.
 * Problems come back as message text, and printing them is left to the caller.
 */
#include "Shell/ShellOptions.h"

#include "Platform/System/Clock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

const char* ShellUsage()
{
  return "usage: saucepan [--help] [--headless] [--frames N] [--size WxH] [--data-dir DIR]\n"
         "                [--content DIR] [--screenshot FILE.png] [--input FILE] [--audio-out FILE.wav]\n"
         "                [--startup-script FILE] [--store FILE.json] [--date YYYY-MM-DD]\n"
         "'saucepan --help' tells what each option does, the keys and the languages.\n";
}

// The folders come from the caller, but the option list, the 1280x720 default and the exit
// statuses are plain text and must be kept in step with the parser, ShellOptions and main by hand.
std::string ShellHelp(const std::string& defaultContent, const std::string& defaultDataFolder,
                      std::span<const char* const> languages)
{
  std::string languageList;
  for (const char* language : languages)
    languageList += std::string(languageList.empty() ? "" : " ") + language;
  return "usage: saucepan [OPTION]...\n"
         "Plays Saucepan Rush in a window, or headless when there is no display.\n"
         "\n"
         "Options:\n"
         "  -h, --help             print this help and end\n"
         "  --headless             run without a window, even with a display\n"
         "  --frames N             end after N frames of 1/50 s game time each, however\n"
         "                         fast the machine makes them\n"
         "  --size WxH             the window's first size, or the headless screen's, in\n"
         "                         pixels (default: 1280x720); the game shows 4:3 to\n"
         "                         16:9 and bars the rest; resized during a run, the\n"
         "                         window shows that shape scaled with bars, and the\n"
         "                         next start fits the new shape\n"
         "  --data-dir DIR         keep saves and local settings in DIR\n"
         "                         (default: " + defaultDataFolder + ")\n"
         "  --content DIR          play the content built in DIR\n"
         "                         (default: " + defaultContent + ")\n"
         "  --screenshot FILE.png  write the last frame to FILE.png at the end\n"
         "  --input FILE           play the scripted input in FILE: one \"<frame> <event>\"\n"
         "                         a line (touch, mouse, key, screenshot, page and dialog\n"
         "                         events)\n"
         "  --audio-out FILE.wav   headless: write the sound to FILE.wav; with --frames\n"
         "                         it holds N/50 s, the run's game time\n"
         "  --startup-script FILE  run the Lua file FILE after the content's start-up\n"
         "                         script\n"
         "  --store FILE.json      the local store's catalogue\n"
         "                         (default: StoreCatalogue.json in the content folder)\n"
         "  --date YYYY-MM-DD[THH:MM]\n"
         "                         start the game's clock at that local date (noon unless\n"
         "                         a time is given) and let it run on; for tests and demos\n"
         "                         of dated content such as holidays (default: the\n"
         "                         machine's clock)\n"
         "\n"
         "Keys and mouse:\n"
         "  Escape                 skips a start-up logo (so does any other game key);\n"
         "                         on the restaurant map it asks whether to quit\n"
         "  left button            a click or drag plays as a tap or drag of a finger\n"
         "  Ctrl+C                 ends the run cleanly; a second one ends it at once\n"
         "  Ctrl+Z                 stops the game until it is continued (fg)\n"
         "  closing the window ends the game\n"
         "\n"
         "Language:\n"
         "  the language chosen in the game's Options; until one is chosen, the first\n"
         "  of the system's languages (LANGUAGE, a list such as \"de:fr\", then LC_ALL,\n"
         "  then LANG) that the game has, else English; on a fresh data folder, run\n"
         "  for example: LANGUAGE=de saucepan\n"
         "  The game's languages: " + languageList + "\n"
         "\n"
         "Exit status: 0 when the run ended well, 1 when the game failed or a picture\n"
         "could not be written, 2 for unusable options, 70 for a fatal error.\n";
}

namespace {

// What the engine reads before any content script runs: its built-in
// programs and the system data package.
constexpr const char* kStartupContentFiles[] = {"SimpleGeometry_Tex_VS.cso", "VFS/SystemData.PK2"};

// The shift turns bytes into whole MiB for the message: 4194304 >> 20 is 4.
std::string TooLarge(const std::string& path)
{
  return path + " is larger than " + std::to_string(kMaxScriptFileSize >> 20) + " MiB";
}

// The options that take a text value, kept as given.
std::string* StringOption(ShellOptions& options, const std::string& arg)
{
  // The pointers lead into the caller's options. A new plain text option needs a field and a row
  // here; the parser then handles it without a branch of its own.
  const std::pair<const char*, std::string*> table[] = {
      {"--data-dir", &options.dataDir},     {"--content", &options.contentDir},
      {"--screenshot", &options.screenshot}, {"--input", &options.inputScript},
      {"--audio-out", &options.audioOut},   {"--startup-script", &options.startupScript},
      {"--store", &options.storeCatalogue},
  };
  for (const auto& [name, field] : table)
    if (arg == name)
      return field;
  return nullptr;
}

// The UTC second of "YYYY-MM-DD" (local noon) or "YYYY-MM-DDTHH:MM" (local
// time); none for any other text or a date the calendar lacks.
std::optional<int64_t> ParseClockStart(const std::string& text)
{
  // hour starts at 12 because the date-only form never writes it, which gives local noon.
  int year = 0, month = 0, day = 0, hour = 12, minute = 0, used = 0;
  // %n stores how many characters were read, so comparing it with the length refuses trailing
  // text. "2030-12-24T18:30" also yields three numbers here, but used is 10 and the length 16, so
  // the second pattern is tried.
  const bool dateOnly = std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) == 3 &&
                        size_t(used) == text.size();
  const bool withTime = !dateOnly &&
                        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%n", &year, &month, &day, &hour, &minute,
                                    &used) == 5 &&
                        size_t(used) == text.size();
  // %2d accepts a sign, so "-5" can be read as an hour or minute and needs the tests below zero.
  // Years from 1971 keep the result positive in every time zone, clear of the -1 that means the
  // machine's clock.
  if ((!dateOnly && !withTime) || year < 1971 || year > 2037 || hour > 23 || minute > 59 || hour < 0 || minute < 0)
    return std::nullopt;
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  const int64_t seconds = Platform::System::FromLocalCalendar(fields);
  // A day past its month's end comes back as another date.
  const std::tm back = Platform::System::ToLocalCalendar(seconds);
  // 2030-02-30 comes back as 2 March, with tm_mon 2 instead of 1, and is refused. The same
  // comparison catches a month such as 0 or 13, so month and day need no range test above.
  if (back.tm_year != fields.tm_year || back.tm_mon != fields.tm_mon || back.tm_mday != day)
    return std::nullopt;
  return seconds;
}

// Empty when the file can be written; one made only to find out goes again.
std::string WriteProblem(const std::string& path)
{
  std::error_code error;
  // Must be asked before fopen, which creates a missing file and would make every writable path
  // look as if it had existed.
  const bool existed = std::filesystem::exists(path, error);
  // Append mode shows that the path can be opened for writing without emptying a file already
  // there, as "wb" would.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file)
    return std::strerror(errno);
  std::fclose(file);
  if (!existed)
    std::remove(path.c_str());
  return {};
}

} // namespace

// Both sides are parsed into locals first, so a good width with a bad height changes nothing. The
// split is at the first x; in "10x20x30" the second side is "20x30" and fails the digit test.
bool ParseSize(const std::string& text, int& width, int& height)
{
  const size_t x = text.find('x');
  if (x == std::string::npos)
    return false;
  auto side = [](const std::string& digits, int& out) {
    // At most five digits reach std::stoi, so it cannot throw for overflow: 99999 still fits an
    // int and is then refused by the range test.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    out = std::stoi(digits);
    return out >= 1 && out <= kMaxScreenSide;
  };
  int w = 0, h = 0;
  if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h))
    return false;
  width = w;
  height = h;
  return true;
}

// A repeated option keeps its last value. Parsing does not stop at --help, so a bad argument after
// it still fails, and on failure the fields set so far stay changed.
bool ParseShellOptions(int argc, char** argv, ShellOptions& options, std::string& error)
{
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "missing value for " + arg;
        return false;
      }
      // Moves the outer loop's index on as well, so the value is not read as an option next.
      out = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      std::string text;
      if (!value(text))
        return false;
      char* end = nullptr;
      // strtol reports overflow through errno, returning a clamped number, and does not clear an
      // old value.
      errno = 0;
      const long frames = std::strtol(text.c_str(), &end, 10);
      // Empty text leaves end on the terminator just as a good number does, so it has its own
      // test; "12a" stops at the a. Refusing negative counts keeps -1 as the mark of a run without
      // a frame limit.
      if (text.empty() || *end != '\0' || frames < 0 || errno == ERANGE) {
        error = "bad frame count: " + text;
        return false;
      }
      options.frames = frames;
    } else if (arg == "--date") {
      std::string text;
      if (!value(text))
        return false;
      const std::optional<int64_t> start = ParseClockStart(text);
      if (!start) {
        error = "bad date: " + text + " (YYYY-MM-DD or YYYY-MM-DDTHH:MM)";
        return false;
      }
      options.clockStart = *start;
    } else if (arg == "--size") {
      std::string text;
      if (!value(text))
        return false;
      if (!ParseSize(text, options.width, options.height)) {
        error = "bad size (WxH, each 1 to " + std::to_string(kMaxScreenSide) + "): " + text;
        return false;
      }
    } else if (std::string* out = StringOption(options, arg)) {
      if (!value(*out))
        return false;
    } else {
      error = "unknown option: " + arg;
      return false;
    }
  }
  return true;
}

std::string CheckShellPaths(const ShellOptions& options)
{
  // With an error_code these calls return false instead of throwing, so a path that cannot be
  // examined is reported like a missing one.
  std::error_code error;
  if (!options.contentDir.empty() && !std::filesystem::is_directory(options.contentDir, error))
    return "no content folder " + options.contentDir;
  // Told here, not as a fatal error about the first file the engine misses.
  for (const char* file : kStartupContentFiles)
    if (!options.contentDir.empty() && !std::filesystem::exists(options.contentDir + "/" + file, error))
      return options.contentDir + " is not a content folder: it has no " + file;
  if (!options.storeCatalogue.empty() && !std::filesystem::is_regular_file(options.storeCatalogue, error))
    return "no store catalogue " + options.storeCatalogue;
  for (const std::string* path : {&options.audioOut, &options.screenshot}) {
    if (path->empty())
      continue;
    const std::string problem = WriteProblem(*path);
    if (!problem.empty())
      return "cannot write " + *path + ": " + problem;
  }
  // Read once started; one that is missing or cannot be read whole (a
  // device, a pipe, a runaway file) is a bad option, told before anything
  // starts.
  if (!options.startupScript.empty()) {
    std::error_code error;
    const auto status = std::filesystem::status(options.startupScript, error);
    if (!std::filesystem::exists(status))
      return "no start-up script " + options.startupScript;
    if (!std::filesystem::is_regular_file(status))
      return options.startupScript + " is not a regular file";
    if (std::filesystem::file_size(options.startupScript, error) > kMaxScriptFileSize)
      return TooLarge(options.startupScript);
  }
  return {};
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error)
{
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  text.clear();
  char buffer[4096];
  size_t n = 0;
  // The loop goes on at exactly the limit: a file of 4194304 bytes fills 1024 blocks, and one more
  // read either finds its end or takes text over the limit. Input without an end therefore stops
  // after that extra block.
  while (text.size() <= kMaxScriptFileSize && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    text.append(buffer, n);
  // fread gives 0 at the end and on an error alike; ferror tells them apart and must be asked
  // before the file is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (text.size() > kMaxScriptFileSize) {
    error = TooLarge(path);
    return false;
  }
  if (failed) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

bool ShouldRunHeadless(const ShellOptions& options)
{
  if (options.headless)
    return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display, and one filled variable is enough:
  // WAYLAND_DISPLAY alone leads to a windowed run.
  return !(x11 && *x11) && !(wayland && *wayland);
}
