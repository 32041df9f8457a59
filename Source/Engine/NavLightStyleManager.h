// Blink styles of navigation lights: small script files ("data:scripts/NavLightStyles/<name>.navs")
// loaded on first use by name into one shared script state and shared by every type.
#pragma once

#include <map>
#include <string>

class LuaConfig;

struct NavLightStyle {
    std::string name = "newStyle";
    // Ends of the rise, the full-on time, the decay and the dark wait, as fractions of a cycle.
    float climbEnd = 0.0f;
    float topEnd = 0.0f;
    float decayEnd = 0.0f;
    float period = 0.0f;
    float illumSawHz = 0.0f, illumSawMin = 1.0f, illumSawMax = 1.0f, illumSawOfs = 0.0f;
    float illumSinHz = 0.0f, illumSinMin = 1.0f, illumSinMax = 1.0f, illumSinOfs = 0.0f;
    bool noSelfLight = false;  // the point light leaves its own ship unlit
    bool linkThrust = false;   // the point light's brightness follows the displayed thrust
    int colorChannel = -1;     // shader value scaling the point light's brightness, -1 none
    int scaleChannel = -1;     // shader value scaling the point light's range, -1 none

    // The ends from the four times of a cycle; times adding up to more than one cycle only give
    // the pattern's proportions.
    void setTimes(float climb, float topWait, float decay, float bottomWait);
};

class NavLightStyleManager {
public:
    // The script state is the light manager's (not owned).
    explicit NavLightStyleManager(LuaConfig* config) : m_config(config) {}
    ~NavLightStyleManager();
    NavLightStyleManager(const NavLightStyleManager&) = delete;
    NavLightStyleManager& operator=(const NavLightStyleManager&) = delete;

    // The cached style of that name, else loadStyle.
    NavLightStyle* findStyle(const std::string& name);
    // Runs the style file and reads its table NAVS; null (nothing cached, so a later find tries
    // again) when the file cannot be run.
    NavLightStyle* loadStyle(const std::string& name);
    size_t styleCount() const { return m_styles.size(); }

private:
    LuaConfig* m_config;
    std::map<std::string, NavLightStyle*> m_styles;
};
