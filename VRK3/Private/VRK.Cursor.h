// Cursors.
#pragma once

namespace VRK {

class Cursor {
public:
    // Whether the system cursor is shown.
    static bool Visible();
};

}  // namespace VRK
