// The controls frame's least form for the options screens: the frame stands where its layout
// stood and keeps a working copy of the key bindings it was refreshed with, which the screens bind
// on Accept. It lists no commands and captures no keys.
#include "Source/Engine/Menus/ControlsFrame.h"

#include "Source/Engine/StandIn.h"

namespace UI {

TextButton* ControlsFrame::ms_btnWaitingKeyInput = nullptr;

// stand-in: qv_frontend_prevel
ControlsFrame::ControlsFrame(InterfaceElement* parent, const char* name, const NewFrame& layout) : NewFrame(layout)
{
    SetName(name);
    SetVisible(true);
    SetEnabled(true);
    if (parent != nullptr)
        parent->AddChildR(this);
}

ControlsFrame::~ControlsFrame() { ms_btnWaitingKeyInput = nullptr; }

// stand-in: qv_frontend_prevel
void ControlsFrame::Refresh(const KeyBindingList& list)
{
    StandIn::record("ControlsFrame::Refresh", 0);
    ms_btnWaitingKeyInput = nullptr;
    list.makeCopy(m_working);
}

// stand-in: qv_frontend_prevel
void ControlsFrame::CancelWaitingForInput() { ms_btnWaitingKeyInput = nullptr; }

}  // namespace UI
