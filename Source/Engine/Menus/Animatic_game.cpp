// What an animatic does to the game's cursor, and how it plays the cinematic that follows it.
#include "Source/Engine/Menus/Animatic.h"

#include "Source/Engine/Cursor.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NIS/NISManager.h"

namespace UI {

namespace {

void PlayAnimaticCinematic(unsigned int handle, const QV2_Point* point)
{
    if (NISManager* manager = NISManager::i())
        manager->play(handle, point, false, false);
}

}  // namespace

Animatic::Hooks Animatic::s_hooks{&PlayAnimaticCinematic};

void Animatic::HideCursor()
{
    if (MainUI::isCreated()) {
        MainUI::i()->showCursor(false);
    } else if (g_pCursor != nullptr) {
        m_bCursorWasVisible = g_pCursor->getVisible();
        g_pCursor->setVisible(false);
    }
}

void Animatic::ShowCursor(bool cinematicFollows)
{
    if (MainUI::isCreated() && !cinematicFollows)
        MainUI::i()->showCursor(true);
    else if (g_pCursor != nullptr)
        g_pCursor->setVisible(m_bCursorWasVisible);
}

}  // namespace UI
