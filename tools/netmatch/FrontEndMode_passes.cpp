// The pieces of the front-end mode both editions' match drivers compile (FrontEndPasses.h).
#include "tools/netmatch/FrontEndPasses.h"

#include "Compat/Steam/steam_api.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/Task.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace NetMatchFrontEnd {

std::string Narrow(const std::wstring& text)
{
    std::string out;
    // The test c > 0 also turns an embedded null into '?', so the result has one char per wide
    // unit.
    for (wchar_t c : text)
        out += c > 0 && c < 128 ? static_cast<char>(c) : '?';
    return out;
}

void Pass(float seconds)
{
    // Callbacks come first, so what they change reaches the tasks and then the screens within the
    // same pass.
    SteamAPI_RunCallbacks();
    taskDispatch();
    if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
        screens->UpdateFunction(seconds);
}

UI::GameSetup* LoadSetup(void (*log)(const std::string& line))
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    screens->LoadScreen("data:UI\\NewUI\\GameSetup.lua", UI::GameSetup::NAME, UI::GameSetup::NAME, true);
    screens->Flush();
    // The cast gives null both for a screen not found and for one of another type, so the check
    // below covers both.
    auto* setup = dynamic_cast<UI::GameSetup*>(screens->FindScreen(UI::GameSetup::NAME, false));
    if (setup == nullptr && log != nullptr)
        log("ERROR the game setup screen does not load");
    return setup;
}

std::string Hex(const uint8_t* bytes, size_t size)
{
    std::string hex;
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < size; ++i) {
        // High half first: 0xA7 gives "a7". With size 0 nothing is read and the text stays empty.
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

}  // namespace NetMatchFrontEnd
