// The mission-script host as both editions' suites hold it: started for a test, its state's
// globals read back, shut down at the end.
#pragma once

#include <string>

#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace SagaKit {

// The host while it lives: started, the script loaded; shut down at the end.
class Host {
public:
    Host() { Saga::Startup(); }
    ~Host() { Saga::Shutdown(); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    Saga& operator*() const { return *Saga::i(); }
    Saga* operator->() const { return Saga::i(); }
    LuaConfig& lua() const { return *Saga::i()->getLuaConfig(); }
    bool run(const char* text) const { return lua().RunString(text, false); }
    double number(const char* name) const
    {
        double value = -12345;
        lua().GetDouble(name, value);
        return value;
    }
    std::string text(const char* name) const
    {
        std::string value = "(none)";
        lua().GetString(name, value);
        return value;
    }
};

}  // namespace SagaKit
