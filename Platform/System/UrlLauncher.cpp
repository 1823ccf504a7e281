/*
 * Hands an address to a desktop opener program. LaunchUrl checks the address, asks CurrentOpener
 * for the program and passes both to SpawnDetached, which waits until the exec has succeeded or
 * failed but not for the opener to finish. The opener set through SetUrlOpener is shared under a
 * mutex; without one, PATH is searched, provided a display is present.
 */
#include "Platform/System/UrlLauncher.h"

#include "Platform/System/Log.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Platform::System {
namespace {

std::mutex g_urlLauncherMutex;
std::optional<std::string> g_opener;

bool HasDisplay()
{
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

std::string FindOnPath(const char* program)
{
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // Empty entries are skipped: "/a::/b" tries "/a" and "/b" only. The last entry sets end to the
  // string's size, so start moves one past it and the loop ends.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos)
      end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + program;
      if (access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    start = end + 1;
  }
  return {};
}

std::string CurrentOpener()
{
  {
    std::lock_guard lock(g_urlLauncherMutex);
    // An opener set to an empty string is returned as it is, which switches launching off without
    // a search of PATH.
    if (g_opener)
      return *g_opener;
  }
  return HasDisplay() ? FindOnPath("xdg-open") : std::string();
}

// Starts the program in a grandchild so that it is never left as our zombie;
// a close-on-exec pipe tells whether the exec itself succeeded.
bool SpawnDetached(const std::string& program, const std::string& argument)
{
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0)
    return false;
  // Everything the children need is prepared before fork: after it only
  // async-signal-safe calls are allowed.
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};

  const pid_t child = fork();
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      const int devNull = open("/dev/null", O_RDONLY);
      if (devNull >= 0)
        dup2(devNull, STDIN_FILENO);
      // Marks the descriptors instead of closing them, because the pipe's write end is still
      // needed if execv fails. Once it succeeds, the opener holds only descriptors 0 to 2.
      close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
      execv(program.c_str(), argv);
      const int error = errno;
      ssize_t ignored = write(pipeFds[1], &error, sizeof error);
      (void)ignored;
      _exit(127);
    }
    // Leaving at once lets the parent's waitpid return quickly and hands the grandchild over to
    // another process to reap.
    _exit(grandchild < 0 ? 1 : 0);
  }
  // The parent must drop its own write end first, or the read below would never see the end of the
  // pipe.
  close(pipeFds[1]);
  if (child < 0) {
    close(pipeFds[0]);
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got;
  do {
    // A successful exec closes the last write end and gives 0 bytes; a failed one delivers its
    // errno.
    got = read(pipeFds[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  close(pipeFds[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  if (got > 0) {
    Platform::System::Log("OpenUrl: cannot run %s: %s\n", program.c_str(), std::strerror(execError));
    return false;
  }
  return true;
}

// An opener takes a leading '-' as an option, and no address has control
// characters (the usual opener is itself a script).
bool IsAcceptableAddress(const std::string& url)
{
  if (url.empty() || url[0] == '-')
    return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F)
      return false;
  return true;
}

} // namespace

bool LaunchUrl(const std::string& url)
{
  if (!IsAcceptableAddress(url)) {
    Platform::System::Log("OpenUrl: refused address\n");
    return false;
  }
  const std::string opener = CurrentOpener();
  if (opener.empty()) {
    Platform::System::Log("OpenUrl: %s\n", url.c_str());
    return false;
  }
  return SpawnDetached(opener, url);
}

void SetUrlOpener(std::optional<std::string> program)
{
  std::lock_guard lock(g_urlLauncherMutex);
  g_opener = std::move(program);
}

} // namespace Platform::System
