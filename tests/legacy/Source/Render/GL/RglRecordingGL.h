// A recording OpenGL for the renderer's device-free tests: every entry point the renderer calls is
// swapped for a function that writes its name and numeric arguments to a log and answers zero.
// A test may put its own function in a variable after Install.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "Source/Render/GL/rglInternal.h"

namespace RglRecording {

struct Call {
    std::string name;
    std::vector<double> args;
};

inline std::vector<Call>& Log()
{
    static std::vector<Call> log;
    return log;
}

template <typename T>
double Number(T value)
{
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return double(value);
    else
        return 0.0;
}

template <const char* Name, typename Signature>
struct Recorder;

template <const char* Name, typename R, typename... A>
struct Recorder<Name, R(A...)> {
    static R Call(A... args)
    {
        Log().push_back(RglRecording::Call{Name, {Number(args)...}});
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

#define RGL_RECORDING_NAME(result, name, parameters) inline constexpr char k_##name[] = #name;
RGL_WGL_LIST(RGL_RECORDING_NAME)
RGL_GL_CORE_LIST(RGL_RECORDING_NAME)
RGL_GL_EXTENSION_LIST(RGL_RECORDING_NAME)
#undef RGL_RECORDING_NAME

inline void Install()
{
#define RGL_RECORDING_INSTALL(result, name, parameters) rglGL.name = &Recorder<k_##name, result parameters>::Call;
    RGL_WGL_LIST(RGL_RECORDING_INSTALL)
    RGL_GL_CORE_LIST(RGL_RECORDING_INSTALL)
    RGL_GL_EXTENSION_LIST(RGL_RECORDING_INSTALL)
#undef RGL_RECORDING_INSTALL
    Log().clear();
}

// The calls of one entry point, in order.
inline std::vector<std::vector<double>> CallsOf(const std::string& name)
{
    std::vector<std::vector<double>> calls;
    for (const Call& call : Log())
        if (call.name == name)
            calls.push_back(call.args);
    return calls;
}

}  // namespace RglRecording
