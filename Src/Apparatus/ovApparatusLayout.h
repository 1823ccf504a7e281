#pragma once
#include "Framework/Layout/ulUserObject.h"
#include "Src/Game/ovSubstitute.h"

namespace Ulmara::Layout {
class CLayout2D;
class IObject;
} // namespace Ulmara::Layout

namespace Ulmara {
class CSpineAnimation;
}
namespace Ulmara::MagicParticles {
class CEmitter;
}

namespace Ovenfly {

class CItemData;

// The emitter of an Effect object; null for any other object.
Ulmara::MagicParticles::CEmitter* EmitterOf(const Ulmara::Layout::IObject* object);
// The animation of a Spine object; null for any other object.
Ulmara::CSpineAnimation* AnimationOf(const Ulmara::Layout::IObject* object);
// At once, without letting the live particles fade.
void StopEmitter(Ulmara::MagicParticles::CEmitter* emitter);

// A part without "ApparatusUpgrade" (or with -1) belongs to every level.
bool IsPartOfLevel(const Ulmara::Layout::IObject* object, int level);
// One more use of the resource behind a layout part, or one less; a text
// part's font is requested only while it is not loaded.
void RequestLayoutPart(const Ulmara::Layout::IObject* object);
void ReleaseLayoutPart(const Ulmara::Layout::IObject* object);
// The point moved by the pivot offset of the item's first picture; wide
// pictures held off-centre land where their pivot is.
Ulmara::Vector2 PivotPoint(const Ulmara::Vector2& point, const CItemData& item);
// An effect part is shown and plays, looping or once; other parts are left.
void StartPartEffect(Ulmara::Layout::IObject* object, bool loop);
// A playing or paused effect part stops emitting; its particles run out.
void InterruptPartEffect(const Ulmara::Layout::IObject* object);

} // namespace Ovenfly
