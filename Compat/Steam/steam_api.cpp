#include "Compat/Steam/steam_api.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Compat/Steam/Loopback/LoopbackBackend.h"
#include "Compat/Steam/SteamBackend.h"

// ---- The Null back-end's out-of-line answers ----------------------------------------------------

HAuthTicket SteamBackend::GetAuthSessionTicket(void*, int, uint32_t* ticketLength)
{
    if (ticketLength != nullptr)
        *ticketLength = 0;
    return k_HAuthTicketInvalid;
}

int SteamBackend::GetLobbyChatEntry(CSteamID, int, CSteamID* user, void*, int, EChatEntryType* type)
{
    if (user != nullptr)
        *user = CSteamID();
    if (type != nullptr)
        *type = k_EChatEntryTypeInvalid;
    return 0;
}

bool SteamBackend::IsP2PPacketAvailable(uint32_t* size, int)
{
    if (size != nullptr)
        *size = 0;
    return false;
}

bool SteamBackend::ReadP2PPacket(void*, uint32_t, uint32_t* received, CSteamID*, int)
{
    if (received != nullptr)
        *received = 0;
    return false;
}

namespace {

// ---- Which back-end ------------------------------------------------------------------------------

// Written on the game thread (start, end, installation); read by any thread through the
// interfaces, which the game caches once started.
std::atomic<SteamBackend*> s_installed{nullptr};
std::atomic<SteamBackend*> s_started{nullptr};
std::unique_ptr<SteamBackend> s_chosen;

SteamBackend& NullBackend()
{
    static SteamBackend null;
    return null;
}

SteamBackend& ChooseBackend()
{
    if (SteamBackend* installed = s_installed.load())
        return *installed;
    if (!s_chosen) {
        if (Loopback::IsConfigured())
            s_chosen = std::make_unique<Loopback::LoopbackBackend>();
        else
            return NullBackend();
    }
    return *s_chosen;
}

// ---- Callbacks and call results ----------------------------------------------------------------

struct Pending {
    bool callResult = false;
    SteamAPICall_t call = k_uAPICallInvalid;
    int id = 0;
    std::vector<uint8_t> record;
};

// The registrations: touched by the game thread (registering objects, delivering) and read
// nowhere else. Guarded anyway, so that an object made on another thread cannot tear them.
std::recursive_mutex s_registryMutex;
std::vector<CCallbackBase*> s_callbacks;  // in registration order
std::map<SteamAPICall_t, CCallbackBase*> s_callResults;

// What has arrived and waits for the next SteamAPI_RunCallbacks; posted from any thread.
std::mutex s_queueMutex;
std::deque<Pending> s_queue;
std::atomic<SteamAPICall_t> s_nextCall{0};

bool IsCallbackRegistered(CCallbackBase* callback)
{
    return std::find(s_callbacks.begin(), s_callbacks.end(), callback) != s_callbacks.end();
}

void Deliver(Pending& item)
{
    if (item.callResult) {
        CCallbackBase* target = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(s_registryMutex);
            auto it = s_callResults.find(item.call);
            if (it == s_callResults.end() || it->second->GetICallback() != item.id)
                return;
            target = it->second;
            s_callResults.erase(it);
        }
        target->Run(item.record.data(), false, item.call);
        return;
    }
    std::vector<CCallbackBase*> receivers;
    {
        std::lock_guard<std::recursive_mutex> lock(s_registryMutex);
        for (CCallbackBase* callback : s_callbacks) {
            if (callback->GetICallback() == item.id)
                receivers.push_back(callback);
        }
    }
    for (CCallbackBase* callback : receivers) {
        // An earlier receiver may have unregistered (or destroyed) a later one.
        bool registered;
        {
            std::lock_guard<std::recursive_mutex> lock(s_registryMutex);
            registered = IsCallbackRegistered(callback);
        }
        if (registered)
            callback->Run(item.record.data());
    }
}

template <class I>
I* IfStarted()
{
    return static_cast<I*>(s_started.load());
}

}  // namespace

// ---- Process-wide calls ------------------------------------------------------------------------

bool SteamAPI_Init()
{
    if (s_started.load() != nullptr)
        return true;
    SteamBackend& backend = ChooseBackend();
    if (!backend.Init())
        return false;
    s_started.store(&backend);
    return true;
}

void SteamAPI_Shutdown()
{
    SteamBackend* backend = s_started.exchange(nullptr);
    if (backend != nullptr)
        backend->Shutdown();
    std::lock_guard<std::mutex> lock(s_queueMutex);
    s_queue.clear();
}

void SteamAPI_RunCallbacks()
{
    if (SteamBackend* backend = s_started.load())
        backend->RunFrame();
    // Only what has arrived so far: a receiver that posts more sees it delivered next time.
    size_t count;
    {
        std::lock_guard<std::mutex> lock(s_queueMutex);
        count = s_queue.size();
    }
    for (size_t i = 0; i < count; ++i) {
        Pending item;
        {
            std::lock_guard<std::mutex> lock(s_queueMutex);
            if (s_queue.empty())
                return;
            item = std::move(s_queue.front());
            s_queue.pop_front();
        }
        Deliver(item);
    }
}

ISteamUser* SteamUser() { return IfStarted<ISteamUser>(); }
ISteamFriends* SteamFriends() { return IfStarted<ISteamFriends>(); }
ISteamUtils* SteamUtils() { return IfStarted<ISteamUtils>(); }
ISteamUserStats* SteamUserStats() { return IfStarted<ISteamUserStats>(); }
ISteamScreenshots* SteamScreenshots() { return IfStarted<ISteamScreenshots>(); }
ISteamApps* SteamApps() { return IfStarted<ISteamApps>(); }
ISteamMatchmaking* SteamMatchmaking() { return IfStarted<ISteamMatchmaking>(); }
ISteamMatchmakingServers* SteamMatchmakingServers() { return IfStarted<ISteamMatchmakingServers>(); }
ISteamNetworking* SteamNetworking() { return IfStarted<ISteamNetworking>(); }
ISteamRemoteStorage* SteamRemoteStorage() { return IfStarted<ISteamRemoteStorage>(); }

// ---- Registration ------------------------------------------------------------------------------

void SteamAPI_RegisterCallback(CCallbackBase* callback, int iCallback)
{
    std::lock_guard<std::recursive_mutex> lock(s_registryMutex);
    callback->m_iCallback = iCallback;
    callback->m_nCallbackFlags |= CCallbackBase::k_ECallbackFlagsRegistered;
    if (!IsCallbackRegistered(callback))
        s_callbacks.push_back(callback);
}

void SteamAPI_UnregisterCallback(CCallbackBase* callback)
{
    std::lock_guard<std::recursive_mutex> lock(s_registryMutex);
    callback->m_nCallbackFlags &= ~CCallbackBase::k_ECallbackFlagsRegistered;
    s_callbacks.erase(std::remove(s_callbacks.begin(), s_callbacks.end(), callback), s_callbacks.end());
}

void SteamAPI_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call)
{
    if (call == k_uAPICallInvalid)
        return;
    std::lock_guard<std::recursive_mutex> lock(s_registryMutex);
    s_callResults[call] = callback;
}

void SteamAPI_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call)
{
    std::lock_guard<std::recursive_mutex> lock(s_registryMutex);
    auto it = s_callResults.find(call);
    if (it != s_callResults.end() && it->second == callback)
        s_callResults.erase(it);
}

// ---- The stand-in's own controls ---------------------------------------------------------------

namespace SteamStandIn {

void InstallBackend(SteamBackend* backend)
{
    SteamAPI_Shutdown();
    s_installed.store(backend);
}

SteamBackend& Backend() { return ChooseBackend(); }

bool IsStarted() { return s_started.load() != nullptr; }

SteamAPICall_t NewCallHandle() { return ++s_nextCall; }

void PostCallback(int id, const void* record, size_t size)
{
    Pending item;
    item.id = id;
    item.record.assign(static_cast<const uint8_t*>(record), static_cast<const uint8_t*>(record) + size);
    std::lock_guard<std::mutex> lock(s_queueMutex);
    s_queue.push_back(std::move(item));
}

void PostCallResult(SteamAPICall_t call, int id, const void* record, size_t size)
{
    Pending item;
    item.callResult = true;
    item.call = call;
    item.id = id;
    item.record.assign(static_cast<const uint8_t*>(record), static_cast<const uint8_t*>(record) + size);
    std::lock_guard<std::mutex> lock(s_queueMutex);
    s_queue.push_back(std::move(item));
}

}  // namespace SteamStandIn
