// Menu helpers. Stand-in of the pause screen and the bracket drawing the simulation's services
// call; the front-end issue completes it.
#pragma once

#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector4.h"

class SelTarg;

namespace MenuSupport {

void ShowPauseScreen(bool show);
// Stand-in: reports the bracket's screen size (its float bits) with the call.
void DrawToTarget(const vector2& offset, const SelTarg& target, float scale, const vector4& colour, float alpha,
                  bool brackets);

}  // namespace MenuSupport
