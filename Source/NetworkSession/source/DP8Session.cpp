#include "Source/NetworkSession/source/DP8Session.h"

#include <cstdlib>
#include <stdexcept>

#include "Source/NetworkSession/source/NetException.h"
#include "Source/Platform/CmdLine.h"
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace Net {

namespace {

// The thread releasing the previous transport, if one runs.
HANDLE s_pendingOperation = nullptr;

void UninitializeCOM() { CoUninitialize(); }

// At program start: COM, and the two exit actions.
[[maybe_unused]] const bool s_moduleStarted = [] {
    CoInitialize(nullptr);
    std::atexit(UninitializeCOM);
    std::atexit(DirectPlay::ExitHelper);
    return true;
}();

unsigned WINAPI RunDeleter(void* argument)
{
    auto* deleter = static_cast<DirectPlayDeleter*>(argument);
    (*deleter)();
    delete deleter;
    return 0;
}

}  // namespace

DirectPlay::DirectPlay()
{
    ExitHelper();
    m_context = new Context;
    m_context->owner = this;
    if (FAILED(CoCreateInstance(CLSID_DirectPlay8Peer, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Peer,
                                reinterpret_cast<void**>(&m_transport))) ||
        m_transport == nullptr) {
        delete m_context;
        m_context = nullptr;
        m_transport = nullptr;
        throw ENoNetwork();
    }
}

DirectPlay::~DirectPlay()
{
    if (m_transport == nullptr) {
        delete m_context;
        return;
    }
    auto* deleter = new DirectPlayDeleter(m_transport, m_context);
    s_pendingOperation = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RunDeleter, deleter, 0, nullptr));
    if (s_pendingOperation == nullptr) {
        (*deleter)();
        delete deleter;
    }
}

const GUID& DirectPlay::GetProvider()
{
    static const bool simulated = CmdLine::Exist("dpsim") || CmdLine::Exist("dp8sim");
    return simulated ? CLSID_NETWORKSIMULATOR_DP8SP_TCPIP : CLSID_DP8SP_TCPIP;
}

// Without a transport there are no devices.
void DirectPlay::GetLocalAddresses(std::vector<Address>&, uint16_t) const {}

void DirectPlay::ExitHelper()
{
    if (s_pendingOperation == nullptr)
        return;
    WaitForSingleObject(s_pendingOperation, INFINITE);
    CloseHandle(s_pendingOperation);
    s_pendingOperation = nullptr;
}

void DirectPlayDeleter::operator()()
{
    if (m_context != nullptr)
        m_context->owner = nullptr;
    Sleep(0);
    if (m_transport != nullptr) {
        m_transport->CancelAsyncOperation(0, DPNCANCEL_ALL_OPERATIONS);
        m_transport->Close(0);
        m_transport->Release();
    }
    delete m_context;
}

DP8Session::DP8Session(const GUID&, const Authentication& authentication, const Address* host, const wchar_t*,
                       const DP8PlayerDescription& player)
{
    // Reached only with a transport, which this platform never creates.
    m_authentication = authentication;
    if (host == nullptr || host->GetRaw() == nullptr)
        throw std::invalid_argument("Session (Connect): Invalid host address");
    if (player.name.empty())
        throw std::invalid_argument("Session (Connect): Invalid player name");
    throw ENoNetwork();
}

DP8Session::DP8Session(const Authentication& authentication, const DP8SessionDescription& description,
                       const DP8PlayerDescription& player, uint16_t)
{
    m_authentication = authentication;
    if (description.maxPlayers < 2)
        throw std::invalid_argument("Session (Host): Invalid number of players");
    if (description.sessionName.empty())
        throw std::invalid_argument("Session (Host): Invalid session name");
    if (player.name.empty())
        throw std::invalid_argument("Session (Host): Invalid player name");
    throw ENoNetwork();
}

SessionEnumerator::SessionEnumerator(const GUID&, const Address*)
{
    // Reached only with a transport.
    throw ENoNetwork();
}

}  // namespace Net
