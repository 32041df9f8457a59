// The legacy program's application object: one instance for the whole run, made by the one static
// initialiser of its source file before the process entry runs. Run walks the application start-up
// list (75 entries), runs the main loop until the program is asked to quit, and takes the list down
// in reverse.
//
// For now most entries are empty: the start-up walk, the log, the command line, the window
// activation callbacks, the script states, the game window with its legacy OpenGL context and the
// input fed by that window's messages are real; each pass of the loop clears the window to one colour and shows it.
//
// Game thread only.
#pragma once

#include "Source/Platform/PlatInterfaces.h"

// stand-in: qv_engine_app_prevel
class AppObj : public AppInterface {
public:
    // Creates the object and stores it as the singleton (the static initialiser calls it).
    static bool Initialize();
    static AppObj* Instance() { return s_instance; }

    ~AppObj() override;

    // Null, or the text of a failed start-up ("Error starting up <entry>. ").
    const char* Run() override;

    // The colour every pass clears the window to (red, green, blue, each 0 to 255).
    static constexpr unsigned char kClearColour[3] = {51, 102, 153};

private:
    AppObj() = default;
    static AppObj* s_instance;
};
