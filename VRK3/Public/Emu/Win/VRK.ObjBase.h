// COM identifiers and calls. No COM class can be created here: CoCreateInstance knows a few
// classes and answers REGDB_E_CLASSNOTREG for each, and for any other class that no caller has
// registered (CoRegisterClassObject; the programs register none).
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "VRK3/Public/Emu/Win/VRK.WinError.h"

// 16 bytes: a 32-bit, two 16-bit and eight 8-bit fields, in the Windows byte order.
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef GUID UUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
typedef const GUID& REFGUID;
typedef LONG RPC_STATUS;

// Identifiers are compared as 16 raw bytes.
bool IsEqualGUID(REFGUID a, REFGUID b);
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_ALL 0x17

class IUnknown_Mac;
typedef IUnknown_Mac IUnknown;
typedef IUnknown* LPUNKNOWN;

HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID interfaceId, LPVOID* out);
#define REGCLS_SINGLEUSE 0
#define REGCLS_MULTIPLEUSE 1
// Makes CoCreateInstance answer one more class through the factory (an object answering
// IID_IClassFactory, which keeps a reference until revoked); *cookie names the registration.
// A class CoCreateInstance knows, or one registered already, is refused (E_INVALIDARG).
HRESULT CoRegisterClassObject(REFCLSID classId, LPUNKNOWN factory, DWORD context, DWORD flags, LPDWORD cookie);
// Ends a registration; CO_E_OBJNOTREG for an unknown cookie.
HRESULT CoRevokeClassObject(DWORD cookie);
HRESULT CoCreateGuid(GUID* guid);
// RPC_S_OK, or RPC_S_UUID_NO_ADDRESS when only a time-and-counter identifier could be made.
RPC_STATUS UuidCreate(UUID* uuid);

// The published Windows identifiers the porting layer knows.
extern const IID IID_IUnknown;
extern const IID IID_IClassFactory;
extern const IID IID_IStream;
extern const IID IID_IGameExplorer;
extern const CLSID CLSID_GameExplorer;
extern const IID IID_IXMLDOMElement;
extern const IID IID_IXMLDOMDocument2;
extern const IID IID_IBackgroundCopyCallback;
extern const IID IID_IWbemLocator;
extern const IID IID_WbemLocator;  // holds the WbemLocator class identifier
extern const IID IID_INetworkListManager;
extern const CLSID CLSID_FilterGraph;
extern const CLSID CLSID_DOMDocument2;
extern const CLSID CLSID_XMLSchemaCache;
extern const CLSID CLSID_ShellLink;

extern const IID IID_ID3D11Texture2D;
extern const IID IID_ID3D11ShaderResourceView;
extern const IID IID_ID3D11Device;
extern const IID IID_ID3D11DeviceContext;
extern const IID IID_ID3D11SwitchToRef;
extern const IID IID_ID3D11InfoQueue;
extern const IID IID_ID3D11ShaderReflection;
extern const IID IID_ID3D10Device;
extern const IID IID_IDXGIDevice1;
extern const IID IID_IDXGIAdapter1;
extern const IID IID_IDXGIFactory1;
extern const IID IID_IDXGIDevice;
extern const IID IID_IDXGIAdapter;
extern const IID IID_IDXGIFactory;

// The interface and class types that code asks identifiers for.
struct IStream;
struct IGameExplorer;
class GameExplorer;
struct IXMLDOMElement;
struct IXMLDOMDocument2;
struct IBackgroundCopyCallback;
struct IWbemLocator;
class WbemLocator;
struct INetworkListManager;
struct ID3D11Texture2D;
struct ID3D11ShaderResourceView;
struct ID3D11Device;
struct ID3D11DeviceContext;
struct IDXGIDevice1;
struct IDXGIAdapter1;
struct IDXGIFactory1;
struct IDXGIDevice;
struct IDXGIAdapter;
struct IDXGIFactory;
struct ID3D11SwitchToRef;
struct ID3D11InfoQueue;
struct ID3D11ShaderReflection;
struct ID3D10Device;

namespace VRK {

// The identifier of type T, filled during static initialisation.
template <class T>
struct VRK_uuidof {
    static GUID uuid;
};

template <> GUID VRK_uuidof<IUnknown>::uuid;
template <> GUID VRK_uuidof<IStream>::uuid;
template <> GUID VRK_uuidof<IGameExplorer>::uuid;
template <> GUID VRK_uuidof<GameExplorer>::uuid;
template <> GUID VRK_uuidof<IXMLDOMElement>::uuid;
template <> GUID VRK_uuidof<IXMLDOMDocument2>::uuid;
template <> GUID VRK_uuidof<IBackgroundCopyCallback>::uuid;
template <> GUID VRK_uuidof<IWbemLocator>::uuid;
template <> GUID VRK_uuidof<WbemLocator>::uuid;
template <> GUID VRK_uuidof<INetworkListManager>::uuid;
template <> GUID VRK_uuidof<ID3D11Texture2D>::uuid;
template <> GUID VRK_uuidof<ID3D11ShaderResourceView>::uuid;
template <> GUID VRK_uuidof<ID3D11Device>::uuid;
template <> GUID VRK_uuidof<ID3D11DeviceContext>::uuid;
template <> GUID VRK_uuidof<IDXGIDevice1>::uuid;
template <> GUID VRK_uuidof<IDXGIAdapter1>::uuid;
template <> GUID VRK_uuidof<IDXGIFactory1>::uuid;
template <> GUID VRK_uuidof<IDXGIDevice>::uuid;
template <> GUID VRK_uuidof<IDXGIAdapter>::uuid;
template <> GUID VRK_uuidof<IDXGIFactory>::uuid;
template <> GUID VRK_uuidof<ID3D11SwitchToRef>::uuid;
template <> GUID VRK_uuidof<ID3D11InfoQueue>::uuid;
template <> GUID VRK_uuidof<ID3D11ShaderReflection>::uuid;
template <> GUID VRK_uuidof<ID3D10Device>::uuid;

}  // namespace VRK
