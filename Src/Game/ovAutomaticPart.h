#pragma once
#include <string>
#include <vector>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CItemNode;
struct SApparatusUpgrade;
struct SAutomaticMachine;

// The automatic part of an appliance: the pictures, effects, output node and
// cycle of the machine a special offer adds to it.
struct SAutomaticPart {
  // Bits of the flag word; the save keeps the word as it is.
  static constexpr int kWorking = 0x01;
  static constexpr int kTaken = 0x02;
  static constexpr int kFinished = 0x04;
  static constexpr int kAutomaticAvailable = 0x08;
  static constexpr int kAutomaticMode = 0x10;

  SAutomaticPart(const char* name, const char* nameId);
  ~SAutomaticPart();
  SAutomaticPart(const SAutomaticPart&) = delete;
  SAutomaticPart& operator=(const SAutomaticPart&) = delete;

  // Sprites, effects and the main object.
  void SetVisible(bool visible);
  // Forgets the layout's objects.
  void Clear();
  bool Has(int bits) const { return (flags & bits) != 0; }
  void Set(int bits, bool on) { flags = on ? (flags | bits) : (flags & ~bits); }

  bool hasSpineMain = false;
  float timer = 0.0f;
  float effectLeadTime = 0.0f; // the effects stop this long before the cycle ends
  std::string name;
  std::string nameId;
  SAutomaticMachine* machine = nullptr;  // not owned
  SApparatusUpgrade* levelRecord;        // owned
  CItemNode* itemNode = nullptr;         // owned; where the output waits
  int flags = 0;
  Ulmara::Layout::IObject* mainObject = nullptr; // the layout's Spine object
  std::vector<Ulmara::Layout::IObject*> effects;
  std::vector<Ulmara::Layout::IObject*> sprites;
  bool available = false; // follows the appliance's available flag
};

} // namespace Ovenfly
