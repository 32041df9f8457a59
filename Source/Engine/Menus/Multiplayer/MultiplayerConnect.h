// Creating the network session of a multiplayer game setup: the list of digests that describes
// this installation (build and content archives), hosting a LAN or Steam session, and the LAN
// session enumerator of the LAN lobby. Joining is the connection agent's (ConnectionAgent.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Compat/Steam/steam_api.h"
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"

namespace Net {
class Authentication;
class Session;
class SessionEnumerator;
}  // namespace Net

class MD5Hash;

namespace MultiplayerConnect {

// The 16-byte application identifiers of LAN sessions and enumerators: the lobby's while a lobby
// back-end is installed, the direct TCP/IP one otherwise. They differ in their last byte only.
const GUID& LobbyApplicationId();
const GUID& DirectApplicationId();
const GUID& ApplicationId();

// The digests of this installation, in order: the build digest with the version text, then every
// listed archive's MD5 with its display name (ArchiveListed says which).
void FillAuthentication(Net::Authentication& authentication);
// Whether an archive goes into the list, from the names and aliases of its tables and the paths
// of its "data" table's files (folder, a backslash, file name), table by table.
struct ArchiveTable {
    std::string name;
    std::string alias;
    std::vector<std::string> dataPaths;
};
bool ArchiveListed(const std::string& fileName, const std::vector<ArchiveTable>& tables);
// The first entry's text: localised string 3388, or the built-in version format when that is
// longer than 200 characters (or missing).
std::wstring VersionText();
// The same from a given localised text (empty: missing).
std::wstring VersionTextFrom(const std::wstring& localised);
// A version format filled with 2 and 1: only "%d" (twice) and "%%" are read, the rest is kept as
// written; at most 256 characters.
std::wstring FormatVersionText(const std::wstring& format);

// Hosting: the session of a new game (at most 8 players) with the installation's digest list;
// none after an error box with the session layer's text. The LAN port is the command-line
// option "port" when it is given and not above 65535, else 0.
std::unique_ptr<Net::Session> HostServer(const wchar_t* gameName, const wchar_t* password, const wchar_t* playerName, bool visible);
std::unique_ptr<Net::Session> HostSteamServer(const wchar_t* gameName, const wchar_t* password, const wchar_t* playerName,
                                              CSteamID lobby, bool visible);
// The port HostServer uses.
uint16_t HostPort();

// A LAN enumerator for the current application identifier; null when the session layer cannot
// make one (always on this platform).
std::unique_ptr<Net::SessionEnumerator> EnumSession();

}  // namespace MultiplayerConnect

namespace MultiplayerCommon {

// A new host's game settings: the rules restarted, the host's own player in slot 0.
void HostSetSettings(const MD5Hash& rules);

}  // namespace MultiplayerCommon
