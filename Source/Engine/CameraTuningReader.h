// Reads of one camera tuning file, shared by the tuning's loader and its per-edition parts.
#pragma once

#include <cstdint>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

class CameraTuning;

inline constexpr uint32_t kWarnCameraTuning = 0x43414D20;  // 'CAM '

// Reads of one tuning file: a key that is absent keeps its value quietly; one of the wrong type
// keeps it and is reported with the file's name.
class CameraTuningReader {
public:
    CameraTuningReader(LuaConfig& config, const char* file) : m_config(config), m_file(file) {}

    void Float(const char* key, float& out)
    {
        if (Present(key) && !m_config.GetFloat(key, out))
            Wrong(key, "a number");
    }
    void Int(const char* key, int32_t& out)
    {
        int value = 0;
        if (!Present(key))
            return;
        if (m_config.GetInt(key, value))
            out = value;
        else
            Wrong(key, "a number");
    }
    void Bool(const char* key, bool& out)
    {
        if (Present(key) && !m_config.GetBool(key, out))
            Wrong(key, "a number (0 or 1)");
    }
    // A table of at most `count` numbers; a longer one reads nothing.
    void Floats(const char* key, float* out, uint32_t count)
    {
        if (!Present(key))
            return;
        float values[4] = {};
        const uint32_t read = m_config.GetType(key) == LuaConfig::LT_Table ? m_config.GetFloatArray(key, values, count) : 0;
        if (read == 0) {
            Wrong(key, count == 2 ? "a table of one or two numbers" : "a table of numbers");
            return;
        }
        for (uint32_t i = 0; i < read; ++i)
            out[i] = values[i];
    }

    // The view's clip distances and field of view (CameraTuning_view.cpp: the editions differ on
    // a key that is absent).
    void View(CameraTuning& tuning);

private:
    bool Present(const char* key) { return m_config.GetType(key) != LuaConfig::LT_Nil; }
    void Wrong(const char* key, const char* expected)
    {
        dbWarningfAux(kWarnCameraTuning, "Camera tuning value '%s' in '%s' is not %s; it keeps %s.", key, m_file, expected,
                      "its previous value");
    }

    LuaConfig& m_config;
    const char* m_file;
};
