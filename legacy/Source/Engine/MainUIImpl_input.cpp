// The interface engine's ties to this edition's display, which the legacy main interface brings:
// until then a state keeps the whole screen as its sub-view, and a band box captures no cursor.
// (The cursor itself is the system input's, MainUIImpl_mouse.cpp.)
#include "Source/Engine/MainUIImpl.h"

// stand-in: qv_commandui_prevel
void MainUIImpl::lockSceneSubView() {}

// stand-in: qv_commandui_prevel
void MainUIImpl::setBandBoxing(bool on) { m_bandBoxing = on; }

// stand-in: qv_commandui_prevel
void MainUIImpl::releaseInput() {}
