#pragma once
#include "Platform/Window/WindowEvents.h"
#include "ZarN/ZInput.h"

// Every pointer event of the window or of an input script goes through here.
Zarn::SPointerPoint ToEnginePoint(const Platform::Window::PointerEvent& event);
// Hands the point to the engine's mouse and contact entry points and tells
// the game whether a mouse or pen (true) or a touch (false) sent it.
void HandPointerToEngine(const Zarn::SPointerPoint& point);
