// The game type information dialog, "GameTypeInfo": the name and description of one rule set,
// opened from the information buttons of the setup screens and centred on the screen. One
// instance at a time. Game thread only.
#pragma once

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class GameTypeInfo : public NewUIScreen {
public:
    static constexpr const char* NAME = "GameTypeInfo";

    explicit GameTypeInfo(const char* name);
    ~GameTypeInfo() override;
    void OnPostLoad() override;

    // Shows the rule set's texts and activates the dialog; nothing without the loaded dialog.
    static void Show(const GameRulesLibrary::GameRulesDescription* rules);
    // The rule set of a rules digest (null digest or unknown rules: nothing).
    static void Show(const MD5Hash* rules);

    static GameTypeInfo* ms_instance;

private:
    InterfaceElement* m_title = nullptr;
    InterfaceElement* m_description = nullptr;
    InterfaceElement* m_root = nullptr;
};

}  // namespace UI
