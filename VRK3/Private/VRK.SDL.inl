// Template part of VRK.SDL.h.
#pragma once

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"

namespace VRK {
namespace SDL {
namespace Internal {

template <typename Call>
void OnMainThread(Call&& call)
{
    VRK_AppBase& app = Corvask::Corvask_AppMac::Inst();
    if (app.IsUIThread()) {
        call();
        return;
    }
    // The task is the caller's, whose frame stays alive until it has run.
    app.InternalDoUITask(call);
}

}  // namespace Internal
}  // namespace SDL
}  // namespace VRK
