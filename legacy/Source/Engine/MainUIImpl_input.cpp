// The interface engine's ties to this edition's input and display, which the legacy main interface
// brings: until then there is no cursor (nothing lies under a mouse), a state keeps the whole
// screen as its sub-view, and a band box captures no cursor.
#include "Source/Engine/MainUIImpl.h"

namespace {

// stand-in: qv_commandui_prevel
bool NoCursor(float& x, float& y)
{
    x = y = 0.5f;
    return false;
}

}  // namespace

bool (*MainUIImpl::s_cursorPosition)(float& x, float& y) = NoCursor;

// stand-in: qv_commandui_prevel
void MainUIImpl::lockSceneSubView() {}

// stand-in: qv_commandui_prevel
void MainUIImpl::setBandBoxing(bool on) { m_bandBoxing = on; }

// stand-in: qv_commandui_prevel
void MainUIImpl::releaseInput() {}
