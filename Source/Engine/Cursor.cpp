#include "Source/Engine/Cursor.h"

Cursor* g_pCursor = nullptr;

bool Cursor::setVisible(bool visible)
{
    const bool previous = m_visible;
    m_visible = visible;
    return previous;
}
