// The styles the legacy sheet is building at the moment, innermost last: a style asked for while
// it is being built is not built again (a style that names itself, or two that name each other,
// end instead of recursing).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace UI {

class StyleBuilding {
public:
    explicit StyleBuilding(const char* name) { Stack().emplace_back(name != nullptr ? name : ""); }
    ~StyleBuilding() { Stack().pop_back(); }
    StyleBuilding(const StyleBuilding&) = delete;
    StyleBuilding& operator=(const StyleBuilding&) = delete;
    static bool IsBuilding(const char* name)
    {
        return name != nullptr && std::find(Stack().begin(), Stack().end(), name) != Stack().end();
    }
    // The style being built innermost, or null.
    static const std::string* Innermost() { return Stack().empty() ? nullptr : &Stack().back(); }

private:
    static std::vector<std::string>& Stack()
    {
        static std::vector<std::string> building;
        return building;
    }
};

}  // namespace UI
