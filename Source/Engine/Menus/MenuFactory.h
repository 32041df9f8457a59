// The menu factory: interface screens made by the name of their class. The plain screen is known
// from the start; each screen class of the menus registers its maker under its type name as it
// arrives. Installed into the screen manager at the interface's start-up. Game thread only.
#pragma once

#include <map>
#include <string>

namespace UI {

class NewUIScreen;

class MenuFactory {
public:
    // A new screen of the class, named `sectionName` (not loaded).
    typedef NewUIScreen* (*Maker)(const char* sectionName);

    // A screen of the class named by `typeName` ("UIScreen" or empty: the plain screen), named
    // `sectionName`; with a file name, loaded from that section of the file and laid out in its
    // sector. Null for a class nobody registered, or a file that does not load.
    static NewUIScreen* CreateMenu(const char* fileName, const char* sectionName, const char* typeName,
                                   bool callPostLoad);
    // Registers (or replaces) the maker of a screen class.
    static void Register(const char* typeName, Maker maker);
    static void Unregister(const char* typeName);
    // Makes the screen manager create its screens here.
    static void Install();

private:
    static std::map<std::string, Maker>& Makers();
    // A screen of the maker's class (a plain screen, traced, without a maker) named `name`; loaded
    // from the file when one is named (traced when none is). A file that does not load gives none,
    // unless `keepUnloaded`, which keeps the screen as the load left it.
    static NewUIScreen* MakeScreen(Maker maker, const char* type, const char* name, const char* fileName,
                                   bool callPostLoad, bool keepUnloaded);
};

}  // namespace UI
