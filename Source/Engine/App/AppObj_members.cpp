// The application object's members that both editions share, each compiled against its own
// edition's record (AppObjData.h): the object's making and its record, the transitions' dispatch at
// the pass after a request, the quit, and the record's accessors.
#include "Source/Engine/App/AppObj.h"

#include <string>

#include "Source/Engine/App/AppObjData.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Platform/PlatInterfaces.h"
#include "Source/UserInterface/InterfaceElement.h"

bool AppObj::Initialize()
{
    if (s_instance == nullptr)
        s_instance = new AppObj;
    return true;
}

AppObj::AppObj() { UI::InterfaceElement::ms_keybinder = KeyBinderCallBack; }

// The record is made on first use, not by the static initialiser: its configuration files live in
// the documents folder, which the porting layer names once its application object exists, and its
// Lua state needs the memory pools.
AppObj::Data& AppObj::D() const
{
    if (m_data == nullptr)
        m_data = new Data(*const_cast<AppObj*>(this));
    return *m_data;
}

AppObj::~AppObj()
{
    if (UI::InterfaceElement::ms_keybinder == KeyBinderCallBack)
        UI::InterfaceElement::ms_keybinder = nullptr;
    delete m_data;
    if (s_instance == this)
        s_instance = nullptr;
}

void AppObj::DoTransition()
{
    const RequestType request = D().pendingRequest;
    D().pendingRequest = Request_None;
    switch (request) {
    case Request_AppStart: Transition_AppStart(); break;
    case Request_StartGame: Transition_StartGame(); break;
    case Request_LoadGame: Transition_LoadGame(); break;
    case Request_ExitToFrontEnd: Transition_ExitToFrontEnd(); break;
    case Request_Restart: D().restart = true; break;
    default: break;
    }
}

void AppObj::Quit() { SysUtilInterface::i()->shutdownMessagePost(0); }

AppObj::BuildInfo& AppObj::GetBuildInfo() { return D().buildInfo; }
LuaConfig& AppObj::GetGlobalLuaState() { return D().luaState; }
GameResult& AppObj::GetGameResult() { return D().gameResult; }
StatMonitor& AppObj::GetStatMonRender() { return D().statMonRender; }
const std::string& AppObj::GetLocale() const { return D().locale; }
void AppObj::SetLocale(const char* locale) { D().locale = locale != nullptr ? locale : ""; }
KeyBindingList& AppObj::GetKeyBindingList() { return D().keyBindings; }
KeyBindingList& AppObj::GetDefaultKeyBindingList() { return D().defaultKeyBindings; }
ConfigFile& AppObj::GetLocalConfig() { return D().localConfig; }
int32_t AppObj::GetState() const { return D().state; }
AppObj::RequestType AppObj::GetPendingRequest() const { return D().pendingRequest; }

void AppObj::RestoreDefaultKeyBindings()
{
    D().keyBindings.clear();
    D().defaultKeyBindings.makeCopy(D().keyBindings);
}
