// The styles a sheet is building at the moment, as the sheet's lookup asks before it builds one.
// This edition's styles are built without such a record: nothing is ever being built.
#pragma once

namespace UI {

class StyleBuilding {
public:
    explicit StyleBuilding(const char*) {}
    StyleBuilding(const StyleBuilding&) = delete;
    StyleBuilding& operator=(const StyleBuilding&) = delete;
    static bool IsBuilding(const char*) { return false; }
};

}  // namespace UI
