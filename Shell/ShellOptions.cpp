#include "Shell/ShellOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

const char* ShellUsage()
{
  return "usage: saucepan [--help] [--headless] [--frames N] [--data-dir DIR] [--content DIR]\n"
         "                [--screenshot FILE.png] [--input FILE] [--audio-out FILE.wav]\n"
         "                [--startup-script FILE] [--store FILE.json]\n";
}

namespace {

std::string TooLarge(const std::string& path)
{
  return path + " is larger than " + std::to_string(kMaxScriptFileSize >> 20) + " MiB";
}

// The options that take a text value, kept as given.
std::string* StringOption(ShellOptions& options, const std::string& arg)
{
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

// Empty when the file can be written; one made only to find out goes again.
std::string WriteProblem(const std::string& path)
{
  std::error_code error;
  const bool existed = std::filesystem::exists(path, error);
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file)
    return std::strerror(errno);
  std::fclose(file);
  if (!existed)
    std::remove(path.c_str());
  return {};
}

} // namespace

bool ParseShellOptions(int argc, char** argv, ShellOptions& options, std::string& error)
{
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "missing value for " + arg;
        return false;
      }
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
      errno = 0;
      const long frames = std::strtol(text.c_str(), &end, 10);
      if (text.empty() || *end != '\0' || frames < 0 || errno == ERANGE) {
        error = "bad frame count: " + text;
        return false;
      }
      options.frames = frames;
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
  std::error_code error;
  if (!options.contentDir.empty() && !std::filesystem::is_directory(options.contentDir, error))
    return "no content folder " + options.contentDir;
  if (!options.storeCatalogue.empty() && !std::filesystem::is_regular_file(options.storeCatalogue, error))
    return "no store catalogue " + options.storeCatalogue;
  for (const std::string* path : {&options.audioOut, &options.screenshot}) {
    if (path->empty())
      continue;
    const std::string problem = WriteProblem(*path);
    if (!problem.empty())
      return "cannot write " + *path + ": " + problem;
  }
  // Read once started, where one that cannot be opened is only logged; one
  // that cannot be read whole (a device, a pipe, a runaway file) is a bad
  // option, told before anything starts.
  if (!options.startupScript.empty()) {
    std::error_code error;
    const auto status = std::filesystem::status(options.startupScript, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
      return options.startupScript + " is not a regular file";
    if (std::filesystem::is_regular_file(status) &&
        std::filesystem::file_size(options.startupScript, error) > kMaxScriptFileSize)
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
  while (text.size() <= kMaxScriptFileSize && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    text.append(buffer, n);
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
  return !(x11 && *x11) && !(wayland && *wayland);
}
