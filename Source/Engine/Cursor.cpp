#include "Source/Engine/Cursor.h"

Cursor* g_pCursor = nullptr;

bool Cursor::setVisible(bool visible)
{
    const bool was = m_visible;
    m_visible = visible;
    return was;
}
