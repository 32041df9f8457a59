// Console command input: each line typed into the debug console is turned into a Lua call by its
// short forms and run in the application's global Lua state. A named platform interface, "conin".
// Game thread only.
#pragma once

// Installs coninInputCB as the debug console's input callback; returns 1.
int coninStartup();
// Removes the callback and unregisters "conin"; returns 1.
int coninShutdown();
// Rewrites the line and runs it; returns 1.
bool coninInputCB(char* line);
// The rewritten line, newly allocated (the caller frees it with delete[]): trailing blanks, tabs
// and line ends are removed from `line` itself, leading blanks and tabs skipped; then "+f" gives
// "f(1)", "-f" "f(0)", "=x" "print(x)", "?x" `help("x")`, a bare name (letters, digits and "_",
// an empty one too) "name()", anything else the trimmed line.
char* coninPreprocess(char* line);
