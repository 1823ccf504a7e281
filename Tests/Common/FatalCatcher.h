#pragma once
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

// The test binaries end a fatal report by throwing this instead of ending the
// process, so a fatal check can be asserted.
struct FatalCaught : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs the statement and returns the fatal report's dialog text, or fails the
// test when no fatal error was reported.
#define SR_EXPECT_FATAL(statement, expectedSubstring)                            \
  do {                                                                           \
    bool srFatalSeen = false;                                                    \
    try {                                                                        \
      statement;                                                                 \
    } catch (const FatalCaught& srFatal) {                                       \
      srFatalSeen = true;                                                        \
      EXPECT_NE(std::string(srFatal.what()).find(expectedSubstring), std::string::npos) \
          << "fatal text: " << srFatal.what();                                   \
    }                                                                            \
    EXPECT_TRUE(srFatalSeen) << "expected a fatal error: " << (expectedSubstring); \
  } while (0)

// A fresh, empty temporary folder, private to the running test.
std::string MakeTestDir(const std::string& name);
