#pragma once
#include <cstdlib>
#include <string>
#include <sys/wait.h>

// Runs the built srtool with the arguments (its stderr silenced) and gives
// its exit status, or -1 when it did not exit normally.
inline int RunSrtool(const std::string& arguments)
{
  const std::string command = std::string(SR_SRTOOL_PATH) + " " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
