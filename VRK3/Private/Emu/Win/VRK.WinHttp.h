// WinHttp emulation (VRK3/Public/Emu/Win/VRK.WinHttp.h), and what the porting layer adds to it.
#pragma once

#include <string>

#include "VRK3/Public/Emu/Win/VRK.WinHttp.h"

namespace VRK {

// The URL a request was built for by WinHttpSendRequest (UTF-8); empty before that, or for a
// value that is not a request handle.
std::string WinHttpRequestURL(HINTERNET request);

}  // namespace VRK
