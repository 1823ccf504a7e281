#pragma once
#include <string>
#include <vector>

// Stand-in for the companion component's parameters object: properties set
// by numeric id, kept in the order they were set so they can be followed.
namespace Platform::Companion::Parameters {

struct Property {
  int id = 0;
  bool isText = false;
  std::string text;
  int integer = 0;
};

void SetText(int id, const std::string& value);
void SetInteger(int id, int value);
// Activation starts from an empty list.
void Reset();
std::vector<Property> GetProperties();

} // namespace Platform::Companion::Parameters
