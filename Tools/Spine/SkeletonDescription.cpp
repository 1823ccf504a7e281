/*
 * Splits a description into words line by line and lets the caller's check decide on the one line
 * that holds any. ParseSkeletonName builds on this, taking a name as known when its builder
 * returns text.
 */
#include "Tools/Spine/SkeletonDescription.h"

#include <sstream>

namespace Tools {

bool ParseSkeletonLine(const std::string& text, const std::function<bool(const std::vector<std::string>&)>& accept,
                       const std::string& expected, std::vector<std::string>& words, std::string& error)
{
  words.clear();
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Without a '#', find returns npos and substr keeps the whole line.
    std::istringstream split(line.substr(0, line.find('#')));
    std::vector<std::string> found;
    for (std::string word; split >> word;)
      found.push_back(word);
    if (found.empty())
      continue;
    // A second line with words fails before accept is asked, even if it repeats the first.
    if (!words.empty() || !accept(found)) {
      error = "line " + std::to_string(number) + ": expected " + expected + ", once";
      words.clear();
      return false;
    }
    words = std::move(found);
  }
  if (words.empty()) {
    error = "no skeleton named";
    return false;
  }
  return true;
}

bool ParseSkeletonName(const std::string& text, std::string (*make)(const std::string&), const std::string& expected,
                       std::string& name, std::string& error)
{
  std::vector<std::string> words;
  const bool named = ParseSkeletonLine(
      text, [make](const std::vector<std::string>& line) { return line.size() == 1 && !make(line[0]).empty(); },
      expected, words, error);
  // On failure the name is emptied, so no earlier value lingers.
  name = named ? words[0] : std::string();
  return named;
}

} // namespace Tools
