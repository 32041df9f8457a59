// DirectPlay 8: the peer and address interfaces with their records, message ids, flags and
// results, under their Windows names. This system has no DirectPlay transport: CoCreateInstance
// refuses every DirectPlay class unless a caller registers one (CoRegisterClassObject), which only
// tests do, so the programs never make an object of these interfaces.
#pragma once

#include "VRK3/Private/Emu/Win/VRK.Unknown.h"
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

// Declares the types, constants and two interfaces through which a program runs a peer session;
// the only function bodies are the address class's fallbacks, which return DPNERR_UNSUPPORTED. A
// caller gives the peer a handler and a context in Initialize, then hosts, or enumerates and
// connects, with address objects naming the service provider, device and endpoint. Events come
// back through the handler as a message id plus a pointer to a record. Calls report through an
// HRESULT, and asynchronous ones also through a DPNHANDLE that ties the later completion message
// to the call.
typedef DWORD DPNID;
typedef DWORD DPNHANDLE;
// messageType decides which record message points to, so test it before casting. The return value
// counts as well: it answers a connection request or a host query, and tells who keeps a received
// buffer.
typedef HRESULT(WINAPI* PFNDPNMESSAGEHANDLER)(PVOID context, DWORD messageType, PVOID message);

// Results. The DirectPlay facility's codes are 0x80158000 plus the code.
#define DPN_OK S_OK
// The high bit is clear, so SUCCEEDED accepts this value although it differs from DPN_OK. A caller
// that tests only for DPN_OK would take a started asynchronous operation for a failure.
#define DPNSUCCESS_PENDING ((HRESULT)0x0015800E)
#define DPNERR_GENERIC E_FAIL
// This value and the next two are the general E_INVALIDARG, E_OUTOFMEMORY and E_NOTIMPL codes,
// outside the DirectPlay facility, so a test on the facility bits misses them.
#define DPNERR_INVALIDPARAM ((HRESULT)0x80070057)
#define DPNERR_OUTOFMEMORY ((HRESULT)0x8007000E)
#define DPNERR_UNSUPPORTED ((HRESULT)0x80004001)
#define DPNERR_ALREADYINITIALIZED ((HRESULT)0x80158010)
// An expected answer in the two-call pattern: ask with no buffer, allocate the size returned, then
// call again.
#define DPNERR_BUFFERTOOSMALL ((HRESULT)0x80158100)
#define DPNERR_CONNECTIONLOST ((HRESULT)0x801580E0)
#define DPNERR_DOESNOTEXIST ((HRESULT)0x80158160)
#define DPNERR_ENUMQUERYTOOLARGE ((HRESULT)0x801581C0)
#define DPNERR_ENUMRESPONSETOOLARGE ((HRESULT)0x801581D0)
#define DPNERR_HOSTREJECTEDCONNECTION ((HRESULT)0x80158260)
#define DPNERR_INVALIDHOSTADDRESS ((HRESULT)0x80158370)
#define DPNERR_INVALIDPASSWORD ((HRESULT)0x80158410)
#define DPNERR_INVALIDPLAYER ((HRESULT)0x801583A0)
#define DPNERR_NOCONNECTION ((HRESULT)0x80158430)
#define DPNERR_NOTHOST ((HRESULT)0x80158460)
#define DPNERR_NOTREADY ((HRESULT)0x80158470)
#define DPNERR_SESSIONFULL ((HRESULT)0x80158610)
#define DPNERR_UNINITIALIZED ((HRESULT)0x80158570)
#define DPNERR_USERCANCEL ((HRESULT)0x80158580)

// Message ids handed to the message handler.
#define DPN_MSGID_OFFSET 0xFFFF0000
// The offset's low 16 bits are clear, so the OR acts as an addition: DPN_MSGID_RECEIVE is
// 0xFFFF0000 | 0x0011 = 0xFFFF0011. Compare ids as unsigned 32-bit values.
#define DPN_MSGID_ADD_PLAYER_TO_GROUP (DPN_MSGID_OFFSET | 0x0001)
#define DPN_MSGID_APPLICATION_DESC (DPN_MSGID_OFFSET | 0x0002)
#define DPN_MSGID_ASYNC_OP_COMPLETE (DPN_MSGID_OFFSET | 0x0003)
#define DPN_MSGID_CLIENT_INFO (DPN_MSGID_OFFSET | 0x0004)
#define DPN_MSGID_CONNECT_COMPLETE (DPN_MSGID_OFFSET | 0x0005)
#define DPN_MSGID_CREATE_GROUP (DPN_MSGID_OFFSET | 0x0006)
#define DPN_MSGID_CREATE_PLAYER (DPN_MSGID_OFFSET | 0x0007)
#define DPN_MSGID_DESTROY_GROUP (DPN_MSGID_OFFSET | 0x0008)
#define DPN_MSGID_DESTROY_PLAYER (DPN_MSGID_OFFSET | 0x0009)
#define DPN_MSGID_ENUM_HOSTS_QUERY (DPN_MSGID_OFFSET | 0x000A)
#define DPN_MSGID_ENUM_HOSTS_RESPONSE (DPN_MSGID_OFFSET | 0x000B)
#define DPN_MSGID_GROUP_INFO (DPN_MSGID_OFFSET | 0x000C)
#define DPN_MSGID_HOST_MIGRATE (DPN_MSGID_OFFSET | 0x000D)
#define DPN_MSGID_INDICATE_CONNECT (DPN_MSGID_OFFSET | 0x000E)
#define DPN_MSGID_INDICATED_CONNECT_ABORTED (DPN_MSGID_OFFSET | 0x000F)
#define DPN_MSGID_PEER_INFO (DPN_MSGID_OFFSET | 0x0010)
#define DPN_MSGID_RECEIVE (DPN_MSGID_OFFSET | 0x0011)
#define DPN_MSGID_REMOVE_PLAYER_FROM_GROUP (DPN_MSGID_OFFSET | 0x0012)
#define DPN_MSGID_RETURN_BUFFER (DPN_MSGID_OFFSET | 0x0013)
#define DPN_MSGID_SEND_COMPLETE (DPN_MSGID_OFFSET | 0x0014)
#define DPN_MSGID_SERVER_INFO (DPN_MSGID_OFFSET | 0x0015)
#define DPN_MSGID_TERMINATE_SESSION (DPN_MSGID_OFFSET | 0x0016)

// Flags.
#define DPNINITIALIZE_DISABLEPARAMVAL 0x0001
#define DPNINITIALIZE_HINT_LANSESSION 0x0002
#define DPNINITIALIZE_DISABLELINKTUNING 0x0004
// Values repeat between flag sets: 0x0004 is this flag, DPNINITIALIZE_DISABLELINKTUNING and
// DPNSEND_COMPLETEONPROCESS. A flag has its meaning only in the call or field its prefix belongs
// to; the DPNSESSION_ ones go in DPN_APPLICATION_DESC::dwFlags.
#define DPNSESSION_MIGRATE_HOST 0x0004
#define DPNSESSION_NODPNSVR 0x0040
#define DPNSESSION_REQUIREPASSWORD 0x0080
// The top bit asks for a blocking call in each of the _SYNC flags; without it the operation may
// return DPNSUCCESS_PENDING and finish through the handler.
#define DPNSEND_SYNC 0x80000000
// With this flag the transport reads the caller's memory directly, so the buffers must stay valid
// and unchanged until the send completes.
#define DPNSEND_NOCOPY 0x0001
#define DPNSEND_NOCOMPLETE 0x0002
#define DPNSEND_COMPLETEONPROCESS 0x0004
#define DPNSEND_GUARANTEED 0x0008
#define DPNSEND_NONSEQUENTIAL 0x0010
#define DPNSEND_NOLOOPBACK 0x0020
// Normal priority has no bit of its own: it is a send with neither the low nor the high flag.
#define DPNSEND_PRIORITY_LOW 0x0040
#define DPNSEND_PRIORITY_HIGH 0x0080
#define DPNCONNECT_SYNC 0x80000000
#define DPNCONNECT_OKTOQUERYFORADDRESSING 0x0001
#define DPNHOST_OKTOQUERYFORADDRESSING 0x0001
#define DPNENUMHOSTS_SYNC 0x80000000
#define DPNENUMHOSTS_OKTOQUERYFORADDRESSING 0x0001
#define DPNENUMHOSTS_NOBROADCASTFALLBACK 0x0002
#define DPNCANCEL_CONNECT 0x0001
#define DPNCANCEL_ENUM 0x0002
#define DPNCANCEL_SEND 0x0004
#define DPNCANCEL_ALL_OPERATIONS 0x00008000
// These are not the DPNSEND_PRIORITY_ values: high is 0x0002 here but 0x0080 in a send, so the two
// sets can't be exchanged.
#define DPNGETSENDQUEUEINFO_PRIORITY_NORMAL 0x0001
#define DPNGETSENDQUEUEINFO_PRIORITY_HIGH 0x0002
#define DPNGETSENDQUEUEINFO_PRIORITY_LOW 0x0004
#define DPNSETPEERINFO_SYNC 0x80000000
#define DPNSETAPPDESC_SYNC 0x80000000
#define DPNPLAYER_LOCAL 0x0002
#define DPNPLAYER_HOST 0x0004
#define DPNID_ALL_PLAYERS_GROUP 0
// The reasons are consecutive numbers, not bits: 3 means the session ended, not 1 and 2 together.
// Compare with equality, not with a mask.
#define DPNDESTROYPLAYERREASON_NORMAL 0x0001
#define DPNDESTROYPLAYERREASON_CONNECTIONLOST 0x0002
#define DPNDESTROYPLAYERREASON_SESSIONTERMINATED 0x0003
#define DPNDESTROYPLAYERREASON_HOSTDESTROYEDPLAYER 0x0004

// The application description: 72 bytes in the Windows 32-bit layout the sessions put in dwSize.
struct DPN_APPLICATION_DESC {
    // Holds 72, which sizeof gives only with 4-byte pointers. With 8-byte pointers the four
    // pointers and their padding bring the struct to 96 bytes, so a check of this field must not
    // use sizeof there.
    DWORD dwSize;
    DWORD dwFlags;
    GUID guidInstance;
    GUID guidApplication;
    DWORD dwMaxPlayers;
    DWORD dwCurrentPlayers;
    WCHAR* pwszSessionName;
    // Goes with DPNSESSION_REQUIREPASSWORD in dwFlags.
    WCHAR* pwszPassword;
    PVOID pvReservedData;
    DWORD dwReservedDataSize;
    PVOID pvApplicationReservedData;
    DWORD dwApplicationReservedDataSize;
};

// Which fields of a player information record are set.
#define DPNINFO_NAME 0x0001
#define DPNINFO_DATA 0x0002

// A player's information: 24 bytes in the Windows 32-bit layout.
struct DPN_PLAYER_INFO {
    DWORD dwSize;
    // Takes DPNINFO_NAME and DPNINFO_DATA, which tell whether pwszName, or pvData with dwDataSize,
    // is to be used.
    DWORD dwInfoFlags;
    WCHAR* pwszName;
    PVOID pvData;
    DWORD dwDataSize;
    // Takes DPNPLAYER_LOCAL and DPNPLAYER_HOST; both can be set at once, giving 0x0006 for a local
    // player who is the host.
    DWORD dwPlayerFlags;
};

// A connection's figures: 92 bytes.
struct DPN_CONNECTION_INFO {
    // The 23 DWORDs make 23 * 4 = 92 bytes, and with no pointer among them the size is the same
    // for 32-bit and 64-bit builds.
    DWORD dwSize;
    DWORD dwRoundTripLatencyMS;
    DWORD dwThroughputBPS;
    DWORD dwPeakThroughputBPS;
    DWORD dwBytesSentGuaranteed;
    DWORD dwPacketsSentGuaranteed;
    DWORD dwBytesSentNonGuaranteed;
    DWORD dwPacketsSentNonGuaranteed;
    DWORD dwBytesRetried;
    DWORD dwPacketsRetried;
    DWORD dwBytesDropped;
    DWORD dwPacketsDropped;
    DWORD dwMessagesTransmittedHighPriority;
    DWORD dwMessagesTimedOutHighPriority;
    DWORD dwMessagesTransmittedNormalPriority;
    DWORD dwMessagesTimedOutNormalPriority;
    DWORD dwMessagesTransmittedLowPriority;
    DWORD dwMessagesTimedOutLowPriority;
    DWORD dwBytesReceivedGuaranteed;
    DWORD dwPacketsReceivedGuaranteed;
    DWORD dwBytesReceivedNonGuaranteed;
    DWORD dwPacketsReceivedNonGuaranteed;
    DWORD dwMessagesReceived;
};

// One piece of a message. SendTo takes an array of these, so a header and a body can go out as one
// message without being joined first.
struct DPN_BUFFER_DESC {
    DWORD dwBufferSize;
    BYTE* pBufferData;
};

struct DPN_SERVICE_PROVIDER_INFO {
    DWORD dwFlags;
    GUID guid;
    WCHAR* pwszName;
    PVOID pvReserved;
    DWORD dwReserved;
};

struct DPN_CAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwConnectTimeout;
    DWORD dwConnectRetries;
    DWORD dwTimeoutUntilKeepAlive;
};

struct DPN_SP_CAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwNumThreads;
    DWORD dwDefaultEnumCount;
    DWORD dwDefaultEnumRetryInterval;
    DWORD dwDefaultEnumTimeout;
    DWORD dwMaxEnumPayloadSize;
    DWORD dwBuffersPerThread;
    DWORD dwSystemBufferSize;
};

struct DPN_GROUP_INFO {
    DWORD dwSize;
    DWORD dwInfoFlags;
    WCHAR* pwszName;
    PVOID pvData;
    DWORD dwDataSize;
    DWORD dwGroupFlags;
};

typedef DPN_APPLICATION_DESC* PDPN_APPLICATION_DESC;
// Security records: the sessions pass none.
struct DPN_SECURITY_DESC;
struct DPN_SECURITY_CREDENTIALS;
// Declared ahead because the message records hold pointers to addresses before the class is
// defined.
class IDirectPlay8Address;
class IDirectPlay8LobbiedApplication;

// The records handed to the message handler.
struct DPNMSG_CONNECT_COMPLETE {
    DWORD dwSize;
    // Matches the handle that Connect stored in *operation, while pvUserContext carries back its
    // asyncContext.
    DPNHANDLE hAsyncOp;
    PVOID pvUserContext;
    HRESULT hResultCode;
    PVOID pvApplicationReplyData;
    DWORD dwApplicationReplyDataSize;
    DPNID dpnidLocal;
};

struct DPNMSG_CREATE_PLAYER {
    DWORD dwSize;
    DPNID dpnidPlayer;
    PVOID pvPlayerContext;
};

struct DPNMSG_DESTROY_PLAYER {
    DWORD dwSize;
    DPNID dpnidPlayer;
    PVOID pvPlayerContext;
    DWORD dwReason;
};

// The handler fills in the response fields to answer an enumerating peer. The response must fit
// dwMaxResponseDataSize, and its memory must outlive the callback until DPN_MSGID_RETURN_BUFFER
// hands it back with pvResponseContext.
struct DPNMSG_ENUM_HOSTS_QUERY {
    DWORD dwSize;
    IDirectPlay8Address* pAddressSender;
    IDirectPlay8Address* pAddressDevice;
    PVOID pvReceivedData;
    DWORD dwReceivedDataSize;
    DWORD dwMaxResponseDataSize;
    PVOID pvResponseData;
    DWORD dwResponseDataSize;
    PVOID pvResponseContext;
};

struct DPNMSG_ENUM_HOSTS_RESPONSE {
    DWORD dwSize;
    IDirectPlay8Address* pAddressSender;
    IDirectPlay8Address* pAddressDevice;
    const DPN_APPLICATION_DESC* pApplicationDescription;
    PVOID pvResponseData;
    DWORD dwResponseDataSize;
    PVOID pvUserContext;
    DWORD dwRoundTripLatencyMS;
};

struct DPNMSG_HOST_MIGRATE {
    DWORD dwSize;
    DPNID dpnidNewHost;
    PVOID pvPlayerContext;
};

// A success result from the handler admits the player and a failure refuses it. The handler may
// set pvPlayerContext here, and later messages about that player then carry it.
struct DPNMSG_INDICATE_CONNECT {
    DWORD dwSize;
    PVOID pvUserConnectData;
    DWORD dwUserConnectDataSize;
    PVOID pvReplyData;
    DWORD dwReplyDataSize;
    PVOID pvReplyContext;
    PVOID pvPlayerContext;
    IDirectPlay8Address* pAddressPlayer;
    IDirectPlay8Address* pAddressDevice;
};

struct DPNMSG_PEER_INFO {
    DWORD dwSize;
    DPNID dpnidPeer;
    PVOID pvPlayerContext;
};

struct DPNMSG_RECEIVE {
    DWORD dwSize;
    DPNID dpnidSender;
    PVOID pvPlayerContext;
    BYTE* pReceiveData;
    DWORD dwReceiveDataSize;
    // Names the buffer behind pReceiveData. If the handler returns DPNSUCCESS_PENDING it keeps the
    // data and must later pass this handle to ReturnBuffer; with DPN_OK the data is gone once the
    // handler returns.
    DPNHANDLE hBufferHandle;
};

struct DPNMSG_RETURN_BUFFER {
    DWORD dwSize;
    HRESULT hResultCode;
    PVOID pvBuffer;
    PVOID pvUserContext;
};

struct DPNMSG_TERMINATE_SESSION {
    DWORD dwSize;
    HRESULT hResultCode;
    PVOID pvTerminateData;
    DWORD dwTerminateDataSize;
};

// Address components.
#define DPNA_KEY_HOSTNAME L"hostname"
#define DPNA_KEY_PORT L"port"
#define DPNA_KEY_TRAVERSALMODE L"traversalmode"
// The type tells how to read a component's bytes: a port, for instance, is added under
// DPNA_KEY_PORT with size 4 and DPNA_DATATYPE_DWORD.
#define DPNA_DATATYPE_STRING 0x00000001
#define DPNA_DATATYPE_DWORD 0x00000002
#define DPNA_DATATYPE_GUID 0x00000003
#define DPNA_DATATYPE_BINARY 0x00000004
#define DPNA_DATATYPE_STRING_ANSI 0x00000005
#define DPNA_TRAVERSALMODE_PORTRECOMMENDED 2

// The address object: a service provider, a device, user data and named components. An
// implementation must give the service provider, the device and the components; the other
// operations answer DPNERR_UNSUPPORTED unless it gives them too.
class IDirectPlay8Address : public IUnknown_Mac {
public:
    // The fallbacks here write nothing to their output arguments, so a caller must check the
    // result before it reads a pointer, size or count.
    virtual HRESULT BuildFromURLW(WCHAR* url) { return DPNERR_UNSUPPORTED; }
    virtual HRESULT BuildFromURLA(CHAR* url) { return DPNERR_UNSUPPORTED; }
    virtual HRESULT Duplicate(IDirectPlay8Address** copy) { return DPNERR_UNSUPPORTED; }
    virtual HRESULT SetEqual(IDirectPlay8Address* other) { return DPNERR_UNSUPPORTED; }
    // S_OK when both name the same place, S_FALSE when not.
    virtual HRESULT IsEqual(IDirectPlay8Address* other) { return DPNERR_UNSUPPORTED; }
    virtual HRESULT Clear() { return DPNERR_UNSUPPORTED; }
    virtual HRESULT GetURLW(WCHAR* url, DWORD* characters) { return DPNERR_UNSUPPORTED; }
    virtual HRESULT GetURLA(CHAR* url, DWORD* characters) { return DPNERR_UNSUPPORTED; }
    virtual HRESULT GetSP(GUID* serviceProvider) { return DPNERR_UNSUPPORTED; }
    virtual HRESULT GetUserData(void* buffer, DWORD* size) { return DPNERR_UNSUPPORTED; }
    // Pure, like SetDevice, AddComponent and GetComponentByName: a derived class that leaves one
    // out stays abstract and can't be created.
    virtual HRESULT SetSP(const GUID* serviceProvider) = 0;
    virtual HRESULT SetUserData(const void* data, DWORD size) { return DPNERR_UNSUPPORTED; }
    virtual HRESULT GetNumComponents(DWORD* count) { return DPNERR_UNSUPPORTED; }
    // Copies the component's value into `buffer` (at most *size bytes); *size and *dataType
    // receive the value's size and type.
    virtual HRESULT GetComponentByName(const WCHAR* name, void* buffer, DWORD* size, DWORD* dataType) = 0;
    // The name's length is counted in characters but the value's size in bytes, so the two lengths
    // must not be mixed.
    virtual HRESULT GetComponentByIndex(DWORD index, WCHAR* name, DWORD* nameCharacters, void* buffer, DWORD* size,
                                        DWORD* dataType) { return DPNERR_UNSUPPORTED; }
    virtual HRESULT AddComponent(const WCHAR* name, const void* data, DWORD size, DWORD dataType) = 0;
    virtual HRESULT GetDevice(GUID* device) { return DPNERR_UNSUPPORTED; }
    virtual HRESULT SetDevice(const GUID* device) = 0;
    virtual HRESULT BuildFromDPADDRESS(void* address, DWORD size) { return DPNERR_UNSUPPORTED; }
};

extern const CLSID CLSID_DirectPlay8Address;
extern const IID IID_IDirectPlay8Address;
// The TCP/IP service provider.
extern const GUID CLSID_DP8SP_TCPIP;

// The peer transport: sessions, players, sends, enumeration.
class IDirectPlay8Peer : public IUnknown_Mac {
public:
    // Must come before the other session calls, since it sets the handler that receives their
    // events. The handler can run on other threads, so what context points to needs its own
    // locking and must live until Close has returned.
    virtual HRESULT Initialize(PVOID context, PFNDPNMESSAGEHANDLER handler, DWORD flags) = 0;
    virtual HRESULT EnumServiceProviders(const GUID* serviceProvider, const GUID* application,
                                         DPN_SERVICE_PROVIDER_INFO* buffer, DWORD* size, DWORD* count, DWORD flags) = 0;
    virtual HRESULT CancelAsyncOperation(DPNHANDLE operation, DWORD flags) = 0;
    // Without DPNCONNECT_SYNC the outcome arrives as DPN_MSGID_CONNECT_COMPLETE, so a pending
    // result here doesn't yet mean that the session was joined.
    virtual HRESULT Connect(const DPN_APPLICATION_DESC* application, IDirectPlay8Address* host,
                            IDirectPlay8Address* device, const DPN_SECURITY_DESC* security,
                            const DPN_SECURITY_CREDENTIALS* credentials, const void* connectData, DWORD connectDataSize,
                            void* playerContext, void* asyncContext, DPNHANDLE* operation, DWORD flags) = 0;
    // The target can be a player, a group or DPNID_ALL_PLAYERS_GROUP, which is 0; an id left at
    // zero therefore addresses everyone.
    virtual HRESULT SendTo(DPNID player, const DPN_BUFFER_DESC* buffers, DWORD bufferCount, DWORD timeout,
                           void* asyncContext, DPNHANDLE* operation, DWORD flags) = 0;
    virtual HRESULT GetSendQueueInfo(DPNID player, DWORD* messages, DWORD* bytes, DWORD flags) = 0;
    virtual HRESULT Host(const DPN_APPLICATION_DESC* application, IDirectPlay8Address** devices, DWORD deviceCount,
                         const DPN_SECURITY_DESC* security, const DPN_SECURITY_CREDENTIALS* credentials,
                         void* playerContext, DWORD flags) = 0;
    virtual HRESULT GetApplicationDesc(DPN_APPLICATION_DESC* buffer, DWORD* size, DWORD flags) = 0;
    virtual HRESULT SetApplicationDesc(const DPN_APPLICATION_DESC* application, DWORD flags) = 0;
    virtual HRESULT CreateGroup(const DPN_GROUP_INFO* group, void* groupContext, void* asyncContext,
                                DPNHANDLE* operation, DWORD flags) = 0;
    virtual HRESULT DestroyGroup(DPNID group, PVOID asyncContext, DPNHANDLE* operation, DWORD flags) = 0;
    virtual HRESULT AddPlayerToGroup(DPNID group, DPNID player, PVOID asyncContext, DPNHANDLE* operation,
                                     DWORD flags) = 0;
    virtual HRESULT RemovePlayerFromGroup(DPNID group, DPNID player, PVOID asyncContext, DPNHANDLE* operation,
                                          DWORD flags) = 0;
    virtual HRESULT SetGroupInfo(DPNID group, DPN_GROUP_INFO* info, PVOID asyncContext, DPNHANDLE* operation,
                                 DWORD flags) = 0;
    virtual HRESULT GetGroupInfo(DPNID group, DPN_GROUP_INFO* info, DWORD* size, DWORD flags) = 0;
    virtual HRESULT EnumPlayersAndGroups(DPNID* ids, DWORD* count, DWORD flags) = 0;
    virtual HRESULT EnumGroupMembers(DPNID group, DPNID* ids, DWORD* count, DWORD flags) = 0;
    virtual HRESULT SetPeerInfo(const DPN_PLAYER_INFO* info, PVOID asyncContext, DPNHANDLE* operation, DWORD flags) = 0;
    // With a null or too small buffer: DPNERR_BUFFERTOOSMALL and the size needed in *size.
    virtual HRESULT GetPeerInfo(DPNID player, DPN_PLAYER_INFO* info, DWORD* size, DWORD flags) = 0;
    // The address comes back with a reference that the caller must release.
    virtual HRESULT GetPeerAddress(DPNID player, IDirectPlay8Address** address, DWORD flags) = 0;
    virtual HRESULT GetLocalHostAddresses(IDirectPlay8Address** addresses, DWORD* count, DWORD flags) = 0;
    virtual HRESULT Close(DWORD flags) = 0;
    virtual HRESULT EnumHosts(PDPN_APPLICATION_DESC application, IDirectPlay8Address* host,
                              IDirectPlay8Address* device, PVOID userData, DWORD userDataSize, DWORD enumCount,
                              DWORD retryInterval, DWORD timeout, PVOID asyncContext, DPNHANDLE* operation,
                              DWORD flags) = 0;
    virtual HRESULT DestroyPeer(DPNID player, const void* data, DWORD dataSize, DWORD flags) = 0;
    // Ends the loan of a received buffer; pass the hBufferHandle from its DPNMSG_RECEIVE once,
    // after the last use of the data.
    virtual HRESULT ReturnBuffer(DPNHANDLE buffer, DWORD flags) = 0;
    virtual HRESULT GetPlayerContext(DPNID player, PVOID* context, DWORD flags) = 0;
    virtual HRESULT GetGroupContext(DPNID group, PVOID* context, DWORD flags) = 0;
    virtual HRESULT GetCaps(DPN_CAPS* caps, DWORD flags) = 0;
    virtual HRESULT SetCaps(const DPN_CAPS* caps, DWORD flags) = 0;
    virtual HRESULT SetSPCaps(const GUID* serviceProvider, const DPN_SP_CAPS* caps, DWORD flags) = 0;
    virtual HRESULT GetSPCaps(const GUID* serviceProvider, DPN_SP_CAPS* caps, DWORD flags) = 0;
    virtual HRESULT GetConnectionInfo(DPNID player, DPN_CONNECTION_INFO* info, DWORD flags) = 0;
    virtual HRESULT RegisterLobby(DPNHANDLE lobby, IDirectPlay8LobbiedApplication* application, DWORD flags) = 0;
    virtual HRESULT TerminateSession(void* data, DWORD dataSize, DWORD flags) = 0;
};

extern const CLSID CLSID_DirectPlay8Peer;
extern const IID IID_IDirectPlay8Peer;
// The TCP/IP service provider under the network simulator.
extern const GUID CLSID_NETWORKSIMULATOR_DP8SP_TCPIP;
