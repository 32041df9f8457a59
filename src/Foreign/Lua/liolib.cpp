// The io and system library.
//
// Scripts come from game data, saved games and mods, so file access is confined: a script may
// touch only files directly inside one folder that the host names (lua_setbaseffileiopath),
// or inside a mod folder within it for names that begin with '$'. A name is a bare file name:
// no '/', '\' or ':', not "." or "..", no pipe. Without a folder no file opens at all.
// Commands are never run, and the process locale never changes.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "src/Foreign/Lua/LuaLibInternal.h"
#include "src/Foreign/Lua/LuaState.h"
#include "src/Foreign/Lua/lauxlib.h"
#include "src/Foreign/Lua/luadebug.h"
#include "src/Foreign/Lua/lualib.h"

namespace {

// Scripts open, read, write and manage files here, and get a few system calls and the error
// reporters that send tracebacks to `_ALERT`. File names pass through ConfinedPath, which builds
// the real path from two process-wide settings, before reaching the C library. An open file is a
// userdata holding its FILE*, and its tag says whether it is open or closed. Both tags live in a
// control block bound to each io function as an upvalue, which must be popped before the arguments
// are examined. Failures mostly come back as nil plus a reason, while misuse of arguments raises
// an error.
constexpr size_t kMaxBaseFolder = 511;
constexpr size_t kMaxModName = 64;
// Folder and name together stay below this. The longest folder part is 511 + 1 + 64 + 1 = 577
// characters, which still leaves 22 for the name.
constexpr size_t kMaxPath = 600;

// Shared by every Lua state in the process. An empty string means that file access is off.
char gBaseFolder[kMaxBaseFolder + 1] = "";
// Empty means that no mod folder is set; '$' names then resolve in the base folder itself.
char gModName[kMaxModName + 1] = "";

bool HasSeparator(const char* s) { return std::strpbrk(s, "/\\:") != nullptr; }

}  // namespace

namespace lua4 {

// Writes the full path to `out` and returns true, or returns false with `*error` set to a constant
// string. With base "Data\Save" and mod "abc", the name "$x.txt" becomes "Data/Save/abc/x.txt".
bool ConfinedPath(const char* name, char* out, size_t size, const char** error)
{
    if (gBaseFolder[0] == '\0') {
        *error = "file access is not enabled";
        return false;
    }
    if (!name || !*name) {
        *error = "empty file name";
        return false;
    }
    if (name[0] == '|') {
        *error = "pipes are not supported";
        return false;
    }
    const bool inMod = name[0] == '$';
    // The '$' is dropped before the remaining checks, so "$.." and "$a/b" are refused just like
    // ".." and "a/b".
    if (inMod) name++;
    if (!*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
        *error = "invalid file name";
        return false;
    }
    if (HasSeparator(name)) {
        *error = "file names may not contain '/', '\\' or ':'";
        return false;
    }
    const size_t baseLen = std::strlen(gBaseFolder);
    // Indexing baseLen - 1 depends on the empty folder having been refused at the top.
    const bool needsSeparator = gBaseFolder[baseLen - 1] != '/' && gBaseFolder[baseLen - 1] != '\\';
    const bool useMod = inMod && gModName[0] != '\0';
    char folder[kMaxBaseFolder + kMaxModName + 4];
    std::snprintf(folder, sizeof(folder), "%s%s%s%s", gBaseFolder, needsSeparator ? "/" : "", useMod ? gModName : "",
                  useMod ? "/" : "");
    // Checked before formatting, so that a long name is refused and never cut to the name of a
    // different file.
    if (std::strlen(folder) + std::strlen(name) >= kMaxPath || std::strlen(folder) + std::strlen(name) >= size) {
        *error = "file name too long";
        return false;
    }
    std::snprintf(out, size, "%s%s", folder, name);
    // The name has no separators by now, so this changes only the folder part.
    for (char* p = out; *p; p++) {
        if (*p == '\\') *p = '/';  // the host names folders in Windows form
    }
    if (useMod) {
        // The mod folder is made when first used.
        char modFolder[sizeof(folder)];
        // This buffer can be shorter than `out`, but the folder part is at most 577 characters and
        // fits with its last slash. Truncation can only hit the file name, which is cut off next.
        std::snprintf(modFolder, sizeof(modFolder), "%s", out);
        char* slash = std::strrchr(modFolder, '/');
        if (slash) {
            *slash = '\0';
            struct stat st;
            // Makes one level only; the base folder must already exist. The result is ignored
            // because a failure shows up when the caller uses the path.
            if (stat(modFolder, &st) != 0) mkdir(modFolder, 0755);
        }
    }
    return true;
}

namespace {

// The message after `prefix`, then the stack traceback, to `_ALERT`. `headerAlways`: the line
// "stack traceback:" also when no level is active (as for a syntax error).
int ReportWithTraceback(lua_State* L, const char* prefix, bool headerAlways)
{
    constexpr int kFirstLevels = 12;
    constexpr int kLastLevels = 10;
    luaL_Buffer b;
    // The buffer may keep pieces on the stack until luaL_pushresult, so everything up to there
    // must leave the stack balanced. The message is read by the absolute index 1 for the same
    // reason.
    luaL_buffinit(L, &b);
    luaL_addstring(&b, prefix);
    luaL_addstring(&b, luaL_check_string(L, 1));
    luaL_addstring(&b, "\n");
    lua_Debug ar;
    if (headerAlways || lua_getstack(L, 1, &ar)) luaL_addstring(&b, "stack traceback:\n");
    bool skipped = false;
    // Level 0 is this handler itself, so the trace starts with its caller.
    for (int level = 1; lua_getstack(L, level, &ar); level++) {
        if (level > kFirstLevels && !skipped) {
            // A deep stack: its first and last levels, with the middle left out.
            int last = level;
            while (lua_getstack(L, last + 1, &ar)) last++;
            // With 30 levels, level is 13 and last is 30: 18 remain, more than 10, so level jumps
            // to 21 and the trace shows 1 to 12 and 21 to 30. With 22 levels exactly 10 remain and
            // nothing is left out.
            if (last - level + 1 > kLastLevels) {
                luaL_addstring(&b, "       ...\n");
                level = last - kLastLevels + 1;
            }
            skipped = true;
            // The search for the last level overwrote `ar`, and `level` may have moved, so the
            // record is fetched again.
            lua_getstack(L, level, &ar);
        }
        char buff[200];
        std::snprintf(buff, sizeof(buff), "%4d:  ", level);
        luaL_addstring(&b, buff);
        // Without 'f' in the options no function is pushed, which would otherwise land among the
        // buffer's pieces.
        lua_getinfo(L, "Snl", &ar);
        const bool isC = std::strcmp(ar.what, "C") == 0;
        const bool isMain = std::strcmp(ar.what, "main") == 0;
        if (ar.name) {
            std::snprintf(buff, sizeof(buff), "%s `%.50s'",
                          std::strcmp(ar.namewhat, "tag-method") == 0 ? "tag method" : "function", ar.name);
        } else if (isMain) {
            std::snprintf(buff, sizeof(buff), "main of %.70s", ar.short_src);
        } else if (isC) {
            std::snprintf(buff, sizeof(buff), "?");
        } else {
            std::snprintf(buff, sizeof(buff), "function <%d:%.70s>", ar.linedefined, ar.short_src);
        }
        luaL_addstring(&b, buff);
        if (ar.currentline > 0) {
            std::snprintf(buff, sizeof(buff), " at line %d", ar.currentline);
            luaL_addstring(&b, buff);
        }
        if (ar.name || isC) {  // where the function is: a C function's line ends with " [C]"
            std::snprintf(buff, sizeof(buff), " [%.70s]", ar.short_src);
            luaL_addstring(&b, buff);
        }
        luaL_addstring(&b, "\n");
    }
    luaL_pushresult(&b);
    lua_getglobal(L, LUA_ALERT);
    // When `_ALERT` is not a function the report is dropped, since raising an error inside the
    // error handler would only add another.
    if (lua_isfunction(L, -1)) {
        lua_pushvalue(L, -2);
        lua_rawcall(L, 1, 0);
    }
    return 0;
}

}  // namespace

// The handler that lua_miniolibopen installs.
int ErrorMessageWithTraceback(lua_State* L) { return ReportWithTraceback(L, "parameter: ", true); }

// The handler that lua_iolibopen installs through kSystemFunctions.
int ErrorMessageStandard(lua_State* L) { return ReportWithTraceback(L, "error: ", false); }

}  // namespace lua4

namespace {

using lua4::ConfinedPath;

// The tags of the library's handles, kept in a userdata that every io function has as its
// last upvalue.
struct IOCtrl {
    // Tag of open handles; the "gc" method is attached to this one alone.
    int iotag;
    // Tag that CloseFile gives a handle, so later use is reported and collection does not close
    // the file twice.
    int closedtag;
};

// Valid only on entry, while the upvalue is still on top. Callers pop it at once; otherwise it
// would count as an extra argument. The pointer stays good after the pop because the running
// closure holds the userdata.
IOCtrl* Ctrl(lua_State* L) { return static_cast<IOCtrl*>(lua_touserdata(L, -1)); }

// Success is a null userdata, which scripts see as a non-nil value. On failure the reason comes
// from errno, so call this directly after the C library call that failed.
int PushResult(lua_State* L, bool ok)
{
    if (ok) {
        lua_pushuserdata(L, nullptr);
        return 1;
    }
    lua_pushnil(L);
    lua_pushstring(L, std::strerror(errno));
    return 2;
}

// For refusals decided here, where errno has no meaning.
int PushRefusal(lua_State* L, const char* why)
{
    lua_pushnil(L);
    lua_pushstring(L, why);
    return 2;
}

// Null means "not a file handle", which lets callers go on to treat the argument as a file name. A
// closed handle raises an error instead.
FILE* ToFile(lua_State* L, IOCtrl* ctrl, int index)
{
    if (lua_isuserdata(L, index)) {
        const int tag = lua_tag(L, index);
        if (tag == ctrl->iotag) return static_cast<FILE*>(lua_touserdata(L, index));
        if (tag == ctrl->closedtag) lua_error(L, "cannot access a closed file");
    }
    return nullptr;
}

FILE* CheckFile(lua_State* L, IOCtrl* ctrl, int index)
{
    FILE* f = ToFile(L, ctrl, index);
    luaL_arg_check(L, f, index, "invalid file handle");
    return f;
}

// The pointer remains usable after the pop because the global variable still refers to the handle.
FILE* FileByName(lua_State* L, IOCtrl* ctrl, const char* name)
{
    lua_getglobal(L, name);
    FILE* f = ToFile(L, ctrl, -1);
    lua_pop(L, 1);
    if (!f) luaL_verror(L, "global variable `%.20s' is not a valid file handle", name);
    return f;
}

void PushFile(lua_State* L, IOCtrl* ctrl, FILE* f) { lua_pushusertag(L, f, ctrl->iotag); }

void SetFile(lua_State* L, IOCtrl* ctrl, FILE* f, const char* name)
{
    PushFile(L, ctrl, f);
    lua_setglobal(L, name);
}

// Standard streams count as closed successfully but stay open and keep their tag. For others the
// handle is pushed again and retagged; this reaches the script's own copies because Lua gives one
// userdata object for the same pointer and tag. Retagging comes before fclose, so the handle is
// marked closed even if fclose fails.
bool CloseFile(lua_State* L, IOCtrl* ctrl, FILE* f)
{
    if (f == stdin || f == stdout || f == stderr) return true;
    PushFile(L, ctrl, f);
    lua_settag(L, ctrl->closedtag);
    lua_pop(L, 1);
    return std::fclose(f) == 0;
}

// Only these exact spellings reach fopen, so platform-specific mode extensions are refused.
bool ValidMode(const char* mode)
{
    static const char* const kModes[] = {"r", "w", "a", "r+", "w+", "a+", "rb", "wb", "ab", "r+b", "w+b", "a+b", nullptr};
    return luaL_findstring(mode, kModes) >= 0;
}

// Opens a script's file name inside the confinement folder; pushes nil and a reason on failure.
FILE* OpenConfined(lua_State* L, const char* name, const char* mode)
{
    char path[kMaxPath + 1];
    const char* why = nullptr;
    if (!ConfinedPath(name, path, sizeof(path), &why)) {
        PushRefusal(L, why);
        return nullptr;
    }
    // Either failure has pushed exactly two values, so callers simply return 2 on null.
    FILE* f = std::fopen(path, mode);
    if (!f) PushResult(L, false);
    return f;
}

int IoOpenFile(lua_State* L)
{
    IOCtrl* ctrl = Ctrl(L);
    // With the upvalue gone, a missing mode is reported as a missing argument rather than as a
    // userdata.
    lua_pop(L, 1);
    const char* name = luaL_check_string(L, 1);
    const char* mode = luaL_check_string(L, 2);
    // Tested before the path is built, so a bad mode does not create the mod folder.
    if (!ValidMode(mode)) return PushRefusal(L, "invalid mode");
    FILE* f = OpenConfined(L, name, mode);
    if (!f) return 2;
    PushFile(L, ctrl, f);
    return 1;
}

int IoCloseFile(lua_State* L)
{
    IOCtrl* ctrl = Ctrl(L);
    lua_pop(L, 1);
    return PushResult(L, CloseFile(L, ctrl, CheckFile(L, ctrl, 1)));
}

// No argument closes the current input and goes back to stdin. A handle or a file name becomes the
// new `_INPUT`, and the previous file stays open.
int IoReadFrom(lua_State* L)
{
    IOCtrl* ctrl = Ctrl(L);
    lua_pop(L, 1);
    if (lua_isnull(L, 1)) {
        CloseFile(L, ctrl, FileByName(L, ctrl, "_INPUT"));
        SetFile(L, ctrl, stdin, "_INPUT");
        PushFile(L, ctrl, stdin);
        return 1;
    }
    FILE* f = ToFile(L, ctrl, 1);
    if (!f) {
        f = OpenConfined(L, luaL_check_string(L, 1), "r");
        if (!f) return 2;
    }
    SetFile(L, ctrl, f, "_INPUT");
    PushFile(L, ctrl, f);
    return 1;
}

// The counterpart of IoReadFrom for `_OUTPUT`. `mode` matters only when a name is opened; a handle
// passed in keeps the mode it was opened with.
int WriteTo(lua_State* L, const char* mode)
{
    IOCtrl* ctrl = Ctrl(L);
    lua_pop(L, 1);
    if (lua_isnull(L, 1)) {
        CloseFile(L, ctrl, FileByName(L, ctrl, "_OUTPUT"));
        SetFile(L, ctrl, stdout, "_OUTPUT");
        PushFile(L, ctrl, stdout);
        return 1;
    }
    FILE* f = ToFile(L, ctrl, 1);
    if (!f) {
        f = OpenConfined(L, luaL_check_string(L, 1), mode);
        if (!f) return 2;
    }
    SetFile(L, ctrl, f, "_OUTPUT");
    PushFile(L, ctrl, f);
    return 1;
}

int IoWriteTo(lua_State* L) { return WriteTo(L, "w"); }

int IoAppendTo(lua_State* L)
{
    if (lua_gettop(L) < 2) {  // only the upvalue: appendto needs a name
        lua_pop(L, 1);
        luaL_argerror(L, 1, "string expected, got no value");
    }
    // The upvalue must still be on the stack here, because WriteTo reads and pops it itself.
    return WriteTo(L, "a");
}

int IoRemove(lua_State* L)
{
    // The tags are not needed, but the upvalue has to go so that a missing name is not mistaken
    // for it.
    lua_pop(L, 1);
    char path[kMaxPath + 1];
    const char* why = nullptr;
    if (!ConfinedPath(luaL_check_string(L, 1), path, sizeof(path), &why)) return PushRefusal(L, why);
    return PushResult(L, std::remove(path) == 0);
}

// Both names are resolved before anything is renamed. Each may have its own '$', so a file can
// move between the base and the mod folder.
int IoRename(lua_State* L)
{
    lua_pop(L, 1);
    char from[kMaxPath + 1];
    char to[kMaxPath + 1];
    const char* why = nullptr;
    if (!ConfinedPath(luaL_check_string(L, 1), from, sizeof(from), &why)) return PushRefusal(L, why);
    if (!ConfinedPath(luaL_check_string(L, 2), to, sizeof(to), &why)) return PushRefusal(L, why);
    return PushResult(L, std::rename(from, to) == 0);
}

// A bare name of a new, empty file inside the confinement folder.
int IoTmpName(lua_State* L)
{
    lua_pop(L, 1);
    char path[kMaxPath + 1];
    const char* why = nullptr;
    if (!ConfinedPath("lua_XXXXXX", path, sizeof(path), &why)) return PushRefusal(L, why);
    // mkstemp fills in the X's in `path` and creates the file, so the name is already taken when
    // the script gets it. The script opens it by name later, so the descriptor is not kept.
    const int fd = mkstemp(path);
    if (fd < 0) return PushResult(L, false);
    close(fd);
    const char* slash = std::strrchr(path, '/');
    lua_pushstring(L, slash ? slash + 1 : path);
    return 1;
}

int IoFlush(lua_State* L)
{
    IOCtrl* ctrl = Ctrl(L);
    lua_pop(L, 1);
    FILE* f = nullptr;
    if (!lua_isnull(L, 1)) f = CheckFile(L, ctrl, 1);
    // Without an argument `f` is null, and fflush then flushes every open output stream of the
    // process.
    return PushResult(L, std::fflush(f) == 0);
}

int IoSeek(lua_State* L)
{
    // Runs parallel to kNames: the index found there selects the constant here.
    static const int kModes[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    static const char* const kNames[] = {"set", "cur", "end", nullptr};
    IOCtrl* ctrl = Ctrl(L);
    lua_pop(L, 1);
    FILE* f = CheckFile(L, ctrl, 1);
    // With the defaults "cur" and 0 the position does not move, so seek(f) just reports it.
    // Offsets go through luaL_toint32 and are therefore limited to 32 bits.
    const int op = luaL_findstring(luaL_opt_string(L, 2, "cur"), kNames);
    const long offset = luaL_opt_long(L, 3, 0);
    luaL_arg_check(L, op != -1, 2, "invalid mode");
    if (std::fseek(f, offset, kModes[op]) != 0) return PushResult(L, false);
    lua_pushnumber(L, static_cast<double>(std::ftell(f)));
    return 1;
}

// ----- reading -----

bool ReadNumber(lua_State* L, FILE* f)
{
    int c;
    do c = std::fgetc(f);
    while (c == ' ' || (c >= '\t' && c <= '\r'));
    char buff[128];
    size_t n = 0;
    while (c != EOF && n < sizeof(buff) - 1 &&
           ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) {
        buff[n++] = static_cast<char>(c);
        c = std::fgetc(f);
    }
    // The character that ended the run belongs to the next read.
    if (c != EOF) std::ungetc(c, f);
    buff[n] = '\0';
    double d;
    if (n > 0 && lua4::StringToNumber(buff, n, &d)) {
        lua_pushnumber(L, d);
        return true;
    }
    return false;
}

bool ReadWord(lua_State* L, FILE* f)
{
    int c;
    do c = std::fgetc(f);
    while (c == ' ' || (c >= '\t' && c <= '\r'));
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    size_t n = 0;
    while (c != EOF && !(c == ' ' || (c >= '\t' && c <= '\r'))) {
        luaL_putchar(&b, c);
        n++;
        c = std::fgetc(f);
    }
    if (c != EOF) std::ungetc(c, f);
    // Pushed even when empty, so that IoRead finds one value to replace on failure.
    luaL_pushresult(&b);
    return n > 0;
}

bool ReadLine(lua_State* L, FILE* f)
{
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
        luaL_putchar(&b, c);
        any = true;
    }
    luaL_pushresult(&b);
    // An empty line ends with '\n' and succeeds with ""; only reaching the end of the file with
    // nothing read is a failure. The newline is consumed but not returned.
    return any || c == '\n';
}

void ReadAll(lua_State* L, FILE* f)
{
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (;;) {
        char* p = luaL_prepbuffer(&b);
        const size_t n = std::fread(p, 1, LUAL_BUFFERSIZE, f);
        luaL_addsize(&b, n);
        // A short read marks the end. A file that exactly fills the last buffer takes one more
        // pass, which reads 0 bytes.
        if (n < LUAL_BUFFERSIZE) break;
    }
    luaL_pushresult(&b);
}

bool ReadChars(lua_State* L, FILE* f, size_t n)
{
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    size_t total = 0;
    while (n > 0) {
        char* p = luaL_prepbuffer(&b);
        // luaL_prepbuffer provides room for LUAL_BUFFERSIZE characters, so larger counts are read
        // in portions.
        const size_t want = n < LUAL_BUFFERSIZE ? n : LUAL_BUFFERSIZE;
        const size_t got = std::fread(p, 1, want, f);
        luaL_addsize(&b, got);
        total += got;
        n -= got;
        if (got < want) break;
    }
    luaL_pushresult(&b);
    // A partial read counts as success: asking for 10 with 4 left returns those 4.
    return total > 0;
}

// An optional handle comes first, otherwise `_INPUT` is used; each remaining argument is a format
// and yields one result. Reading stops at the first format that fails.
int IoRead(lua_State* L)
{
    IOCtrl* ctrl = Ctrl(L);
    lua_pop(L, 1);
    int first = 1;
    FILE* f = ToFile(L, ctrl, 1);
    if (f) first = 2;
    else f = FileByName(L, ctrl, "_INPUT");
    const int last = lua_gettop(L);
    // No format at all means one line, as with "*l".
    if (first > last) {
        if (!ReadLine(L, f)) {
            lua_pop(L, 1);
            lua_pushnil(L);
        }
        return 1;
    }
    // Results pile up above the arguments, one for each format.
    luaL_checkstack(L, last - first + LUA_MINSTACK, "too many arguments");
    int n = first;
    bool success = true;
    for (; n <= last && success; n++) {
        // Tests the actual type, so a numeric string is treated as a format name and not as a
        // count.
        if (lua_type(L, n) == LUA_TNUMBER) {
            success = ReadChars(L, f, static_cast<size_t>(lua_tonumber(L, n) < 0 ? 0 : lua_tonumber(L, n)));
            continue;
        }
        const char* format = luaL_check_string(L, n);
        if (std::strcmp(format, "*n") == 0) success = ReadNumber(L, f);
        else if (std::strcmp(format, "*l") == 0) success = ReadLine(L, f);
        else if (std::strcmp(format, "*a") == 0) {
            ReadAll(L, f);
            success = true;
        } else if (std::strcmp(format, "*w") == 0) {
            success = ReadWord(L, f);
        } else {
            luaL_argerror(L, n, "invalid format");
        }
        // Gives ReadNumber's failure a value too, so that the pop after the loop removes a result
        // and not something below it.
        if (!success && std::strcmp(format, "*n") == 0) lua_pushnil(L);
    }
    if (!success) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    // The loop also advances `n` past the failing format, so its nil is counted. With formats at
    // 2, 3 and 4 and a failure at 3, `n` ends at 4 and two values are returned.
    return n - first;
}

int IoWrite(lua_State* L)
{
    IOCtrl* ctrl = Ctrl(L);
    lua_pop(L, 1);
    int arg = 1;
    FILE* f = ToFile(L, ctrl, 1);
    if (f) arg = 2;
    else f = FileByName(L, ctrl, "_OUTPUT");
    const int last = lua_gettop(L);
    bool status = true;
    for (; arg <= last; arg++) {
        if (lua_type(L, arg) == LUA_TNUMBER) {
            char buff[lua4::NUMBER_BUFFER];
            const int len = lua4::NumberToString(lua_tonumber(L, arg), buff);
            // Once a write has failed, `status` short-circuits the later ones, though their
            // arguments are still checked.
            status = status && std::fwrite(buff, 1, static_cast<size_t>(len), f) == static_cast<size_t>(len);
        } else {
            size_t l;
            const char* s = luaL_check_lstr(L, arg, &l);
            // The length is passed explicitly, so embedded zeros are written too.
            status = status && std::fwrite(s, 1, l, f) == l;
        }
    }
    return PushResult(L, status);
}

// ----- system -----

int IoExecute(lua_State* L)
{
    // Running shell commands from scripts is refused.
    return PushRefusal(L, "execute is not available");
}

int IoGetEnv(lua_State* L)
{
    lua_pushstring(L, std::getenv(luaL_check_string(L, 1)));
    return 1;
}

int IoClock(lua_State* L)
{
    // Processor time used by the process, in seconds, not time of day.
    lua_pushnumber(L, static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
    return 1;
}

int IoDate(lua_State* L)
{
    char b[256];
    const char* s = luaL_opt_string(L, 1, "%c");
    const std::time_t t = std::time(nullptr);
    struct tm stm;
    localtime_r(&t, &stm);
    // strftime returns 0 when the text does not fit in 256 bytes and also when it is empty, so
    // both raise the error.
    if (std::strftime(b, sizeof(b), s, &stm)) lua_pushstring(L, b);
    else lua_error(L, "invalid `date' format");
    return 1;
}

// The process locale belongs to the host: a script may ask for the current one (or "C" where
// that is current) but changes nothing, so numbers read and print the same everywhere.
int IoSetLocale(lua_State* L)
{
    static const int kCategories[] = {LC_ALL, LC_COLLATE, LC_CTYPE, LC_MONETARY, LC_NUMERIC, LC_TIME};
    static const char* const kNames[] = {"all", "collate", "ctype", "monetary", "numeric", "time", nullptr};
    const char* locale = luaL_opt_string(L, 1, nullptr);
    const int op = luaL_findstring(luaL_opt_string(L, 2, "all"), kNames);
    luaL_arg_check(L, op != -1, 2, "invalid option");
    // A null locale makes setlocale a pure query.
    const char* current = std::setlocale(kCategories[op], nullptr);
    if (!locale || (current && std::strcmp(locale, current) == 0)) lua_pushstring(L, current);
    else lua_pushnil(L);
    return 1;
}

int IoExit(lua_State* L)
{
    // Flushes first, so pending output is written before the exit handlers run.
    std::fflush(nullptr);
    std::exit(luaL_opt_int(L, 1, EXIT_SUCCESS));
    return 0;
}

// The "gc" method of file handles: a collected handle closes its file.
int IoGCFile(lua_State* L)
{
    IOCtrl* ctrl = Ctrl(L);
    lua_pop(L, 1);
    FILE* f = ToFile(L, ctrl, 1);
    // Standard streams are skipped because their handles can be collected while the host still
    // uses the streams. Closed handles do not arrive here, as their tag has no "gc" method.
    if (f && f != stdin && f != stdout && f != stderr) std::fclose(f);
    return 0;
}

// Registered without an upvalue, so these functions must neither call Ctrl nor pop a value on
// entry.
const luaL_reg kSystemFunctions[] = {
    {LUA_ERRORMESSAGE, lua4::ErrorMessageStandard},
    {"clock", IoClock},
    {"date", IoDate},
    {"execute", IoExecute},
    {"exit", IoExit},
    {"getenv", IoGetEnv},
    {"setlocale", IoSetLocale},
};

// Each of these is registered with the control block as its upvalue. A function added here must
// pop it, even if it has no use for the tags.
const luaL_reg kIOFunctions[] = {
    {"openfile", IoOpenFile}, {"closefile", IoCloseFile}, {"readfrom", IoReadFrom}, {"writeto", IoWriteTo},
    {"appendto", IoAppendTo}, {"remove", IoRemove},       {"rename", IoRename},     {"tmpname", IoTmpName},
    {"flush", IoFlush},       {"seek", IoSeek},           {"read", IoRead},         {"write", IoWrite},
};

}  // namespace

extern "C" {

void lua_iolibopen(lua_State* L)
{
    luaL_openl(L, kSystemFunctions);
    IOCtrl* ctrl = static_cast<IOCtrl*>(lua_newuserdata(L, sizeof(IOCtrl)));
    // The tags must exist before the SetFile calls below, which stamp them on the standard
    // handles.
    ctrl->iotag = lua_newtag(L);
    ctrl->closedtag = lua_newtag(L);
    const int ctrlIndex = lua_gettop(L);
    for (const luaL_reg& r : kIOFunctions) {
        lua_pushvalue(L, ctrlIndex);
        // Takes the copy pushed just before as the upvalue. These closures keep the control block
        // alive after the final pop.
        lua_pushcclosure(L, r.func, 1);
        lua_setglobal(L, r.name);
    }
    SetFile(L, ctrl, stdin, "_INPUT");
    SetFile(L, ctrl, stdout, "_OUTPUT");
    SetFile(L, ctrl, stdin, "_STDIN");
    SetFile(L, ctrl, stdout, "_STDOUT");
    SetFile(L, ctrl, stderr, "_STDERR");
    lua_pushvalue(L, ctrlIndex);
    lua_pushcclosure(L, IoGCFile, 1);
    lua_settagmethod(L, ctrl->iotag, "gc");
    lua_pop(L, 1);
}

void lua_miniolibopen(lua_State* L) { lua_register(L, LUA_ERRORMESSAGE, lua4::ErrorMessageWithTraceback); }

void lua_setbaseffileiopath(const char* folder)
{
    // A folder that is too long turns file access off instead of being cut to some other path. The
    // string is copied, so the caller may release it.
    if (!folder || std::strlen(folder) > kMaxBaseFolder) {
        gBaseFolder[0] = '\0';
        return;
    }
    std::snprintf(gBaseFolder, sizeof(gBaseFolder), "%s", folder);
}

// The name must be a single path component. Anything else clears the setting, and '$' names fall
// back to the base folder.
void lua_setbasemodiopath(const char* name)
{
    if (!name || std::strlen(name) > kMaxModName || HasSeparator(name) || std::strcmp(name, ".") == 0 ||
        std::strcmp(name, "..") == 0) {
        gModName[0] = '\0';
        return;
    }
    std::snprintf(gModName, sizeof(gModName), "%s", name);
}

}  // extern "C"
