// DirectPlay 8: the records and the address interface that the engine's LAN session names. This
// system has no DirectPlay transport: CoCreateInstance refuses every DirectPlay class, so no
// object of these interfaces is ever made by the porting layer.
#pragma once

#include "VRK3/Private/Emu/Win/VRK.Unknown.h"
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

// Session flags of an application description.
#define DPNSESSION_REQUIREPASSWORD 0x0080

struct DPN_APPLICATION_DESC {
    DWORD dwSize;
    DWORD dwFlags;
    GUID guidInstance;
    GUID guidApplication;
    DWORD dwMaxPlayers;
    DWORD dwCurrentPlayers;
    WCHAR* pwszSessionName;
    WCHAR* pwszPassword;
    PVOID pvReservedData;
    DWORD dwReservedDataSize;
    PVOID pvApplicationReservedData;
    DWORD dwApplicationReservedDataSize;
};

// Which fields of a player information record are set.
#define DPNINFO_NAME 0x0001
#define DPNINFO_DATA 0x0002

struct DPN_PLAYER_INFO {
    DWORD dwSize;
    DWORD dwInfoFlags;
    WCHAR* pwszName;
    PVOID pvData;
    DWORD dwDataSize;
    DWORD dwPlayerFlags;
};

// Address components.
#define DPNA_KEY_HOSTNAME L"hostname"
#define DPNA_KEY_PORT L"port"
#define DPNA_KEY_TRAVERSALMODE L"traversalmode"
#define DPNA_DATATYPE_STRING 0x00000001
#define DPNA_DATATYPE_DWORD 0x00000002
#define DPNA_TRAVERSALMODE_PORTRECOMMENDED 2

// The address object: a service provider, a device and named components.
class IDirectPlay8Address : public IUnknown_Mac {
public:
    virtual HRESULT SetSP(const GUID* serviceProvider) = 0;
    virtual HRESULT SetDevice(const GUID* device) = 0;
    // Copies the component's value into `buffer` (at most *size bytes); *size and *dataType
    // receive the value's size and type.
    virtual HRESULT GetComponentByName(const WCHAR* name, void* buffer, DWORD* size, DWORD* dataType) = 0;
    virtual HRESULT AddComponent(const WCHAR* name, const void* data, DWORD size, DWORD dataType) = 0;
};

extern const CLSID CLSID_DirectPlay8Address;
extern const IID IID_IDirectPlay8Address;
// The TCP/IP service provider.
extern const GUID CLSID_DP8SP_TCPIP;

// The peer transport, which the LAN session would own; its class cannot be created here either.
typedef DWORD DPNHANDLE;
#define DPNCANCEL_ALL_OPERATIONS 0x00008000

class IDirectPlay8Peer : public IUnknown_Mac {
public:
    virtual HRESULT CancelAsyncOperation(DPNHANDLE operation, DWORD flags) = 0;
    virtual HRESULT Close(DWORD flags) = 0;
};

extern const CLSID CLSID_DirectPlay8Peer;
extern const IID IID_IDirectPlay8Peer;
// The TCP/IP service provider under the network simulator.
extern const GUID CLSID_NETWORKSIMULATOR_DP8SP_TCPIP;
