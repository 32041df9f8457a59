// The scripted front end (the option "Init" names its script). Stand-in of what the application
// object calls; the front-end issue completes it.
#pragma once

// stand-in: qv_frontend
class ScriptedFE {
public:
    static void startup(const char* script);
    static void shutdown();
    static bool isActive();

private:
    static bool s_active;
};
