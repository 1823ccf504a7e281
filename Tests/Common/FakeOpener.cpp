/*
 * Stands in for a URL opener with a generated shell script and reads back what it recorded. Each
 * run leaves one file beside the script, named by process id, and WaitForRuns polls the folder
 * until enough of them exist.
 */
#include "Tests/Common/FakeOpener.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

FakeOpener::FakeOpener(const std::string& folder) : m_folder(folder), m_path(folder + "/opener")
{
  std::ofstream script(m_path);
  // Each run writes its argument count and arguments, one per line, and
  // renames the file into place so a reader never sees half a record.
  script << "#!/bin/sh\n"
            "out=\"$0.run.$$\"\n"
            "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.tmp\"\n"
            "mv \"$out.tmp\" \"$out\"\n";
  // Closing flushes the text and ends the write access, since Linux refuses to execute a file
  // still open for writing.
  script.close();
  chmod(m_path.c_str(), 0755);
}

std::vector<std::vector<std::string>> FakeOpener::Runs() const
{
  std::vector<std::vector<std::string>> runs;
  for (const fs::directory_entry& entry : fs::directory_iterator(m_folder)) {
    const std::string name = entry.path().filename().string();
    // Skips the script itself and records not yet renamed.
    if (name.rfind("opener.run.", 0) != 0 || name.find(".tmp") != std::string::npos)
      continue;
    std::ifstream in(entry.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    runs.push_back(lines);
  }
  return runs;
}

std::vector<std::vector<std::string>> FakeOpener::WaitForRuns(size_t count) const
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::vector<std::vector<std::string>> runs = Runs();
  // At the deadline the result may hold fewer runs than asked for.
  while (runs.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    runs = Runs();
  }
  return runs;
}
