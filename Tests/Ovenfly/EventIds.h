/*
 * Converts enumerators of the event enum to plain int constants, which compare directly with
 * recorded integer ids; inline lets several test sources include them without duplicate
 * definitions.
 */
#pragma once
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/EventIds.h"

// Game event ids the appliance tests compare sent events with.
inline constexpr int kPlaced = int(Ovenfly::EUserEventType::Placed);
inline constexpr int kCooked = int(Ovenfly::EUserEventType::Cooked);
inline constexpr int kDragStarted = int(Ovenfly::EUserEventType::DragStarted);
inline constexpr int kTurnedOn = int(Ovenfly::EUserEventType::ApparatusTurnedOn);
inline constexpr int kTurnedOff = int(Ovenfly::EUserEventType::ApparatusTurnedOff);
inline constexpr int kCombined = int(Ovenfly::EUserEventType::Combined);
inline constexpr int kCombinedIngredient = int(Ovenfly::EUserEventType::CombinedIngredient);
inline constexpr int kItemReturned = int(Ovenfly::EUserEventType::ItemReturned);
