// The menu factory's registered screen classes and the making of one screen of a class
// (MenuFactory.h), as both editions' factories use them.
#include "Source/Engine/Menus/MenuFactory.h"

#include "Source/UserInterface/NewUIScreen.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

std::map<std::string, MenuFactory::Maker>& MenuFactory::Makers()
{
    // Built on the first call, so a maker can be registered even from another file's static
    // initialiser, whatever order those run in.
    static std::map<std::string, Maker> makers;
    return makers;
}

NewUIScreen* MenuFactory::MakeScreen(Maker maker, const char* type, const char* name, const char* fileName,
                                     bool callPostLoad, bool keepUnloaded)
{
    if (maker == nullptr) {
        dbTracefAux("MenuFactory: the screen class %s is not part of this build; screen %s made plain", type, name);
        // A lambda without captures converts to the plain function pointer that Maker is.
        maker = [](const char* screenName) { return new NewUIScreen(screenName); };
    }
    NewUIScreen* screen = maker(name);
    if (screen == nullptr)
        return nullptr;
    // Not a failure: the caller gets the constructed but unloaded screen.
    if (fileName == nullptr || fileName[0] == '\0') {
        dbTracefAux("filename does not exist for screen %s", name);
        return screen;
    }
    // Load comes first in the test so that it runs whatever keepUnloaded says.
    if (!screen->Load(fileName, name, callPostLoad) && !keepUnloaded) {
        delete screen;
        return nullptr;
    }
    return screen;
}

void MenuFactory::Register(const char* typeName, Maker maker)
{
    // A null maker is ignored and does not remove an earlier one; Unregister does that.
    if (typeName != nullptr && maker != nullptr)
        Makers()[typeName] = maker;
}

void MenuFactory::Unregister(const char* typeName)
{
    if (typeName != nullptr)
        Makers().erase(typeName);
}

}  // namespace UI
