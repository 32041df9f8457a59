// The legacy front end's entries: its start with the screens chosen for the start-up code, the
// first screens after the application start (the profile check, the graphics driver's messages,
// the logo animatic), the default level of a skirmish and the in-game screens.
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"

#include <cctype>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEndScreens.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/Animatic.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/ProfileScreens.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// The localised text shown when a saved game does not load.
constexpr int32_t kLoadFailedText = 1146;
// The driver messages' localised texts.
constexpr int32_t kOldVersionText = 1090;
constexpr int32_t kShallowDepthText = 1092;
constexpr int32_t kBadDriversText = 1095;
constexpr int32_t kMinSpecText = 1096;
// Accept button and text; 11 adds the do-not-show-again choice.
constexpr unsigned int kAcceptFlags = UI::ErrorMessage::BTN_Accept | UI::ErrorMessage::BTN_Text;
constexpr unsigned int kAcceptOnceFlags = kAcceptFlags | UI::ErrorMessage::BTN_DontShowAgain;

// Lengths are compared first, so the loop can index both strings with one counter. The casts to
// unsigned char matter because std::tolower is undefined for negative values, which a plain char
// above 127 may give.
bool CaseInsensitiveEqual(const std::string& a, const char* b)
{
    const std::string other(b);
    if (a.size() != other.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

// Widens byte by byte without decoding: byte 0xE9 becomes character 233, and a multi-byte sequence
// becomes several characters. The cast through unsigned char keeps high bytes from being
// sign-extended. Null gives an empty string.
std::wstring Wide(const char* text)
{
    std::wstring wide;
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    return wide;
}

// The localised driver message `id` filled with `values`: the text is data, so its conversions
// are never a printf format; each number or string conversion takes the next value as text.
std::wstring DriverMessage(int32_t id, const std::vector<std::wstring>& values)
{
    std::wstring format = Localizer::GetString(id);
    // Rewrites integer conversions to take text, so "%i.%i" becomes "%s.%s" and matches the wide
    // strings in `values`. The step of 2 passes over the percent sign and its conversion together,
    // which keeps the second half of "%%" from being read as a new conversion. A lone percent sign
    // at the end stops the loop.
    for (size_t at = 0; (at = format.find(L'%', at)) != std::wstring::npos; at += 2) {
        if (at + 1 >= format.size())
            break;
        const wchar_t conversion = format[at + 1];
        if (conversion == L'i' || conversion == L'd' || conversion == L'u')
            format[at + 1] = L's';
    }
    return UI::FormatTexts(format, values, 1024);
}

// `key` names the message for the error screen, so different checks need different keys. The text
// is traced even if the error screen does not show it.
void ShowDriverMessage(int32_t id, const std::vector<std::wstring>& values, unsigned int flags, const char* key)
{
    const std::wstring text = DriverMessage(id, values);
    dbTracefAux("FrontEnd: driver message %d, flags %u, key %s: \"%ls\"", id, flags, key, text.c_str());
    UI::ErrorMessage::Show(text.c_str(), flags, key);
}

// The graphics driver's checks, each failing one shown in turn (the error screen queues them).
void CheckGraphicsDriver()
{
    // Without the string query there is no vendor or renderer to name in the messages, so all the
    // checks are left out. The other entries of the table are tested one by one before use.
    if (gl.getString == nullptr)
        return;
    const std::wstring vendor = Wide(gl.getString(vendorString));
    const std::wstring renderer = Wide(gl.getString(rendererString));
    unsigned int major = 0;
    unsigned int minor = 0;
    unsigned int release = 0;
    if (gl.getVersion != nullptr) {
        gl.getVersion(major, minor, release);
        // The lowest version accepted is 1.3: 1.2 is reported, while 1.3 and 2.0 pass, the minor
        // number counting only when the major is 1.
        if (major < 1 || (major == 1 && minor < 3))
            ShowDriverMessage(kOldVersionText,
                              {std::to_wstring(major), std::to_wstring(minor), vendor, renderer},
                              kAcceptOnceFlags, "gloldversion");
    }
    if (gl.workedAroundBadDrivers != nullptr && gl.workedAroundBadDrivers())
        ShowDriverMessage(kBadDriversText, {vendor, renderer}, kAcceptFlags, "glbaddrivers");
    if (gl.meetsMinSpec != nullptr) {
        // The enum value picks both the text and the key: a failing spec of value 2 would show
        // text 1098 under the key "glminspec2". The enumerators must therefore stay contiguous and
        // in the order of the localised texts.
        for (uint32_t spec = eMinSpecCombine; spec <= eMinSpecDestAlpha; ++spec) {
            if (gl.meetsMinSpec(static_cast<eMinSpec>(spec)))
                continue;
            const std::string key = "glminspec" + std::to_string(spec);
            ShowDriverMessage(kMinSpecText + static_cast<int32_t>(spec), {vendor, renderer}, kAcceptFlags, key.c_str());
        }
    }
    if (gl.getPixelFormat != nullptr) {
        PixelFormatDescriptor format{};
        // A depth buffer of 16 bits is reported and one of 24 passes. When the format can't be
        // read, nothing is reported.
        if (gl.getPixelFormat(&format) != nullptr && format.depthBits <= 23)
            ShowDriverMessage(kShallowDepthText, {std::to_wstring(format.depthBits)}, kAcceptOnceFlags,
                              "glshallowdepth");
    }
}

}  // namespace

// Hands the whole start to the scripted front end when there is one. Otherwise it loads the
// application's screens and then branches on the code: after a game the stored result decides what
// is shown, and at application start the first screens are set up. The cursor is reset on either
// path.
void SpaghettiFrontEnd::StartupFrontend(FrontEnd::FEStartupCode code)
{
    dbTracefAux("FrontEnd: up (code %d)", static_cast<int>(code));
    if (ScriptedFE* scripted = ScriptedFE::i()) {
        scripted->StartFrontEnd(code);
    } else {
        // The maps are read at application start only; a return from a game uses the ones already
        // read. This has to come before LoadScreenMap below, which takes one of them.
        if (code == FrontEnd::FESC_AppStart)
            LoadScreenMaps();
        if (UI::NewUIScreenManager* screens = Screens()) {
            if (screens->GetRegion() != nullptr)
                screens->FrontEndKeys().executeBindings(screens->GetRegion());
            screens->LoadScreenMap(ms_mapAppScreens);
        }
        const GameResult& result = AppObj::Instance()->GetGameResult();
        if (code == FrontEnd::FESC_FromGame) {
            // These four results share the exit to the menu, and two of them add a message after
            // it. Results not listed here change nothing.
            switch (result.resultCode) {
            case GameResult::GR_InGame:
            case GameResult::GR_LobbyLost:
            case GameResult::GR_FailedToStart:
            case GameResult::GR_LoadFailed:
                FELogic_GameMenuExit();
                if (result.resultCode == GameResult::GR_LoadFailed) {
                    const std::wstring text = Localizer::GetString(kLoadFailedText);
                    dbTracefAux("FrontEnd: message %d, flags %u: \"%ls\"", kLoadFailedText, kAcceptFlags, text.c_str());
                    UI::ErrorMessage::Show(text.c_str(), kAcceptFlags, nullptr);
                } else if (result.resultCode == GameResult::GR_LobbyLost) {
                    // The lobby's message arrives as finished text in the game result, unlike the
                    // load failure's, which is looked up by its number.
                    dbTracefAux("FrontEnd: message, flags %u: \"%ls\"", kAcceptFlags, result.message.c_str());
                    UI::ErrorMessage::Show(result.message.c_str(), kAcceptFlags, nullptr);
                }
                break;
            case GameResult::GR_Ended: FELogic_GameOver(); break;
            default: break;
            }
        } else if (code == FrontEnd::FESC_AppStart) {
            FELogic_AppStart();
        }
    }
    if (g_pCursor != nullptr)
        g_pCursor->setType(0);
}

// Adds the background and main menu, makes sure a profile is current or asks for one, checks the
// driver, and last starts the logo animatic or, if that is skipped, the music directly.
void SpaghettiFrontEnd::FELogic_AppStart()
{
    Add("Background");
    Add("NewMainMenu");
    UI::NewUIScreenManager* screens = Screens();
    if (screens != nullptr)
        screens->Flush();
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    // A profile that is already current is kept. Otherwise the first stored one is taken, and only
    // when none is stored does the creation box replace the current screen.
    if (profiles != nullptr && profiles->GetCurrentProfile() == nullptr) {
        if (profiles->ProfileGetCount() > 0) {
            profiles->SetCurrentProfile(profiles->ProfileGetAt(0));
        } else if (UI::NewProfile* box = UI::NewProfile::Find()) {
            // The first profile must be made: the box goes on to the main menu and has no cancel.
            box->SetNextScreen("NewMainMenu");
            box->EnableCancel(false);
            if (screens != nullptr)
                screens->ActivateScreen(box, UI::ST_Replace);
        }
    }
    if (!CmdLine::Exist("noVideoErrors"))
        CheckGraphicsDriver();
    if (g_skipIntroMovie) {
        dbTracefAux("FrontEnd: the logo animatic is skipped once");
        StartFrontEndMusic();
    } else {
        // The callback is set before the animatic starts, so it is in place however soon the
        // animatic ends.
        UI::Animatic::SetOnDoneCB(&AnimaticCallback);
        UI::Animatic::StartAnimatic("data:animatics/logo.lua", UI::Animatic::kNoCinematic, nullptr, false, false, true);
    }
    // Cleared on both paths, so a request to skip the intro holds for one start only.
    g_skipIntroMovie = false;
}

// Makes the game a skirmish on the first multiplayer level in the level manager's order. The
// rubric is set before the list is tested, so with no levels the game still becomes a skirmish and
// keeps the level it had.
void SpaghettiFrontEnd::SetDefaultLevel()
{
    LevelManager* levels = LevelManager::instance();
    GameSettings* settings = GameSettings::Instance();
    if (levels == nullptr || settings == nullptr)
        return;
    LevelManager::NameList list;
    levels->GetMultiplayerLevels(list);
    settings->setGameRubric(GameSettings::GR_SKIRMISH);
    if (list.empty())
        return;
    if (const LevelDesc* level = levels->GetLevel(list.front().second))
        settings->setLevel(level->hash, static_cast<unsigned int>(level->maxPlayers));
}

// Opens the main region again and brings up the in-game screens. It returns true even without a
// screen manager, so the result does not tell whether any screen is up.
bool SpaghettiFrontEnd::StartupInGameFrontend()
{
    if (SysInputImpl* input = SysInputImpl::i())
        input->SetCursorClip(0.0f, 1.0f, 0.0f, 1.0f);
    if (region* main = MainScreen::MainRegion()) {
        regSetDisabled(main, false);
        regSetVisibility(main, true);
    }
    UI::NewUIScreenManager* screens = Screens();
    if (screens == nullptr)
        return true;
    // The map is loaded before anything is activated, since the screens activated below are looked
    // up by name or by map.
    screens->LoadScreenMap(ms_mapGameScreens);
    GameSettings* settings = GameSettings::Instance();
    Campaign* campaign = Campaign::Instance();
    // The notice needs the command-line switch and a campaign game with m_currentMission of 3 or
    // more; at 2 it stays away. The campaign's name matches in any letter case. The null tests
    // must stay ahead of the uses they guard.
    if (CmdLine::Exist("notForPublic") && settings != nullptr && settings->getGameRubric() == GameSettings::GR_CAMPAIGN &&
        campaign != nullptr && campaign->m_currentMission > 2 && CaseInsensitiveEqual(campaign->m_campaignName, "evorant"))
        screens->ActivateScreen("NotForPublicDisplay", UI::ST_Add);
    screens->ActivateScreenMap(ms_mapGameScreens);
    dbTracefAux("FrontEnd: the game's screens are up");
    return true;
}
