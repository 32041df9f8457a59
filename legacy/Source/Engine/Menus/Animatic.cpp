// The legacy animatics, as far as the front end reaches them: no movie plays yet, so an animatic
// ends as it starts (its done callback runs at once, once) and never covers the view.
#include "Source/Engine/Menus/Animatic.h"

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

Animatic::Hooks Animatic::s_hooks{};

// stand-in: qv_frontend_prevel
bool Animatic::StartAnimatic(const char* file, unsigned int nisHandle, const QV2_Point*, bool pause, bool disableInput,
                             bool restoreInterface)
{
    StandIn::record("Animatic::StartAnimatic", nisHandle);
    dbTracefAux("Animatic: %s ends at once (no movies play yet)", file != nullptr ? file : "");
    m_nisHandle = nisHandle;
    m_bpaused = pause;
    m_bdisabledInput = disableInput;
    m_restoreInterface = restoreInterface;
    Done();
    return true;
}

// stand-in: qv_frontend_prevel
void Animatic::Done()
{
    m_filename.clear();
    m_pMovieScreen = nullptr;
    DoneCallback callback = m_onDoneCB;
    m_onDoneCB = nullptr;
    if (callback != nullptr)
        callback();
}

bool Animatic::IsRenderingExclusively() { return false; }

}  // namespace UI
