// The SDL-to-Windows message translator.
#pragma once

class MSG_Mac {
public:
    // Registers the translator as the first SDL event handler of the application object.
    static void Init();
};
