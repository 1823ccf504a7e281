/*
 * Reads the slot machine's XML configuration into the dialog and runs its light sequences. Loading
 * replaces the steps, sequences, reel settings, costs, prizes and chances, then starts sequence 1.
 * Per frame, the sequence update switches lights on or off by group and number, and the fade
 * update moves each light's alpha towards that state. Sequence 0 means nothing runs; otherwise the
 * current sequence has entries and the current entry is a valid index into them.
 */
#include "Src/Dialogs/LootBox/ovSlotMachineDialog.h"

#include <algorithm>
#include <cstring>
#include <tinyxml2.h>

#include "Platform/System/Log.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovXmlRead.h"

namespace Ovenfly {

namespace {

using tinyxml2::XMLElement;
using Platform::System::Log;

// Alpha units per second: a full fade from 0 to 255 takes about 0.085 seconds.
constexpr float kFadePerSecond = 3000.0f;
// Steps whose times are all 0 would otherwise be applied without end.
constexpr int kMaxStepsPerFrame = 10000;

bool IsId(int id) { return id >= 1 && id < CSlotMachineDialog::kIds; }
bool IsReel(int nr) { return nr >= 1 && nr <= CSlotMachineDialog::kReels; }

// A name that matches none of the four, an empty one included, falls to Bottom.
int LightGroup(const std::string& name)
{
  static constexpr const char* kNames[] = {"Blue", "Green", "Violet", "Yellow"};
  for (int group = 0; group < 4; ++group)
    if (name == kNames[group])
      return group;
  return CSlotMachineDialog::Bottom;
}

} // namespace

int CSlotMachineDialog::WinSize(int button, int subtype, int type) const
{
  if (button < 0 || button >= kReels || subtype < 0 || subtype >= 3)
    return 0;
  // The comparison gives 1 for Coin and 0 for Gem, the same index the loader writes; both places
  // must change together.
  return m_winSizes[button][subtype][type == Coin];
}

// The lights in m_lights stay, as they come from AddLight and not from the configuration.
void CSlotMachineDialog::ClearConfig()
{
  for (auto& step : m_steps)
    step.clear();
  for (SSequence& sequence : m_sequences)
    sequence = {};
  m_iWinSequence = 1;
  m_iHighestSequence = 0;
  std::fill(std::begin(m_costs), std::end(m_costs), 0);
  std::fill(&m_winSizes[0][0][0], &m_winSizes[0][0][0] + sizeof m_winSizes / sizeof(int), 0);
  m_chances.clear();
  m_iSequence = 0;
  m_iEntry = 0;
  for (SReel& reel : m_reels)
    reel.settings = {};
}

void CSlotMachineDialog::LoadLightsConfig()
{
  ClearConfig();
  // Without a root everything stays cleared, so StartSequence(1) below finds no entries and leaves
  // the lights stopped.
  WithXmlFile(kConfigName, [this](const XMLElement* root) {
    if (!root)
      return;
    Xml::ForEachChild(root->FirstChildElement("Steps"), "Step", [this](const XMLElement* step) {
      const int id = Xml::Int(step, "ID");
      if (!IsId(id))
        return;
      Xml::ForEachChild(step, "Light", [&](const XMLElement* light) {
        // Steps that share an ID add up: their changes append to one list and are applied in file
        // order.
        m_steps[size_t(id)].push_back(
            {LightGroup(Xml::Text(light, "Name")), Xml::Int(light, "Nr"), Xml::Text(light, "Visible") == "true"});
      });
    });
    Xml::ForEachChild(root->FirstChildElement("StepSequences"), "Sequence", [this](const XMLElement* e) {
      const int id = Xml::Int(e, "ID");
      if (!IsId(id))
        return;
      SSequence& sequence = m_sequences[size_t(id)];
      sequence.repeat = Xml::Int(e, "Repeat");
      sequence.next = Xml::Int(e, "Next");
      // If several sequences are marked, the last one read wins.
      if (Xml::Text(e, "WinSequence") == "true")
        m_iWinSequence = id;
      m_iHighestSequence = std::max(m_iHighestSequence, id);
      Xml::ForEachChild(e, "DoStep", [&](const XMLElement* step) {
        sequence.entries.push_back({Xml::Float(step, "Time"), 0.0f, Xml::Int(step, "ID")});
      });
    });
    Xml::ForEachChild(root->FirstChildElement("Options"), "Slot", [this](const XMLElement* e) {
      const int nr = Xml::Int(e, "Nr");
      if (!IsReel(nr))
        return;
      m_reels[size_t(nr - 1)].settings = {Xml::Float(e, "Delay"),      Xml::Float(e, "SpinTime"),
                                          Xml::Float(e, "StartSpeed"), Xml::Float(e, "Accelerate"),
                                          Xml::Float(e, "EndSpeed"),   Xml::Float(e, "MaxSpeed")};
      // The same Nr picks a reel for its motion and a spin button for its cost.
      m_costs[nr - 1] = Xml::Int(e, "CostCoins");
    });
    Xml::ForEachChild(root->FirstChildElement("WinSizes"), "Win", [this](const XMLElement* e) {
      const int button = Xml::Int(e, "Button"), subtype = Xml::Int(e, "SubType");
      if (!IsReel(button) || !IsReel(subtype)) {
        Log("SlotMachineLights: Win with Button %d and SubType %d ignored", button, subtype);
        return;
      }
      m_winSizes[button - 1][subtype - 1][Xml::Text(e, "Type") == "Coin"] = Xml::Int(e, "WinSize");
    });
    Xml::ForEachChild(root->FirstChildElement("Chances"), "Spin", [this](const XMLElement* e) {
      SChance chance;
      chance.probability = Xml::Float(e, "Probability");
      // A reel without a valid Slot keeps configured false. Numbers in the file count from 1: Nr
      // 2, Type Gem, SubType 3 sets symbols[1] to {Gem, 2}.
      Xml::ForEachChild(e, "Slot", [&](const XMLElement* slot) {
        const int nr = Xml::Int(slot, "Nr"), subtype = Xml::Int(slot, "SubType");
        const std::string type = Xml::Text(slot, "Type");
        if (!IsReel(nr) || (type != "Coin" && type != "Gem"))
          return;
        if (!IsReel(subtype)) {
          Log("SlotMachineLights: reel %d of a spin has SubType %d; it stays random", nr, subtype);
          return;
        }
        chance.configured[size_t(nr - 1)] = true;
        chance.symbols[size_t(nr - 1)] = {type == "Coin" ? Coin : Gem, subtype - 1};
      });
      m_chances.push_back(chance);
    });
  });
  for (SReel& reel : m_reels)
    reel.height = 0.3f;
  StartSequence(1);
  if (m_iSequence)
    m_sequences[size_t(m_iSequence)].entries.front().timer = 0.0f;
}

// An unusable id falls back to sequence 1, and if that is empty too, m_iSequence becomes 0.
// Callers must therefore test m_iSequence before indexing with it.
void CSlotMachineDialog::StartSequence(int id)
{
  if (!IsId(id) || m_sequences[size_t(id)].entries.empty()) {
    if (id != 1)
      Log("SlotMachineLights: sequence %d has no steps; sequence 1 runs instead", id);
    id = 1;
  }
  if (m_sequences[size_t(id)].entries.empty()) {
    Log("SlotMachineLights: sequence 1 has no steps; the lights stop");
    m_iSequence = 0;
    return;
  }
  m_iSequence = id;
  m_iEntry = 0;
}

void CSlotMachineDialog::AddLight(int group, int number, CSpriteDataArray* sprite)
{
  m_lights.push_back({group, number, false, 0, sprite});
}

void CSlotMachineDialog::SetLight(int group, int number, bool on)
{
  // Only the first match changes; a number without a light is ignored.
  for (SLight& light : m_lights)
    if (light.group == group && light.number == number) {
      light.on = on;
      return;
    }
}

// Each entry waits for its time and then applies its step, and time left over carries into the
// next entry. With two entries of 0.1 and a dt of 0.25, both are applied in one frame and the
// following entry starts at 0.05.
void CSlotMachineDialog::UpdateLightSequence(float dt)
{
  if (!m_iSequence)
    return;
  m_sequences[size_t(m_iSequence)].entries[size_t(m_iEntry)].timer += dt;
  for (int applied = 0; m_iSequence && applied < kMaxStepsPerFrame; ++applied) {
    SSequence& sequence = m_sequences[size_t(m_iSequence)];
    SStepEntry& entry = sequence.entries[size_t(m_iEntry)];
    if (entry.timer < entry.time)
      return;
    const float overflow = entry.timer - entry.time;
    entry.timer = 0.0f;
    // An entry with a step id outside 1 to 99 changes no light but still takes its time, so it
    // acts as a pause.
    if (IsId(entry.step))
      for (const SLightChange& change : m_steps[size_t(entry.step)])
        SetLight(change.group, change.number, change.on);
    if (++m_iEntry >= int(sequence.entries.size())) {
      m_iEntry = 0;
      // A Repeat of 0 or 1 plays the sequence once, 3 plays it three times.
      if (++sequence.counter >= sequence.repeat) {
        sequence.counter = 0;
        // A Next of 0 draws from 1 to the highest id; an id in a gap ends up at sequence 1.
        StartSequence(sequence.next != 0 ? sequence.next : Random() % std::max(m_iHighestSequence, 1) + 1);
      }
    }
    if (m_iSequence)
      m_sequences[size_t(m_iSequence)].entries[size_t(m_iEntry)].timer = overflow;
  }
  // Reached with a running sequence only when the step limit was hit, since an entry still waiting
  // returns from inside the loop.
  if (m_iSequence)
    Log("SlotMachineLights: sequence %d steps without time; the rest waits for the next frame", m_iSequence);
}

void CSlotMachineDialog::SwitchToWinSequence()
{
  // Clears the time gathered by the interrupted entry before another sequence takes over.
  if (m_iSequence)
    m_sequences[size_t(m_iSequence)].entries[size_t(m_iEntry)].timer = 0.0f;
  StartSequence(m_iWinSequence);
  if (m_iSequence)
    m_sequences[size_t(m_iSequence)].entries.front().timer = 0.0f;
}

void CSlotMachineDialog::UpdateLightFades(float dt)
{
  const float step = dt * kFadePerSecond;
  // Clamping at 0 and 255 makes the alpha land exactly on its end value, where neither branch
  // applies any more.
  for (SLight& light : m_lights) {
    if (light.on && light.alpha < 255)
      light.alpha = int(std::min(255.0f, float(light.alpha) + step));
    else if (!light.on && light.alpha > 0)
      light.alpha = int(std::max(0.0f, float(light.alpha) - step));
  }
}

} // namespace Ovenfly
