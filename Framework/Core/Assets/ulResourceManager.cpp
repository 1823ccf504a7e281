#include "Framework/Core/Assets/ulResourceManager.h"

#include <algorithm>
#include <cctype>

namespace Ulmara {
namespace {

struct SState {
  std::string rootPath;
  std::vector<std::string> requested;
  std::vector<std::string> log;
};

SState& State()
{
  static SState state;
  return state;
}

std::string Upper(const char* text)
{
  std::string s = text ? text : "";
  for (char& c : s)
    c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

} // namespace

void CResourceManager::SetRootPath(const char* path)
{
  State().rootPath = path ? path : "";
  State().log.push_back("SetRootPath " + State().rootPath);
}

const std::string& CResourceManager::GetRootPath() { return State().rootPath; }

void CResourceManager::RequestGroup(const char* group)
{
  const std::string name = Upper(group);
  State().log.push_back("RequestGroup " + name);
  if (!IsGroupRequested(group))
    State().requested.push_back(name);
}

void CResourceManager::ReleaseGroup(const char* group)
{
  const std::string name = Upper(group);
  State().log.push_back("ReleaseGroup " + name);
  auto& requested = State().requested;
  requested.erase(std::remove(requested.begin(), requested.end(), name), requested.end());
}

bool CResourceManager::IsGroupRequested(const char* group)
{
  const auto& requested = State().requested;
  return std::find(requested.begin(), requested.end(), Upper(group)) != requested.end();
}

void CResourceManager::UnloadUnused() { State().log.push_back("UnloadUnused"); }
void CResourceManager::LoadRequested() { State().log.push_back("LoadRequested"); }
void CResourceManager::QueueRequested() { State().log.push_back("QueueRequested"); }
bool CResourceManager::IsIdle() { return true; }

const std::vector<std::string>& CResourceManager::GetCallLog() { return State().log; }

void CResourceManager::ResetForTests() { State() = SState{}; }

} // namespace Ulmara
