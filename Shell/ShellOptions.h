#pragma once
#include <cstddef>
#include <span>
#include <string>

// Command line of the `saucepan` program.
struct ShellOptions {
  bool help = false;
  bool headless = false;
  long frames = -1; // -1: until the window closes or the program is told to end
  // The window's first size, and the headless screen's, in pixels.
  int width = 1280, height = 720;
  std::string dataDir;
  std::string contentDir;
  std::string screenshot;
  std::string inputScript;
  std::string audioOut; // headless: the sound output goes to this WAV file
  // A start-up script read from outside the packages; runs only when named.
  std::string startupScript;
  // The local store's catalogue; empty: the demo content's.
  std::string storeCatalogue;
  // --date: the UTC second the game's clock starts at (the local date's
  // noon, or its time when given); -1: the machine's clock.
  int64_t clockStart = -1;
};

// The largest side --size takes: a frame is kept in memory, four bytes a pixel.
constexpr int kMaxScreenSide = 8192;
// A screen size in whole pixels, "1024x768", each side 1 to kMaxScreenSide;
// false, leaving both untouched, for anything else.
bool ParseSize(const std::string& text, int& width, int& height);
// False with a message for an unknown option or a missing or bad value.
bool ParseShellOptions(int argc, char** argv, ShellOptions& options, std::string& error);
const char* ShellUsage();
// The whole help: a line for each option, the default folders, the keys, how
// a language is picked and the exit statuses.
std::string ShellHelp(const std::string& defaultContent, const std::string& defaultDataFolder,
                      std::span<const char* const> languages);
// Empty when the folders and files the options name can be used; otherwise
// what is wrong, naming the path.
std::string CheckShellPaths(const ShellOptions& options);
// The most bytes an input or start-up script may have: a device such as
// /dev/zero or a runaway file is refused, not read without end.
constexpr size_t kMaxScriptFileSize = size_t(4) << 20;
// Reads a script file an option names, never past kMaxScriptFileSize bytes;
// false comes with a message naming the path.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);
// Headless when asked, or when there is no display to open a window on.
bool ShouldRunHeadless(const ShellOptions& options);
