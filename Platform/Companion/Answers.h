#pragma once
#include <string>

// What the companion stand-ins answer when no test has told them: the
// "companion-answers" file in the data folder, one "key=value" a line.
namespace Platform::Companion {

// "" when the file or the key is missing. Read on each call: a test may
// rewrite the file between two calls.
std::string ReadAnswer(const std::string& key);

} // namespace Platform::Companion
