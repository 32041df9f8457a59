// The dialog's one instance and the rule set shown by its digest.
#include "Source/Engine/Menus/GameTypeInfo.h"

namespace UI {

GameTypeInfo* GameTypeInfo::ms_instance = nullptr;

GameTypeInfo::GameTypeInfo(const char* name) : NewUIScreen(name) { ms_instance = this; }

GameTypeInfo::~GameTypeInfo()
{
    if (ms_instance == this)
        ms_instance = nullptr;
}

void GameTypeInfo::Show(const MD5Hash* rules)
{
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    if (rules == nullptr || library == nullptr)
        return;
    Show(library->GetDescription(*rules));
}

}  // namespace UI
