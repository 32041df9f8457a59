// The process's application object.
#pragma once

#include "Port/Corvask/Private/Corvask.App.h"

namespace Corvask {

class Corvask_AppMac : public Corvask_AppBase {
public:
    explicit Corvask_AppMac(bool);
    // The one application object (built on first use).
    static Corvask_AppMac& Inst();
};

}  // namespace Corvask
