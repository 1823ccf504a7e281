#pragma once
#include <string>
#include <vector>

namespace Platform::System {

// Where the wallet server, the backend and the connectivity probes are, read from
// "online.json" in the data folder. The program never writes the file; a
// missing or unreadable one leaves every field empty, so nothing is sent.
struct OnlineSettings {
  // "host:port" of the wallet server.
  std::string walletAddress;
  // Shared with the wallet server; never logged.
  std::string signingKey;
  // "host" or "host:port" each.
  std::vector<std::string> probeHosts;
  // Runs against loopback stand-ins have no internet route to report.
  bool networkAvailable = false;
  // The backend's configuration hosts; a port of 0 keeps the standard one.
  std::string backendDevelopmentHost;
  std::string backendProductionHost;
  int backendDevelopmentPort = 0;
  int backendProductionPort = 0;
  // The backend's application key; never logged.
  std::string backendKey;
  // The companion component's password; never logged.
  std::string companionPassword;
  // The address of the game's page on the social network; empty opens none.
  std::string socialPageAddress;
  // The address of any public page of the social network, "{page}" standing
  // for the page's name; empty opens none.
  std::string socialPagePattern;
  // "https://host" of the maker's support pages; empty opens none.
  std::string supportPageOrigin;
  // The maker's terms-and-privacy page; empty opens none.
  std::string termsPageAddress;
  // "host:port" of this machine: when given, the internet is taken to be
  // there exactly while a connection to it can be made (tests point it at a
  // closed port to play offline); empty leaves the machine's routes to tell.
  std::string connectivityProbe;
};

// A name or address of this machine itself: only there may a server be
// spoken to without TLS.
bool IsLoopbackHost(const std::string& host);

// Read once per data folder; later calls answer from memory.
OnlineSettings GetOnlineSettings();

} // namespace Platform::System
