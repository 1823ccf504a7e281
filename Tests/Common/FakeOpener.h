#pragma once
#include <string>
#include <vector>

// A stand-in for the desktop's URL opener: a small program that records the
// arguments of each run in its own file beside it.
class FakeOpener {
public:
  // Writes the program into the folder.
  explicit FakeOpener(const std::string& folder);

  const std::string& Path() const { return m_path; }

  // Waits (up to a generous limit) until at least count runs have been
  // recorded and returns all runs so far, each as its argument count (as
  // text) followed by the arguments.
  std::vector<std::vector<std::string>> WaitForRuns(size_t count) const;

private:
  std::vector<std::vector<std::string>> Runs() const;
  std::string m_folder;
  std::string m_path;
};
