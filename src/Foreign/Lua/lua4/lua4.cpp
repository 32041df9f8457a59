// lua4: runs Lua 4.0 scripts with every library open. A tool for tests and benchmarks.
//
//   lua4 [-sNUM] [-d folder] [-e statement] [-v] [name=value] [-] [script [args...]]
//
// The arguments after the script go to the script in the table `arg` (arg[0] is the script).
// `print` writes a line to standard output; error reports go to standard error. The io library
// reaches files only in the folder of -d (default: the current folder). The exit status is 0
// when everything ran, 1 after an error.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "src/Foreign/Lua/lauxlib.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Foreign/Lua/lualib.h"

namespace {

void WriteOutput(const char* text) { std::fputs(text, stdout); }

void WriteAlert(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

// `print` of the library, followed by a line end.
int PrintLine(lua_State* L)
{
    const int n = lua_gettop(L) - 1;  // the library's print is the last argument (an upvalue)
    lua_insert(L, 1);
    lua_rawcall(L, n, 0);
    lua_print("\n");
    return 0;
}

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [-sNUM] [-d folder] [-e statement] [-v] [name=value] [-] [script [args...]]\n",
                 program);
    return 1;
}

bool Run(int status) { return status == 0; }

}  // namespace

int main(int argc, char** argv)
{
    int stacksize = 0;
    int first = 1;
    if (argc > 1 && std::strncmp(argv[1], "-s", 2) == 0) {
        stacksize = std::atoi(argv[1] + 2);
        first = 2;
    }
    lua_State* L = lua_open(stacksize);
    if (!L) {
        std::fputs("lua4: cannot create the state\n", stderr);
        return 1;
    }
    setOutputCallback(WriteOutput);
    setAlertCallback(WriteAlert);
    lua_setbaseffileiopath("./");
    lua_baselibopen(L);
    lua_iolibopen(L);
    lua_strlibopen(L);
    lua_mathlibopen(L);
    lua_dblibopen(L);
    lua_getglobal(L, "print");
    lua_pushcclosure(L, PrintLine, 1);
    lua_setglobal(L, "print");

    bool ok = true;
    for (int i = first; i < argc && ok; i++) {
        const char* a = argv[i];
        if (std::strcmp(a, "-") == 0) {
            ok = Run(lua_dofile(L, nullptr));
        } else if (std::strcmp(a, "-v") == 0) {
            std::printf("%s\n", LUA_VERSION);
        } else if (std::strcmp(a, "-e") == 0) {
            if (++i >= argc) return Usage(argv[0]);
            ok = Run(lua_dostring(L, argv[i]));
        } else if (std::strcmp(a, "-d") == 0) {
            if (++i >= argc) return Usage(argv[0]);
            lua_setbaseffileiopath(argv[i]);
        } else if (a[0] == '-') {
            return Usage(argv[0]);
        } else if (std::strchr(a, '=')) {
            const char* eq = std::strchr(a, '=');
            lua_pushlstring(L, a, static_cast<size_t>(eq - a));
            lua_pushstring(L, eq + 1);
            lua_setglobal(L, lua_tostring(L, -2));
            lua_pop(L, 1);
        } else {
            // The script, with the rest of the command line as its arguments.
            lua_newtable(L);
            for (int j = i + 1; j < argc; j++) {
                lua_pushstring(L, argv[j]);
                lua_rawseti(L, -2, j - i);
            }
            lua_pushstring(L, "n");
            lua_pushnumber(L, argc - i - 1);
            lua_rawset(L, -3);
            lua_pushstring(L, a);
            lua_rawseti(L, -2, 0);
            lua_setglobal(L, "arg");
            const int top = lua_gettop(L);
            const int status = lua_dofile(L, a);
            lua_settop(L, top);
            if (status == LUA_ERRFILE) std::fprintf(stderr, "lua4: cannot read %s\n", a);
            ok = Run(status);
            break;
        }
    }
    std::fflush(stdout);
    lua_close(L);
    return ok ? 0 : 1;
}
