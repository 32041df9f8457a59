// What an animatic does to the game's cursor (the interface's one cursor object, in a game as in
// the front end), and how it plays the cinematic that follows it (at its point when one is given).
#include "Source/Engine/Menus/Animatic.h"

#include "Source/Engine/Cursor.h"
#include "Source/Engine/NIS/NISManager.h"

namespace UI {

namespace {

void PlayAnimaticCinematic(unsigned int handle, const QV2_Point* point)
{
    if (NISManager* manager = NISManager::i())
        manager->play(handle, point != nullptr);
}

}  // namespace

Animatic::Hooks Animatic::s_hooks{&PlayAnimaticCinematic};

void Animatic::HideCursor()
{
    if (g_pCursor != nullptr) {
        m_bCursorWasVisible = g_pCursor->getVisible();
        g_pCursor->setVisible(false);
    }
}

void Animatic::ShowCursor(bool)
{
    if (g_pCursor != nullptr)
        g_pCursor->setVisible(m_bCursorWasVisible);
}

}  // namespace UI
