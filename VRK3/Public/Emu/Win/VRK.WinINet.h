// The WinINet calls the legacy program makes; this platform cracks no URLs through them.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

typedef WORD INTERNET_PORT;

// In-memory record of the API: its size follows the pointer width.
struct URL_COMPONENTSA {
    DWORD dwStructSize;
    LPSTR lpszScheme;
    DWORD dwSchemeLength;
    int nScheme;
    LPSTR lpszHostName;
    DWORD dwHostNameLength;
    INTERNET_PORT nPort;
    LPSTR lpszUserName;
    DWORD dwUserNameLength;
    LPSTR lpszPassword;
    DWORD dwPasswordLength;
    LPSTR lpszUrlPath;
    DWORD dwUrlPathLength;
    LPSTR lpszExtraInfo;
    DWORD dwExtraInfoLength;
};

extern "C" {
// Fails (FALSE) and leaves the components as they were.
BOOL InternetCrackUrlA(LPCSTR url, DWORD urlLength, DWORD flags, URL_COMPONENTSA* components);
}
