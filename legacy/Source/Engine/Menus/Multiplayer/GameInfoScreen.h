// The screen "GameInfoScreen": the settings of one listed game as rows of a list (name, map, game
// mode, maximum players, then the value of every option of the current rules from the
// description's "opt_<option>" parameters). Back closes it.
#pragma once

#include <memory>

#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class GameInfoScreen : public NewUIScreen {
public:
    static constexpr const char* NAME = "GameInfoScreen";
    // The screen file's names of the four labels in its table "LocalizedMessages".
    enum Message { LM_GameName = 1, LM_Map = 2, LM_GameMode = 3, LM_MaxPlayers = 4 };

    explicit GameInfoScreen(const char* name);
    ~GameInfoScreen() override;

    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnActivate(bool) override {}

    // The list emptied, then the game's rows.
    void SetData(const LobbySessionDesc& description);
    // A row from the template: its "optionName" shows the label, its "optionValue" the value.
    void AddInfo(const wchar_t* label, const wchar_t* value);

    static void OnBackClicked(InterfaceElement* button);

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};

}  // namespace UI
