/*
 * Creates the sessions for hosting and for finding games, and gathers the digests that identify
 * this build and its archives. Both host functions fill the authentication, describe the game and
 * its host, construct the session and set its visibility; a network exception ends in an error box
 * and a null result. ArchiveListed picks the archives that count, working on plain table data that
 * TablesOf copies out of each archive.
 */
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include <stdexcept>

#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/SteamSession.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/NetworkSession/source/DP8Session.h"
#include "Source/NetworkSession/source/NetException.h"

namespace MultiplayerConnect {

namespace {
// The project's own identifiers (random, fixed once): every peer of the program uses them.
constexpr GUID kLobbyApplication = {0x5C3A9E71, 0x2B4D, 0x4F86, {0x9A, 0x17, 0xE2, 0x6B, 0x40, 0xD8, 0x93, 0x01}};
// Differs from the lobby's id in the last byte alone, which is enough to keep direct games and
// lobby games apart.
constexpr GUID kDirectApplication = {0x5C3A9E71, 0x2B4D, 0x4F86, {0x9A, 0x17, 0xE2, 0x6B, 0x40, 0xD8, 0x93, 0x02}};
}  // namespace

const GUID& LobbyApplicationId() { return kLobbyApplication; }

const GUID& DirectApplicationId() { return kDirectApplication; }

// Chosen anew at each call. A lobby object without a network counts as direct, so a host and an
// enumerator use the same id only if both have a lobby network or both have none.
const GUID& ApplicationId()
{
    Lobby* lobby = ApplicationLobby();
    return lobby != nullptr && lobby->GetNetwork() != nullptr ? kLobbyApplication : kDirectApplication;
}

namespace {

bool NameIn(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (strcasecmp(name.c_str(), n) == 0)
            return true;
    return false;
}

bool ContainsNoCase(const std::string& text, const char* part)
{
    const size_t n = std::strlen(part);
    // Adding n to i, instead of subtracting it from the size, avoids an unsigned wrap when the
    // part is longer than the text; the loop then does not run and the answer is false.
    for (size_t i = 0; i + n <= text.size(); ++i)
        if (strncasecmp(text.c_str() + i, part, n) == 0)
            return true;
    return false;
}

// Flattens the archive's tables into values that ArchiveListed can judge without the archive. File
// paths are gathered only for tables with the alias "data", the only ones whose paths it reads.
std::vector<ArchiveTable> TablesOf(const Archive& archive)
{
    std::vector<ArchiveTable> tables;
    for (auto toc = archive.TOC_begin(); toc != archive.TOC_end(); ++toc) {
        ArchiveTable table;
        table.name = (*toc).GetTOCName();
        table.alias = (*toc).GetTOCAlias();
        if (strcasecmp(table.alias.c_str(), "data") == 0) {
            for (auto folder = (*toc).Folder_begin(); folder != (*toc).Folder_end(); ++folder)
                for (auto file = (*folder).File_begin(); file != (*folder).File_end(); ++file) {
                    char path[351];
                    // snprintf cuts a path to 350 characters, which does not change the verdict:
                    // ArchiveListed compares only the first 10.
                    std::snprintf(path, sizeof path, "%s\\%s", (*folder).GetFolderName(), (*file).GetFileName());
                    table.dataPaths.emplace_back(path);
                }
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

}  // namespace

// True means that the archive's digest goes into the authentication. The loop only collects flags
// and a count, and the answer is formed from them at the end. A file name containing "GameRules"
// in any case settles it before a table is looked at.
bool ArchiveListed(const std::string& fileName, const std::vector<ArchiveTable>& tables)
{
    if (ContainsNoCase(fileName, "GameRules"))
        return false;
    bool marked = false, cursors = false, endedEarly = false;
    int counted = 0;
    for (const ArchiveTable& table : tables) {
        if (NameIn(table.name, {"QV1HDData", "QV2HDData", "UpdateQV1HDData", "UpdateQV2HDData"}))
            marked = true;
        if (strcasecmp(table.alias.c_str(), "locale") == 0 || strcasecmp(table.alias.c_str(), "badges") == 0)
            marked = true;
        if (strcasecmp(table.alias.c_str(), "data") == 0) {
            for (const std::string& path : table.dataPaths) {
                // The first path outside UI\Cursors ends the whole scan, before this table is
                // counted or its name compared with the speech and music names. A lone data table
                // with an ordinary file therefore leaves counted at 0, and the archive is listed
                // whatever the table's name.
                if (path.empty() || strncasecmp(path.c_str(), "UI\\Cursors", 10) != 0) {
                    endedEarly = true;
                    break;
                }
                cursors = true;
            }
            if (endedEarly)
                break;
        }
        if (NameIn(table.name, {"QV2Speech", "QV1HDSpeech", "QV2HDSpeech", "UpdateQV2Speech", "UpdateQV1HDSpeech", "UpdateQV2HDSpeech",
                                "QV2Music", "QV1HDMusic", "QV2HDMusic", "UpdateQV2Music", "UpdateQV1HDMusic", "UpdateQV2HDMusic"}))
            marked = true;
        ++counted;
    }
    // With a marked table the count decides: a single "locale" table gives counted 1 and false,
    // two of them give 2 and true.
    if (marked)
        return counted != 1;
    // An archive of nothing but cursors in one table changes nothing a peer could disagree on.
    return !(counted == 1 && cursors && !endedEarly);
}

std::wstring VersionText()
{
    wchar_t text[4096] = L"";
    // The localiser answers with the id itself when it lacks the text.
    if (!Localizer::ConvertLocIDToLocalized("$3388", text, 4096) || std::wstring(text) == L"$3388")
        return VersionTextFrom(std::wstring());
    return VersionTextFrom(text);
}

std::wstring VersionTextFrom(const std::wstring& localised)
{
    std::wstring format = localised;
    // VersionText passes an empty string to get this built-in format; a text of more than 200
    // characters is replaced by it too.
    if (format.empty() || format.size() > 200)
        format = L"QuorvaneNX v%d.%d";
    return FormatVersionText(format);
}

void FillAuthentication(Net::Authentication& authentication)
{
    static const Authenticator build;
    unsigned char digest[16];
    build.GetHash(digest);
    // The build's own entry comes first and is added even when there is no archive manager.
    authentication.AddEntry(digest, VersionText());
    ArchiveManager* archives = ArchiveManager::Instance();
    if (archives == nullptr)
        return;
    std::vector<const Archive*> list;
    archives->ListArchives(list);
    for (const Archive* archive : list) {
        if (archive == nullptr || !ArchiveListed(archive->GetFilename(), TablesOf(*archive)))
            continue;
        archive->GetMD5Hash(digest);
        const wchar_t* name = archive->GetUIName();
        authentication.AddEntry(digest, name != nullptr ? name : L"");
    }
}

namespace {

constexpr unsigned int kHostErrorFlags = UI::ErrorMessage::BTN_Accept | UI::ErrorMessage::BTN_Text;

// A hosted game of at most 8 players and its host's own player.
template <class Description, class Player>
void Describe(Description& description, Player& player, const wchar_t* gameName, const wchar_t* password, const wchar_t* playerName)
{
    // Null arguments become empty texts. As a template this serves both kinds of session, whose
    // description types need only share these member names.
    description.sessionName = gameName != nullptr ? gameName : L"";
    description.password = password != nullptr ? password : L"";
    description.maxPlayers = 8;
    player.name = playerName != nullptr ? playerName : L"";
}

}  // namespace

uint16_t HostPort()
{
    int option = 0;
    // Values outside 0 to 65535 are refused because the cast would wrap them: 70000 would become
    // port 4464. They give 0, just as a missing option does.
    if (CmdLine::Get("port", option) && option >= 0 && option <= 65535)
        return static_cast<uint16_t>(option);
    return 0;
}

std::unique_ptr<Net::Session> HostServer(const wchar_t* gameName, const wchar_t* password, const wchar_t* playerName, bool visible)
{
    Net::Authentication authentication;
    FillAuthentication(authentication);
    Net::DP8SessionDescription description;
    Net::DP8PlayerDescription player;
    Describe(description, player, gameName, password, playerName);
    description.application = ApplicationId();
    // The session's constructor may throw. The player is told here, so a caller that gets null
    // need not report the failure again.
    try {
        auto session = std::make_unique<Net::DP8Session>(authentication, description, player, HostPort());
        session->SetVisible(visible);
        return session;
    } catch (const Net::Exception& e) {
        UI::ErrorMessage::Show(e.GetMessage().c_str(), kHostErrorFlags, nullptr, nullptr);
    }
    return nullptr;
}

std::unique_ptr<Net::Session> HostSteamServer(const wchar_t* gameName, const wchar_t* password, const wchar_t* playerName,
                                              CSteamID lobby, bool visible)
{
    Net::Authentication authentication;
    FillAuthentication(authentication);
    Net::SteamSessionDescription description;
    Net::SteamPlayerDescription player;
    Describe(description, player, gameName, password, playerName);
    description.appId = NetworkFuncs::GetAppID();
    Lobby* lobbies = ApplicationLobby();
    // Null when there is no lobby, no network or a network other than Steam's; the session is then
    // built without a peer.
    auto* steam = lobbies != nullptr ? dynamic_cast<LobbySteam*>(lobbies->GetNetwork()) : nullptr;
    try {
        auto session = std::make_unique<Net::SteamSession>(authentication, lobby, description, player,
                                                           steam != nullptr ? steam->GetSteamPeer() : nullptr);
        session->SetVisible(visible);
        return session;
    } catch (const Net::Exception& e) {
        UI::ErrorMessage::Show(e.GetMessage().c_str(), kHostErrorFlags, nullptr, nullptr);
    } catch (const std::invalid_argument&) {
        // This exception is not a network one and has no message of that kind, so the player sees
        // the text of EHostNotFound.
        UI::ErrorMessage::Show(Net::EHostNotFound().GetMessage().c_str(), kHostErrorFlags, nullptr, nullptr);
    }
    return nullptr;
}

// Unlike the host functions this shows no box on failure; the null result is the caller's only
// sign of it.
std::unique_ptr<Net::SessionEnumerator> EnumSession()
{
    try {
        return std::make_unique<Net::SessionEnumerator>(ApplicationId(), nullptr);
    } catch (const Net::Exception&) {
        return nullptr;
    }
}

}  // namespace MultiplayerConnect

namespace MultiplayerCommon {

void HostSetSettings(const MD5Hash& rules)
{
    GameSettings::Restart(rules, false);
    // Fetched after Restart, so that the player is added to the settings the restart leaves in
    // place.
    if (GameSettings* settings = GameSettings::Instance())
        settings->addPlayer(0, 0, 0, L"NoName");
}

}  // namespace MultiplayerCommon
