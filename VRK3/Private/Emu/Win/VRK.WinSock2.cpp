#include "VRK3/Public/Emu/Win/VRK.WinSock2.h"

#include <cstring>

int WSAStartup(WORD version, LPWSADATA data)
{
    data->wVersion = version;
    data->wHighVersion = version;
    std::strcpy(data->szDescription, "MacOS X Sockets");
    data->szSystemStatus[0] = 0;
    data->iMaxSockets = 255;
    data->iMaxUdpDg = 255;
    return 0;
}

int WSACleanup() { return 0; }
