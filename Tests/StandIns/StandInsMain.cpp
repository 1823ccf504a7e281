// sr_standins: the wallet server and the backend on 127.0.0.1, for running
// saucepan against them by hand or in the end-to-end runs, until SIGINT or
// SIGTERM.
//
//   sr_standins --settings FILE
//
// FILE is in the form of the program's "online.json": "signingKey" and
// "backendKey" sign the answers; the port of "walletAddress" and
// "backendProductionPort" are where the servers listen (an ephemeral port
// when either is missing). Optional: "offers", the offer records every
// backend answer carries (as BackendStandIn.h completes them), "lootbox",
// the box a loot-box "get" is given ({"rewards": "<rewards JSON>", "id":
// "..."}), and "lootboxFromGet", the
// first "get" that finds it (1 when missing), and "walletActive", true for
// accounts in active mode (passive when missing), "contentPacks", the
// packs the backend's content list offers ([{"name": pack, "files": {name
// inside the pack: text}}], built beside FILE), and "contentBrokenMirror",
// true to list a content server that fails every archive first; "walletFlags", "redeem",
// "walletVerdict", "walletFields", "walletFirstFields", "walletGift" and
// "walletNotices" as WalletStandInAnswers.h reads them; "clockStart", the
// UTC second the servers' clock starts at (the machine's clock when
// missing), to meet a game started with "--date"; "backendPushed", what
// every backend answer carries besides offers, and "backendErrors", the
// errors it answers the first requests of a command with, and
// "offerStates", the offers' states the backend keeps for the client from
// the start, with the client's blobs kept and handed back (BackendStandIn.h). It prints "wallet 127.0.0.1:<port>",
// "backend 127.0.0.1:<port>" and "ready", then one line per request served.
#include "Tests/StandIns/BackendStandIn.h"
#include "Tests/StandIns/StandInClock.h"
#include "Tests/StandIns/WalletStandIn.h"

#include <nlohmann/json.hpp>

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace {

std::mutex g_outputLock;

// Whole lines, flushed, so a reader of the output never sees half of one.
void PrintLine(const std::string& line)
{
  std::lock_guard hold(g_outputLock);
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
}

std::string TextMember(const nlohmann::json& settings, const char* name)
{
  const auto it = settings.find(name);
  return it != settings.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// 0 unless a port from 1 to 65535.
uint16_t BackendPort(const nlohmann::json& settings)
{
  const auto it = settings.find("backendProductionPort");
  if (it == settings.end() || !it->is_number_unsigned())
    return 0;
  const uint64_t port = it->get<uint64_t>();
  return port <= 65535 ? uint16_t(port) : 0;
}

// The port after the last colon of "host:port", or 0.
uint16_t WalletPort(const std::string& address)
{
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon + 1 == address.size() || address.size() - colon > 6)
    return 0;
  unsigned port = 0;
  for (size_t i = colon + 1; i < address.size(); ++i) {
    if (address[i] < '0' || address[i] > '9')
      return 0;
    port = port * 10 + unsigned(address[i] - '0');
  }
  return port <= 65535 ? uint16_t(port) : 0;
}

int Usage()
{
  std::fputs("usage: sr_standins --settings FILE\n", stderr);
  return 2;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 3 || std::strcmp(argv[1], "--settings") != 0)
    return Usage();
  std::ifstream file(argv[2], std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  const nlohmann::json settings = nlohmann::json::parse(text.str(), nullptr, false);
  if (!file || !settings.is_object()) {
    // The file holds the keys: only its name is shown.
    std::fprintf(stderr, "sr_standins: %s is not a JSON object\n", argv[2]);
    return 2;
  }
  if (const auto start = settings.find("clockStart"); start != settings.end() && start->is_number_integer())
    StartStandInClockAt(start->get<int64_t>());
  // The servers' threads inherit the mask, so the signals wait for sigwait.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  try {
    const auto lootbox = settings.find("lootbox");
    const auto offers = settings.find("offers");
    const auto packs = settings.find("contentPacks");
    const std::string folder = std::filesystem::path(argv[2]).parent_path().string();
    WalletStandIn wallet(TextMember(settings, "signingKey"), WalletPort(TextMember(settings, "walletAddress")),
                         PrintLine, lootbox != settings.end() && lootbox->is_object() ? lootbox->dump() : "",
                         settings.value("lootboxFromGet", 1), settings.value("walletActive", false),
                         SWalletStandInPlan::FromSettings(settings));
    BackendStandIn backend(TextMember(settings, "backendKey"), BackendPort(settings), PrintLine,
                           offers != settings.end() && offers->is_array() ? *offers : nlohmann::json::array(),
                           packs != settings.end() ? *packs : nlohmann::json::array(),
                           (folder.empty() ? std::string(".") : folder) + "/packs-scratch");
    if (const auto pushed = settings.find("backendPushed"); pushed != settings.end() && pushed->is_object())
      backend.SetPushedData(*pushed);
    if (const auto errors = settings.find("backendErrors"); errors != settings.end())
      backend.SetErrors(*errors);
    if (settings.value("contentBrokenMirror", false))
      backend.PutBrokenMirrorFirst();
    if (const auto states = settings.find("offerStates"); states != settings.end())
      backend.KeepBlobs(*states);
    PrintLine("wallet 127.0.0.1:" + std::to_string(wallet.Port()));
    PrintLine("backend 127.0.0.1:" + std::to_string(backend.Port()));
    PrintLine("ready");
    int signal = 0;
    sigwait(&stops, &signal);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sr_standins: %s\n", error.what());
    return 1;
  }
  return 0;
}
