#include "Platform/Companion/Utils.h"

#include "Platform/System/DataFolder.h"
#include "Platform/System/WholeFile.h"
#include "Platform/Window/Window.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

namespace Platform::Companion::Utils {
namespace {

std::mutex g_identityMutex;
std::mutex g_hintMutex;
int g_hintWidth = 0, g_hintHeight = 0;

constexpr size_t kIdentityLength = 32;

bool IsIdentity(const std::string& text)
{
  if (text.size() != kIdentityLength)
    return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      return false;
  return true;
}

std::string MakeIdentity()
{
  static const char kDigits[] = "0123456789abcdef";
  std::random_device source;
  std::string text;
  while (text.size() < kIdentityLength)
    text += kDigits[source() % 16];
  return text;
}

} // namespace

std::string GetIdentityText()
{
  std::lock_guard lock(g_identityMutex);
  const std::string folder = System::GetDataFolder();
  const std::string path = folder + "companion-identity";
  std::string text;
  std::getline(std::ifstream(path, std::ios::binary), text);
  if (IsIdentity(text))
    return text;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  text = MakeIdentity();
  // An identity that changes with every call would be worse than none.
  return System::WriteWholeFile(path, text + "\n", "Companion") ? text : std::string();
}

std::string EscapeText(const std::string& text)
{
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c < 0x80 && std::isalnum(c)) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += char(c);
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

void SetWindowSizeHint(int width, int height)
{
  std::lock_guard lock(g_hintMutex);
  g_hintWidth = width;
  g_hintHeight = height;
}

void ApplyViewSettings()
{
  std::lock_guard lock(g_hintMutex);
  Window::SetOpenWindowMinimumSize(g_hintWidth, g_hintHeight);
}

} // namespace Platform::Companion::Utils
