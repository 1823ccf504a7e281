/*
 * Loads a script text from a volume, a compressed volume file or a plain file, and runs it in its
 * bound Lua state. All three loaders read into a buffer with one spare byte and pass it to
 * SetText, which ends the text and clears the executed flag. A failed load returns before that
 * point and leaves the earlier text in place.
 */
#include "Framework/Core/Script/ulScript.h"

#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Ulmara {

namespace VFS = Zarn::VirtualFileSystem;

const char* CScript::GetChunkName() const
{
  return m_sFileName.IsEmpty() ? m_sName.c_str() : m_sFileName.c_str();
}

void CScript::SetText(std::unique_ptr<char[]> text, uint32_t size)
{
  // Needs the spare byte past the text. The stored size counts it: ten bytes of text give a size
  // of 11.
  text[size] = '\0';
  m_pText = std::move(text);
  m_uTextSize = size + 1;
  m_bExecuted = false;
}

bool CScript::Load(const char* path)
{
  VFS::CFile* file = path ? VFS::Open(path) : nullptr;
  if (!file)
    return false;
  const int size = file->GetSize();
  auto text = std::make_unique<char[]>(static_cast<size_t>(size) + 1);
  file->Read(text.get(), size, true);
  VFS::Close(file);
  SetText(std::move(text), static_cast<uint32_t>(size));
  m_sName = path;
  return true;
}

bool CScript::LoadZipped(const char* path)
{
  if (!path)
    return false;
  // The engine's reader refuses a length the packed data cannot hold and a
  // stream that ends early, so the length below is safe to allocate.
  std::vector<unsigned char> data;
  if (!VFS::LoadZFile((std::string(path) + ".z").c_str(), data))
    return false;
  const auto size = static_cast<uint32_t>(data.size());
  auto text = std::make_unique<char[]>(data.size() + 1);
  // An empty vector may give a null data pointer, which memcpy must not receive even for zero
  // bytes.
  if (size > 0)
    std::memcpy(text.get(), data.data(), size);
  SetText(std::move(text), size);
  m_sName = path;
  return true;
}

bool CScript::LoadFromFile(const char* path)
{
  FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file)
    return false;
  std::string content;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    content.append(buffer, n);
  std::fclose(file);
  // The stored size is the length plus one in 32 bits, so a length of UINT32_MAX would wrap to 0.
  if (content.size() >= UINT32_MAX)
    return false;
  const auto size = static_cast<uint32_t>(content.size());
  auto text = std::make_unique<char[]>(content.size() + 1);
  std::memcpy(text.get(), content.data(), content.size());
  SetText(std::move(text), size);
  m_sFileName = path;
  return true;
}

void CScript::Execute(bool force)
{
  // Returning without a state or text leaves the script unexecuted, so a later call can still run
  // it once both are set.
  if ((m_bExecuted && !force) || !m_pState || !m_pText)
    return;
  m_pState->MakeCurrent();
  // The whole text: a NUL inside it is the script's error, not its end.
  m_pState->Execute(m_pText.get(), m_uTextSize - 1, GetChunkName());
  m_bExecuted = true;
}

} // namespace Ulmara
