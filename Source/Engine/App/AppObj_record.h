// The members of the application object's record that both editions keep and the shared members
// read (AppObj_members.cpp), read inside struct AppObj::Data by each edition's AppObjData.h. Not a
// header of its own: no guard, no includes.

    // 1 at construction: the first pass of the main loop starts the application.
    RequestType pendingRequest = Request_AppStart;
    int32_t state = State_None;
    std::string locale;
    bool restart = false;
    KeyBindingList keyBindings;
    KeyBindingList defaultKeyBindings;
