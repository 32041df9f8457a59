/*
 * Converts between the DirectPlay records and the session's own value types, in both directions
 * for sessions and players and one way for a found host. The constructors copy text and bytes out
 * of the record, so the record can go once they return. The Build methods lend pointers instead:
 * the description must outlive the record and stay unchanged while the record is in use.
 */
#include "Source/NetworkSession/source/NetDescriptions.h"

#include <cstring>

namespace Net {

namespace {

std::vector<uint8_t> Bytes(const void* data, DWORD size)
{
    // Null data with a non-zero size also gives an empty vector, so no range is ever formed from a
    // null pointer.
    if (data == nullptr || size == 0)
        return {};
    const auto* first = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(first, first + size);
}

// Removes const because the record's pointer fields are not const; an absent value becomes null
// instead of a pointer to nothing.
template <class T>
T* Pointer(const T* text, bool present)
{
    return present ? const_cast<T*>(text) : nullptr;
}

}  // namespace

SessionDescription::SessionDescription(const DPN_APPLICATION_DESC& desc)
    : sessionName(desc.pwszSessionName != nullptr ? desc.pwszSessionName : L""),
      password(desc.pwszPassword != nullptr ? desc.pwszPassword : L""), currentPlayers(desc.dwCurrentPlayers),
      maxPlayers(desc.dwMaxPlayers), applicationData(Bytes(desc.pvApplicationReservedData, desc.dwApplicationReservedDataSize)),
      application(desc.guidApplication)
{
}

void SessionDescription::Build(DPN_APPLICATION_DESC& desc) const
{
    // Fields not assigned below stay zero; currentPlayers is among them and is not written back.
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = kApplicationDescSize;
    desc.dwFlags = DPNSESSION_MIGRATE_HOST | (password.empty() ? 0 : DPNSESSION_REQUIREPASSWORD);
    desc.guidApplication = application;
    desc.dwMaxPlayers = maxPlayers;
    desc.pwszSessionName = Pointer(sessionName.c_str(), true);
    desc.pwszPassword = Pointer(password.c_str(), !password.empty());
    if (!applicationData.empty()) {
        desc.pvApplicationReservedData = const_cast<uint8_t*>(applicationData.data());
        desc.dwApplicationReservedDataSize = static_cast<DWORD>(applicationData.size());
    }
}

PlayerDescription::PlayerDescription(const DPN_PLAYER_INFO& info)
{
    // The flag bits say which fields hold a value, so a pointer without its bit is ignored.
    if ((info.dwInfoFlags & DPNINFO_NAME) != 0 && info.pwszName != nullptr)
        name = info.pwszName;
    if ((info.dwInfoFlags & DPNINFO_DATA) != 0)
        data = Bytes(info.pvData, info.dwDataSize);
}

void PlayerDescription::Build(DPN_PLAYER_INFO& info) const
{
    std::memset(&info, 0, sizeof info);
    info.dwSize = kPlayerInfoSize;
    if (!name.empty())
        info.dwInfoFlags = DPNINFO_NAME;
    if (!data.empty())
        info.dwInfoFlags |= DPNINFO_DATA;
    // The pointer is set for an empty name too, but without the name bit.
    info.pwszName = Pointer(name.c_str(), true);
    info.pvData = Pointer(data.data(), !data.empty());
    info.dwDataSize = static_cast<DWORD>(data.size());
}

SessionInfo::SessionInfo(const DPNMSG_ENUM_HOSTS_RESPONSE& response)
    : hostAddress(response.pAddressSender), deviceAddress(response.pAddressDevice), roundTripMs(response.dwRoundTripLatencyMS),
      responseData(Bytes(response.pvResponseData, response.dwResponseDataSize))
{
    // Without an application description the instance, counts, password flag and name keep their
    // defaults.
    if (const DPN_APPLICATION_DESC* desc = response.pApplicationDescription) {
        instance = desc->guidInstance;
        maxPlayers = desc->dwMaxPlayers;
        currentPlayers = desc->dwCurrentPlayers;
        hasPassword = (desc->dwFlags & DPNSESSION_REQUIREPASSWORD) != 0;
        if (desc->pwszSessionName != nullptr)
            sessionName = desc->pwszSessionName;
    }
}

}  // namespace Net
