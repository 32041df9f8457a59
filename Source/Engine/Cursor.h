// The in-game cursor, one instance reached through g_pCursor (null outside the in-game
// interface). Stand-in of its visibility; the in-game interface issue completes it.
#pragma once

class Cursor {
public:
    // Returns the previous visibility.
    bool setVisible(bool visible);
    bool isVisible() const { return m_visible; }

private:
    bool m_visible = true;
};

extern Cursor* g_pCursor;
