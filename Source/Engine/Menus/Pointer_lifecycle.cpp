// The pointer screen's one live instance and its visibility, both editions'.
#include "Source/Engine/Menus/Pointer.h"

namespace UI {

Pointer* Pointer::ms_screen = nullptr;

Pointer::Pointer(const char* name) : NewUIScreen(name) { ms_screen = this; }

Pointer::~Pointer()
{
    if (ms_screen == this)
        ms_screen = nullptr;
}

void Pointer::SetPointerVisible(bool visible)
{
    if (ms_screen != nullptr)
        ms_screen->m_visible = visible;
}

}  // namespace UI
