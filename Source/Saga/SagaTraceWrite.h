// The line a script trace writes once its message is made: "<file stem> <line>:  <message>"
// through the debug trace, then the running script's parameter and stack through the mission
// state's _ALERT. The file and line are the last sagaTraceFrom's. Game thread only.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

struct lua_State;

namespace SagaTrace {

// The text the report gives after "parameter: ".
using Parameter = std::string (*)(lua_State* L);
// The first local of the innermost running function ("(none)" without one).
std::string FirstLocal(lua_State* L);

// A message is cut to one less than this.
constexpr size_t kTraceBuffer = 1024;

// The message of `format` and `args` into `text` (kTraceBuffer characters), cut there, without its
// trailing line feeds, carriage returns and spaces, but never shorter than `keep` characters.
void Compose(char* text, const char* format, va_list args, size_t keep);
void Write(const char* message, Parameter parameter);

}  // namespace SagaTrace
