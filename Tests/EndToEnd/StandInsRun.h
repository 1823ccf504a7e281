#pragma once
// The program run online against sr_standins on 127.0.0.1.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>

// How many times the text occurs.
size_t CountOf(const std::string& text, const std::string& part);

// sr_standins running in its own folder (its output is the journal of
// what the servers were sent) until stopped. extra adds to its settings
// (the backend's "offers", the wallet's "lootbox").
class StandIns {
public:
  explicit StandIns(const std::string& dir, const nlohmann::json& extra = nlohmann::json::object());
  ~StandIns() { Stop(); }
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;

  bool IsReady() const { return m_wallet != 0 && m_backend != 0; }
  // The program's settings for these servers, in its data folder; a
  // probe port, when given, decides whether the internet is there.
  void WriteOnlineSettings(const std::string& dir, int probePort = 0) const;
  std::string Journal() const { return m_dir + "/stdout.txt"; }
  std::string Text() const;
  // Ends the servers; true when they ended well.
  bool Stop();

private:
  int PortAfter(const std::string& prefix) const;

  std::string m_dir;
  pid_t m_child = -1;
  int m_wallet = 0, m_backend = 0;
};

// The program, run until the journal holds the text that many times and the
// screenshot of the input script is written, then stopped by a signal; its
// exit status, or -1 when it did not end well.
int RunUntil(const std::string& dir, const StandIns& servers, const std::string& input, const std::string& shot,
             const std::string& text, size_t count);
// Companion answers ("name=value" lines) that come while the program runs:
// added to its answers file once the script's screenshot afterShot is
// written, as a player's answer elsewhere comes at a point of the game.
struct SMidwayAnswers {
  std::string afterShot;
  std::string answers;
  // Then the program is stopped that long and continued, as when its
  // player's terminal stops it: the wall clock runs on meanwhile.
  int holdMs = 0;
  // Run while the program is stopped (only with holdMs).
  std::function<void()> whileHeld;
};
// arguments go to the program after the shared ones (such as "--date").
int RunUntil(const std::string& dir, const StandIns& servers, const std::string& input, const SMidwayAnswers& midway,
             const std::string& shot, const std::string& text, size_t count,
             const std::vector<std::string>& arguments = {});
// Several such points, in the order the run reaches them.
int RunUntil(const std::string& dir, const StandIns& servers, const std::string& input,
             const std::vector<SMidwayAnswers>& midways, const std::string& shot, const std::string& text,
             size_t count, const std::vector<std::string>& arguments = {});
