// Services of the game's port layer.
#pragma once

#include <string>

namespace VRK {
namespace Game {

// A wide format written for the Windows run-time, made right for this one: Windows reads %s in a
// wide format as a wide string and %S as a narrow one, the C library the other way round. Only
// a conversion letter right after '%' is swapped; the result has the length of the input (up to
// its first zero character).
std::wstring GetFixedWideFormat(const std::wstring& format);

}  // namespace Game
}  // namespace VRK
