#include "Source/Engine/Menus/Animatic.h"

#include "Source/Engine/StandIn.h"

namespace UI {

Animatic::DoneCallback Animatic::s_done = nullptr;

void Animatic::SetDoneCallback(DoneCallback callback) { s_done = callback; }

bool Animatic::StartAnimatic(const char*, int, const vector3*, bool, bool, bool)
{
    StandIn::record("UI::Animatic::StartAnimatic");
    DoneCallback done = s_done;
    s_done = nullptr;
    if (done == nullptr)
        return false;
    done();
    return true;
}

}  // namespace UI
