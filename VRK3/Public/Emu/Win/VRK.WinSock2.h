// Winsock start-up: the network code brackets its host-address queries with it.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
typedef WSADATA* LPWSADATA;

int WSAStartup(WORD version, LPWSADATA data);
int WSACleanup();
