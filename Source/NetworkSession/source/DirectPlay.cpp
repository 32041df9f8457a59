/*
 * Creates, initialises and releases the DirectPlay transport. The destructor passes transport and
 * context to a DirectPlayDeleter on a background thread, whose handle is kept in
 * s_pendingOperation. Constructor, destructor and program exit all wait on that handle through
 * ExitHelper, so at most one release is pending.
 */
#include "Source/NetworkSession/source/DirectPlay.h"

#include <cstdlib>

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
    // Exit actions run in reverse order of registration, so the pending release finishes before
    // COM is shut down.
    std::atexit(DirectPlay::ExitHelper);
    return true;
}();

unsigned WINAPI RunDeleter(void* argument)
{
    auto* deleter = static_cast<DirectPlayDeleter*>(argument);
    (*deleter)();
    // The thread owns the deleter it was given.
    delete deleter;
    return 0;
}

}  // namespace

DirectPlay::DirectPlay()
{
    ExitHelper();
    if (FAILED(CoCreateInstance(CLSID_DirectPlay8Peer, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Peer,
                                reinterpret_cast<void**>(&m_transport))) ||
        m_transport == nullptr) {
        m_transport = nullptr;
        throw ENoNetwork();
    }
    // The context exists before Initialize because callbacks receive it as their argument.
    m_context = new Context;
    m_context->owner = this;
    // The second attempt leaves out the link tuning flag and runs only if the first fails.
    if (FAILED(m_transport->Initialize(m_context, StaticCallback,
                                       DPNINITIALIZE_DISABLEPARAMVAL | DPNINITIALIZE_DISABLELINKTUNING)) &&
        FAILED(m_transport->Initialize(m_context, StaticCallback, DPNINITIALIZE_DISABLEPARAMVAL))) {
        // A throwing constructor does not run its own destructor, so transport and context are
        // released by hand.
        m_transport->Release();
        m_transport = nullptr;
        delete m_context;
        m_context = nullptr;
        throw ENoNetwork();
    }
}

DirectPlay::~DirectPlay()
{
    if (m_transport == nullptr) {
        delete m_context;
        return;
    }
    // One release at a time: the handle of an earlier one is not lost.
    ExitHelper();
    // From here the deleter owns both pointers, and this object must not touch them.
    auto* deleter = new DirectPlayDeleter(m_transport, m_context);
    s_pendingOperation = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RunDeleter, deleter, 0, nullptr));
    // Without a thread the release runs here, before the destructor returns.
    if (s_pendingOperation == nullptr) {
        (*deleter)();
        delete deleter;
    }
}

HRESULT WINAPI DirectPlay::StaticCallback(PVOID context, DWORD type, PVOID message)
{
    // The deleter clears the owner first, so a late message is answered with DPN_OK and does not
    // reach a destroyed object.
    auto* owner = context != nullptr ? static_cast<Context*>(context)->owner : nullptr;
    return owner != nullptr ? owner->Callback(type, message) : DPN_OK;
}

const GUID& DirectPlay::GetProvider()
{
    static const bool simulated = CmdLine::Exist("dpsim") || CmdLine::Exist("dp8sim");
    return simulated ? CLSID_NETWORKSIMULATOR_DP8SP_TCPIP : CLSID_DP8SP_TCPIP;
}

bool DirectPlay::GetLocalAddresses(std::vector<Address>& addresses, uint16_t port) const
{
    if (m_transport == nullptr)
        return false;
    DWORD count = 0;
    // The call without a buffer only asks for the count, so "buffer too small" is the expected
    // answer.
    if (m_transport->GetLocalHostAddresses(nullptr, &count, 0) != DPNERR_BUFFERTOOSMALL || count == 0)
        return false;
    std::vector<IDirectPlay8Address*> raw(count, nullptr);
    if (FAILED(m_transport->GetLocalHostAddresses(raw.data(), &count, 0)))
        return false;
    const DWORD portValue = port;
    // The second call may change count, so the vector's size bounds the loop too.
    for (DWORD i = 0; i < count && i < raw.size(); ++i) {
        if (raw[i] == nullptr)
            continue;
        if (port != 0)
            raw[i]->AddComponent(DPNA_KEY_PORT, &portValue, sizeof portValue, DPNA_DATATYPE_DWORD);
        addresses.emplace_back(raw[i]);
        // Gives up the array's own reference once the Address has been built.
        raw[i]->Release();
    }
    return !addresses.empty();
}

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
    // The context goes last, since callbacks may still read it until the transport is closed.
    delete m_context;
}

}  // namespace Net
