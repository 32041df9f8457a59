/*
 * Fills DirectPlay records from the session and player values, lending pointers into those values,
 * so they must outlive the record and stay unchanged while it is used.
 */
#include "Source/NetworkSession/source/NetDescriptions.h"

#include <cstdio>
#include <cstring>

#include "Source/NetworkSession/source/NetException.h"

namespace Net {

namespace {

// The records take non-const text pointers, hence the cast; empty text becomes null.
WCHAR* textOrNull(const std::wstring& text) { return text.empty() ? nullptr : const_cast<WCHAR*>(text.c_str()); }

}  // namespace

void SessionDescription::Build(DPN_APPLICATION_DESC& desc) const
{
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    // The flag follows the password text, so the two cannot disagree.
    desc.dwFlags = password.empty() ? 0 : DPNSESSION_REQUIREPASSWORD;
    desc.dwMaxPlayers = maxPlayers;
    desc.dwCurrentPlayers = currentPlayers;
    desc.pwszSessionName = textOrNull(sessionName);
    desc.pwszPassword = textOrNull(password);
    desc.pvApplicationReservedData = applicationData.empty() ? nullptr : const_cast<uint8_t*>(applicationData.data());
    desc.dwApplicationReservedDataSize = static_cast<DWORD>(applicationData.size());
}

void DP8SessionDescription::Build(DPN_APPLICATION_DESC& desc) const
{
    // The base clears the whole record, so the application id must be written after it.
    SessionDescription::Build(desc);
    desc.guidApplication = application;
}

void PlayerDescription::Build(DPN_PLAYER_INFO& info) const
{
    std::memset(&info, 0, sizeof info);
    info.dwSize = sizeof info;
    info.dwInfoFlags = (name.empty() ? 0 : DPNINFO_NAME) | (data.empty() ? 0 : DPNINFO_DATA);
    info.pwszName = textOrNull(name);
    info.pvData = data.empty() ? nullptr : const_cast<uint8_t*>(data.data());
    info.dwDataSize = static_cast<DWORD>(data.size());
}

GUID SessionInfo::GetGUIDInstance() const { return GUID{}; }

}  // namespace Net
