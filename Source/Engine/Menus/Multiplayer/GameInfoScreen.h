// The screen "GameInfoScreen": the settings of one announced game as rows of a list (name, map,
// game mode, maximum players, then the value of every option of the current rules from the
// description's "opt_<option>" parameters). Back and Join both close it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class NewListBox;

class GameInfoScreen : public NewUIScreen {
public:
    static constexpr const char* NAME = "GameInfoScreen";
    enum Message { LM_GameName = 1, LM_Map = 2, LM_GameMode = 3, LM_MaxPlayers = 4 };

    explicit GameInfoScreen(const char* name);

    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    void SetData(const LobbySessionDesc& description);
    void AddInfo(const wchar_t* name, const wchar_t* value);

    static void OnCloseClicked(InterfaceElement* button);

    // The rows as added (name, value); a missing value is the empty text.
    const std::vector<std::pair<std::wstring, std::wstring>>& Rows() const { return m_rows; }
    void SetMessage(Message id, const std::wstring& text) { m_messages[id - 1] = text; }

private:
    std::wstring m_messages[4];
    NewListBox* m_list = nullptr;
    InterfaceElement* m_template = nullptr;
    std::vector<std::pair<std::wstring, std::wstring>> m_rows;
};

}  // namespace UI
