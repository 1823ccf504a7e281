/*
 * Runs one slot machine reel: Update takes it through Starting, Spinning, Settling and Stopped,
 * and Draw places its four symbols from the same position. Whenever position exceeds height, the
 * symbols shift one slot and a new one enters at rows[0]. After the spin time the owner's results
 * are fed in, and the reel stops once they fill rows[1] to rows[3].
 */
#include "Src/Dialogs/LootBox/ovSlotMachineDialog.h"

#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"

namespace Ovenfly {

namespace {

constexpr float kRestThreshold = 0.002f;

} // namespace

void CSlotMachineDialog::SReel::Start()
{
  // This changes speed rather than position, so the reel first rolls backwards until
  // settings.accelerate turns it round.
  velocity = -settings.startSpeed;
  speed = 0.0f;
  delayTimer = 0.0f;
  spinTimer = 0.0f;
  fed = 0;
  state = Starting;
  startSound = true;
}

void CSlotMachineDialog::SReel::Stop()
{
  state = Stopped;
  position = 0.0f;
  speed = 0.0f;
  velocity = 0.0f;
  delayTimer = 0.0f;
  spinTimer = 0.0f;
  hold = false;
}

void CSlotMachineDialog::SReel::TakeResult()
{
  for (int row = 0; row < 3; ++row)
    rows[3 - row] = owner->Result(index, row);
}

bool CSlotMachineDialog::SReel::ShowsResult() const
{
  for (int row = 0; row < 3; ++row)
    if (!(rows[3 - row] == owner->Result(index, row)))
      return false;
  return true;
}

void CSlotMachineDialog::SReel::Update(float dt)
{
  switch (state) {
  case Starting:
    delayTimer += dt;
    if (delayTimer < settings.delay)
      return;
    if (startSound) {
      owner->PlaySound(Sound_Casino_Spin);
      startSound = false;
    }
    if (speed >= settings.maxSpeed * 0.25f)
      owner->StartSpinLoopSound();
    if (settings.maxSpeed <= speed) {
      state = Spinning;
      speed = settings.maxSpeed;
    } else {
      velocity += settings.accelerate * dt;
      speed += velocity * dt;
      position += speed * dt;
    }
    break;
  case Spinning:
    position += speed * dt;
    // The spin time stands still while the reel is held or the answer is awaited, so no result is
    // fed before then.
    if (!hold && !owner->IsAwaitingAnswer()) {
      spinTimer += dt;
      if (spinTimer > settings.spinTime && position > height * 0.5f && ShowsResult()) {
        // Stops half a symbol too far; Settling then eases back to 0.
        position = height * 0.5f;
        state = Settling;
        owner->PlaySound(Sound_Casino_Stop_Spining);
      }
    }
    break;
  case Settling:
    position -= settings.endSpeed * position * dt;
    if (position < kRestThreshold) {
      position = 0.0f;
      state = Stopped;
    }
    break;
  default: break;
  }
  // A long frame can pass more than one symbol.
  while (height > 0.0f && position > height) {
    // A height of zero never gets here, as the loop would not end.
    position -= height;
    rows[3] = rows[2];
    rows[2] = rows[1];
    rows[1] = rows[0];
    // Three shifts feed result rows 0, 1 and 2; a fourth brings them to rows[3], rows[2] and
    // rows[1], where ShowsResult compares them.
    if (state == Spinning && spinTimer > settings.spinTime && fed < 3) {
      rows[0] = owner->Result(index, fed);
      ++fed;
    } else {
      rows[0] = RandomSymbol();
    }
  }
}

void CSlotMachineDialog::SReel::Draw()
{
  const Vector2 base = owner->m_reelPositions[index];
  for (int k = 0; k < 4; ++k) {
    const SSymbol& symbol = rows[k];
    CSpriteDataArray* sprites =
        symbol.subtype >= 0 && symbol.subtype < 3 ? owner->m_pSymbols[symbol.type == Coin][symbol.subtype] : nullptr;
    SSpriteElement* element = sprites ? sprites->GetElement(0) : nullptr;
    if (!element)
      continue;
    // The picture moves from where the layout put it; both move with the
    // dialog's offset.
    const Vector2 home = element->object->GetPosition();
    // At rest rows[2] lies on the base, rows[1] one height above it and rows[3] one below; rows[0]
    // waits two above.
    const float y = base.y + 2.0f * height - position - float(k) * height;
    SSpriteElement::RenderAt(*element, {base.x - home.x, y - home.y});
  }
}

} // namespace Ovenfly
