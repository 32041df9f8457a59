// The part of the event pointers' drawing each edition does its own way: whether a marked object
// is in view and the bracket around it (EventPointerManager_bracket.cpp). The walk over the
// pointers and the draw are EventPointerRender.cpp's. Game thread, display only.
#pragma once

class Ent;
class SelTarg;

namespace EventPointerRenderParts {

// False when the object is out of the game camera's view (nothing is drawn for it); otherwise the
// bracket of `size` around it, ready to draw.
bool bracketInView(const Ent& ent, float size, SelTarg& bracket);

}  // namespace EventPointerRenderParts
