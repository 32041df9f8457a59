#include "VRK3/Private/VRK.Cursor.h"

#include "VRK3/Private/VRK.SDL.h"

namespace VRK {

bool Cursor::Visible() { return SDL::Internal::ShowCursor(SDL_QUERY) != 0; }

}  // namespace VRK
