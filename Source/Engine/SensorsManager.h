// The sensors-manager view. Stand-in of whether it is shown; the interface issues complete it.
#pragma once

class SensorsManager {
public:
    static bool isEnabled() { return s_enabled; }
    static bool isBlinkOn() { return false; }
    static void setEnabled(bool enabled) { s_enabled = enabled; }

private:
    static bool s_enabled;
};
