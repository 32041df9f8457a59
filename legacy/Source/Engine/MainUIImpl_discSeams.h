// What the disc's height modes ask of this edition's input: the mouse is locked while the disc is
// lifted, so the cursor stays put while its movement lifts the disc.
#pragma once

#include "Source/Platform/PlatInterfaces.h"

namespace MainUIDisc {

inline void LockMouse(bool lock)
{
    if (InputInterface* input = InputInterface::i())
        input->setMouseLocked(lock);
}

}  // namespace MainUIDisc
