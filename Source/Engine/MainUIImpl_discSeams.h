// What the disc's height modes ask of this edition's input: this edition reads the cursor's
// movement while the disc is lifted and leaves the mouse free.
#pragma once

namespace MainUIDisc {

inline void LockMouse(bool) {}

}  // namespace MainUIDisc
