#include "Platform/Companion/SystemInfo.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace Platform::Companion::SystemInfo {
namespace {

std::string ReadText(const char* path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}


// Values may be quoted with double or single quotes, and a backslash
// escapes the next character inside double quotes.
std::string Unquote(const std::string& value)
{
  if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
    return value;
  std::string out;
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    if (value.front() == '"' && value[i] == '\\' && i + 2 < value.size())
      ++i;
    out += value[i];
  }
  return out;
}

} // namespace

std::string ParseOsRelease(const std::string& text)
{
  std::istringstream lines(text);
  std::string line, pretty, name;
  while (std::getline(lines, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0)
      pretty = Unquote(line.substr(12));
    else if (line.rfind("NAME=", 0) == 0)
      name = Unquote(line.substr(5));
  }
  return pretty.empty() ? name : pretty;
}

std::string GetDeviceModel()
{
  std::string line;
  std::getline(std::ifstream("/sys/class/dmi/id/product_name"), line);
  return line;
}

std::string GetOperatingSystem()
{
  std::string text = ReadText("/etc/os-release");
  if (text.empty())
    text = ReadText("/usr/lib/os-release");
  return ParseOsRelease(text);
}

} // namespace Platform::Companion::SystemInfo
