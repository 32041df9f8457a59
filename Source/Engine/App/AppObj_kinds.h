// The application object's requests and states, read inside class AppObj (public) by both
// editions' headers. Not a header of its own: no guard, no includes.

    // Carried out at the main loop's next pass; a later request before it replaces an earlier one.
    enum RequestType : int32_t {
        Request_None = 0, Request_AppStart = 1, Request_StartGame = 2, Request_LoadGame = 4,
        Request_ExitToFrontEnd = 5, Request_Restart = 6,
    };
    enum State : int32_t { State_None = 0, State_FrontEnd = 1, State_InGame = 2 };
