#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Tools {

// A skeleton description names one skeleton on a line of its own, with any
// arguments after it; '#' starts a comment. `accept` checks the line's
// words. False with the reason when no line names one, a second line does,
// or `accept` refuses it; `expected` says what the line should hold.
bool ParseSkeletonLine(const std::string& text, const std::function<bool(const std::vector<std::string>&)>& accept,
                       const std::string& expected, std::vector<std::string>& words, std::string& error);

// The common case: the line is a name alone that `make` writes a skeleton
// for (a non-empty text).
bool ParseSkeletonName(const std::string& text, std::string (*make)(const std::string&), const std::string& expected,
                       std::string& name, std::string& error);

} // namespace Tools
