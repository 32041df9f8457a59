// The legacy connection code before the game setup screen: hosting a LAN session for a game name,
// password and player name, the host's game settings, the enumerator of the games on the local
// network, and (ConnectionAgent.h) joining. Host and joiner compare an authentication record:
// the build digest with the version text, then one digest per data archive that peers must share.
// On this platform the session layer has no transport, so hosting ends in the no-network message.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/SessionEnumerator.h"
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"

namespace Net {
class Session;
}

class MD5Hash;

namespace MultiplayerConnect {

// The application identifiers of sessions: the lobby's while the application's lobby has a
// back-end, the direct TCP/IP one otherwise (also without a lobby).
const GUID& LobbyApplicationId();
const GUID& DirectApplicationId();
const GUID& ApplicationId();

// A new LAN enumerator for the application identifier; null when the session layer refuses one
// (no transport).
std::unique_ptr<Net::SessionEnumerator> EnumSession();

// How the hosted session is made: the session layer's in the program; tests replace it.
using HostMaker = std::function<std::unique_ptr<Net::Session>(const Net::Authentication&, const Net::SessionDescription&,
                                                              const Net::PlayerDescription&, uint16_t port)>;
HostMaker& Maker();
void RestoreMaker();

// Hosts a session of at most 6 players (the password lower-cased, none when null); null after the
// session layer's message was shown.
std::unique_ptr<Net::Session> HostServer(const wchar_t* gameName, const wchar_t* password, const wchar_t* playerName,
                                         bool visible);

// The command-line option "port" as a port: its decimal digits' value when it is given, numeric and
// not above 65535; otherwise 0 (a non-numeric value counts as missing).
uint16_t PortOption();
// At most 255 characters, lower-cased; empty for null.
std::wstring LowerPassword(const wchar_t* password);

// Whether a mounted archive stays out of the authentication: one table of contents only, which is
// aliased "locale" or named "QV2Speech" or "QV2Music"; or a file name containing "GameRules" (all
// without regard to case).
struct ArchiveTable {
    std::string name;
    std::string alias;
};
bool ArchiveLeftOut(const std::string& fileName, const std::vector<ArchiveTable>& tables);
// The first entry's text from the localised string 3388 (empty: missing): the built-in
// "Quorvane2 v%d.%d" when it is longer than 200 characters, formatted with 2 and 1, at most 256
// characters.
std::wstring VersionTextFrom(const std::wstring& localised);
// A version format filled with 2 and 1: only "%d" (twice) and "%%" are read, the rest is kept as
// written; at most 256 characters.
std::wstring FormatVersionText(const std::wstring& format);

}  // namespace MultiplayerConnect

namespace MultiplayerCommon {

// A new host's game settings: the rules restarted, player 0 (network id 0, a human slot) named
// "NoName", the multiplayer rubric.
void HostSetSettings(const MD5Hash& rules);

}  // namespace MultiplayerCommon
