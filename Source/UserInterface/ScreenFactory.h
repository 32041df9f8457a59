// How the screen manager makes screens by type name and asks whether screen-name warnings are
// wanted. The menus live above the toolkit: the front end installs its menu factory and its
// scripted front end's test here at start-up; without them only plain screens are made.
#pragma once

namespace UI {

class NewUIScreen;

typedef NewUIScreen* (*ScreenFactoryFn)(const char* fileName, const char* sectionName, const char* typeName,
                                        bool callPostLoad);

struct ScreenHooks {
    ScreenFactoryFn factory = nullptr;
    // True while missing screen names are expected (the scripted front end runs).
    bool (*quietScreenWarnings)() = nullptr;
    // Ends the application (the interface library's "UI_ExitApp").
    void (*quitApplication)() = nullptr;
    // The name of the subtitle screen, which stays enabled when the interface is disabled; null
    // while there is none.
    const char* (*subtitleScreenName)() = nullptr;
    // The events screen's list: emptied, or given one more event; the screen is the loaded one
    // named "EventsScreen", of whatever class (the hooks check it).
    void (*clearEvents)(NewUIScreen* screen) = nullptr;
    void (*showEvent)(NewUIScreen* screen, const char* text) = nullptr;
};

extern ScreenHooks g_screenHooks;

// A plain screen ("UIScreen" or no type) named `sectionName`, loaded from the file's section when a
// file is named; null for any other type.
NewUIScreen* CreatePlainScreen(const char* fileName, const char* sectionName, const char* typeName, bool callPostLoad);
// Through the installed factory, else `CreatePlainScreen`.
NewUIScreen* CreateScreenOfType(const char* fileName, const char* sectionName, const char* typeName, bool callPostLoad);

}  // namespace UI
