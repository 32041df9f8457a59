// The string library, with its pattern matching.
//
// Character classes are those of the C locale whatever the process locale is, so a script means
// the same everywhere.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "src/Foreign/Lua/LuaLibInternal.h"
#include "src/Foreign/Lua/LuaState.h"
#include "src/Foreign/Lua/lauxlib.h"
#include "src/Foreign/Lua/lualib.h"

namespace {

// ----- character classes of the C locale -----

bool IsLower(int c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsAlpha(int c) { return IsLower(c) || IsUpper(c); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsAlnum(int c) { return IsAlpha(c) || IsDigit(c); }
bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// The test also holds for negative values, so bytes must be passed as unsigned char; a
// sign-extended byte above 127 would otherwise count as a control character.
bool IsControl(int c) { return c < 32 || c == 127; }
bool IsPunct(int c) { return c > 32 && c < 127 && !IsAlnum(c); }
bool IsXDigit(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int ToLower(int c) { return IsUpper(c) ? c - 'A' + 'a' : c; }
int ToUpper(int c) { return IsLower(c) ? c - 'a' + 'A' : c; }

// Turns a script position, where -1 is the last character, into one counted from 1. With len 5, -1
// becomes 5, -5 becomes 1, and -6 becomes 0 because it lies before the string. Positions from zero
// up are returned unchanged even when they exceed len, so callers clip or check them.
long PosRelative(long pos, size_t len)
{
    if (pos >= 0) return pos;
    if (static_cast<size_t>(-pos) > len) return 0;
    return static_cast<long>(len) + pos + 1;
}

int StrLen(lua_State* L)
{
    size_t l;
    luaL_check_lstr(L, 1, &l);
    lua_pushnumber(L, static_cast<double>(l));
    return 1;
}

int StrSub(lua_State* L)
{
    size_t l;
    const char* s = luaL_check_lstr(L, 1, &l);
    long start = PosRelative(lua4::CheckInt32(L, 2), l);
    long end = PosRelative(lua4::OptInt32(L, 3, -1), l);
    // For "hello" with 2 and -2 the bounds become 2 and 4, and three characters, "ell", are
    // pushed. Clipping both ends first keeps the pointer arithmetic below inside the string.
    if (start < 1) start = 1;
    if (end > static_cast<long>(l)) end = static_cast<long>(l);
    if (start <= end) lua_pushlstring(L, s + start - 1, static_cast<size_t>(end - start + 1));
    else lua_pushlstring(L, "", 0);
    return 1;
}

int StrLower(lua_State* L)
{
    size_t l;
    const char* s = luaL_check_lstr(L, 1, &l);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (size_t i = 0; i < l; i++) luaL_putchar(&b, ToLower(static_cast<unsigned char>(s[i])));
    luaL_pushresult(&b);
    return 1;
}

int StrUpper(lua_State* L)
{
    size_t l;
    const char* s = luaL_check_lstr(L, 1, &l);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (size_t i = 0; i < l; i++) luaL_putchar(&b, ToUpper(static_cast<unsigned char>(s[i])));
    luaL_pushresult(&b);
    return 1;
}

int StrRep(lua_State* L)
{
    size_t l;
    const char* s = luaL_check_lstr(L, 1, &l);
    const int n = lua4::CheckInt32(L, 2);
    // The product is taken in 64 bits so that it can't wrap before the comparison: 1000 bytes
    // repeated 3000000 times is 3000000000 and is refused. The test for n > 0 comes first because
    // a negative n would turn into a huge unsigned value.
    if (l > 0 && n > 0 && static_cast<uint64_t>(l) * static_cast<uint64_t>(n) >= 0x7FFFFFF0u)
        lua_error(L, "string size overflow");
    // Handling an empty source here also spares a loop of up to two billion appends that add
    // nothing.
    if (l == 0 || n <= 0) {
        lua_pushlstring(L, "", 0);
        return 1;
    }
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 0; i < n; i++) luaL_addlstring(&b, s, l);
    luaL_pushresult(&b);
    return 1;
}

int StrByte(lua_State* L)
{
    size_t l;
    const char* s = luaL_check_lstr(L, 1, &l);
    const long pos = PosRelative(lua4::OptInt32(L, 2, 1), l);
    // An empty string fails for every position, the default 1 included, so strbyte("") raises an
    // error instead of returning nil.
    luaL_arg_check(L, 0 < pos && static_cast<size_t>(pos) <= l, 2, "out of range");
    lua_pushnumber(L, static_cast<unsigned char>(s[pos - 1]));
    return 1;
}

int StrChar(lua_State* L)
{
    const int n = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; i++) {
        const int c = luaL_check_int(L, i);
        // The round trip through unsigned char accepts exactly 0 to 255: 256 comes back as 0 and
        // -1 as 255, so both differ from c and are refused.
        luaL_arg_check(L, static_cast<unsigned char>(c) == c, i, "invalid value");
        luaL_putchar(&b, static_cast<unsigned char>(c));
    }
    luaL_pushresult(&b);
    return 1;
}

// ----- pattern matching -----

constexpr int kMaxCaptures = 32;
// Stored as the length of a capture whose ')' hasn't been reached yet; real lengths are never
// negative.
constexpr int kCapUnfinished = -1;
// Limits nested Match calls, and so the C stack a pattern can use. Plain characters are consumed
// in Match's loop and don't count towards it.
constexpr int kMaxMatchDepth = 200;
constexpr char kEscape = '%';
constexpr const char* kSpecials = "^$*+?.([%-";

// The state of one search, kept on the C stack of StrFind or StrGsub. The pointers lead into the
// argument strings, which stay on the Lua stack meanwhile, so captures cost no copy until they are
// pushed.
struct MatchState {
    const char* src_init;
    const char* src_end;
    const char* p_end;
    lua_State* L;
    // Counts the captures opened so far, closed or not; entries at or above it hold leftovers and
    // must not be read.
    int level;
    int depth;
    struct {
        const char* init;
        long len;
    } capture[kMaxCaptures];
};

// Takes the digit as a character and returns an index from zero: '1' gives 0. '0' gives -1 and
// raises an error, as does a capture that is still open.
int CheckCapture(MatchState* ms, int l)
{
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished) lua_error(ms->L, "invalid capture index");
    return l;
}

// Finds the innermost open capture by walking down from the newest. In "((a)b)" the first ')'
// closes capture 1 and the second closes capture 0.
int CaptureToClose(MatchState* ms)
{
    int level = ms->level;
    for (level--; level >= 0; level--) {
        if (ms->capture[level].len == kCapUnfinished) return level;
    }
    lua_error(ms->L, "invalid pattern capture");
    return 0;
}

// Returns the position just after one single-character item, which is where a repetition suffix
// would stand: for both "%a+" and "[a-z]+" that is the '+'.
const char* ClassEnd(MatchState* ms, const char* p)
{
    if (p >= ms->p_end) lua_error(ms->L, "malformed pattern");
    switch (*p++) {
        case kEscape:
            if (p >= ms->p_end) lua_error(ms->L, "malformed pattern (ends with `%')");
            return p + 1;
        case '[':
            if (p < ms->p_end && *p == '^') p++;
            do {  // the first character of a set is taken as it is, even a ']'
                // The loop condition also holds at the end of the pattern, so an unclosed set
                // comes back here and raises the error instead of being read past its end.
                if (p >= ms->p_end) lua_error(ms->L, "malformed pattern (missing `]')");
                // Skipping the character after '%' keeps "%]" from closing the set.
                if (*(p++) == kEscape && p < ms->p_end) p++;
            } while (p >= ms->p_end || *p != ']');
            return p + 1;
        default: return p;
    }
}

bool MatchClass(int c, int cl)
{
    bool res;
    switch (ToLower(cl)) {
        case 'a': res = IsAlpha(c); break;
        case 'c': res = IsControl(c); break;
        case 'd': res = IsDigit(c); break;
        case 'l': res = IsLower(c); break;
        case 'p': res = IsPunct(c); break;
        case 's': res = IsSpace(c); break;
        case 'u': res = IsUpper(c); break;
        case 'w': res = IsAlnum(c); break;
        case 'x': res = IsXDigit(c); break;
        case 'z': res = c == 0; break;
        default: return cl == c;  // any other letter (%f too) stands for itself
    }
    // An upper-case letter means the complement: for '5' and %D, IsDigit is true and the result
    // false.
    return IsUpper(cl) ? !res : res;
}

bool MatchBracketClass(int c, const char* p, const char* ec)
{
    // p is the '[' and ec the closing ']'.
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        p++;
    }
    while (++p < ec) {
        if (*p == kEscape) {
            p++;
            // A match returns sig, which is false for a set that starts with '^'; falling out of
            // the loop returns the opposite.
            if (MatchClass(c, static_cast<unsigned char>(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            // Moves to the upper end of the range, so the lower end is two back. The bound p + 2 <
            // ec makes a '-' just before the ']' an ordinary character: "[a-]" matches 'a' or '-'.
            p += 2;
            if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p)) return sig;
        } else if (static_cast<unsigned char>(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

// Tests one byte against one item, with ep as ClassEnd returned it, so that ep - 1 is the ']' of a
// set. Callers check that the subject has a byte left before they read c.
bool SingleMatch(int c, const char* p, const char* ep)
{
    switch (*p) {
        case '.': return true;
        case kEscape: return MatchClass(c, static_cast<unsigned char>(*(p + 1)));
        case '[': return MatchBracketClass(c, p, ep - 1);
        default: return static_cast<unsigned char>(*p) == c;
    }
}

const char* Match(MatchState* ms, const char* s, const char* p);

// Counts one level for as long as a Match call runs. StrFind and StrGsub use one MatchState for
// many start positions, so a return that didn't give its level back would slowly use up the limit.
struct DepthGuard {
    MatchState* ms;
    explicit DepthGuard(MatchState* m) : ms(m)
    {
        if (++ms->depth > kMaxMatchDepth) lua_error(ms->L, "pattern too complex");
    }
    ~DepthGuard() { --ms->depth; }
};

// Here p points at the two delimiters after "%b". On "(a(b)c)d" with "()" the count goes 1, 2, 1,
// 0, and the result points at the 'd'.
const char* MatchBalance(MatchState* ms, const char* s, const char* p)
{
    if (p + 1 >= ms->p_end) lua_error(ms->L, "unbalanced pattern");
    if (s >= ms->src_end || *s != *p) return nullptr;
    const int b = *p;
    const int e = *(p + 1);
    int cont = 1;
    while (++s < ms->src_end) {
        // The closing delimiter is tested before the opening one, so when both are the same
        // character the next occurrence ends the match instead of nesting.
        if (*s == e) {
            if (--cont == 0) return s + 1;
        } else if (*s == b) {
            cont++;
        }
    }
    return nullptr;
}

// Counts how many bytes the item can take, then gives them back one at a time until the rest of
// the pattern fits. For "a*a" on "aaa" the count is 3, the rest fails at the end of the subject,
// and 2 succeeds.
const char* MaxExpand(MatchState* ms, const char* s, const char* p, const char* ep)
{
    long i = 0;
    while (s + i < ms->src_end && SingleMatch(static_cast<unsigned char>(*(s + i)), p, ep)) i++;
    // Try the longest repetition first, then shorter ones.
    while (i >= 0) {
        if (const char* res = Match(ms, s + i, ep + 1)) return res;
        i--;
    }
    return nullptr;
}

// The opposite order to MaxExpand: the rest of the pattern is tried with no repetition first, and
// one more byte is taken only after it fails.
const char* MinExpand(MatchState* ms, const char* s, const char* p, const char* ep)
{
    for (;;) {
        if (const char* res = Match(ms, s, ep + 1)) return res;
        if (s < ms->src_end && SingleMatch(static_cast<unsigned char>(*s), p, ep)) s++;
        else return nullptr;
    }
}

const char* StartCapture(MatchState* ms, const char* s, const char* p)
{
    if (ms->level >= kMaxCaptures) lua_error(ms->L, "too many captures");
    ms->capture[ms->level].init = s;
    ms->capture[ms->level].len = kCapUnfinished;
    // Raised before the recursive call, because the ')' and any inner captures are handled inside
    // it. That call matches the whole rest of the pattern, so its result is the end of the full
    // match, not of this capture.
    ms->level++;
    const char* res = Match(ms, s, p);
    if (!res) ms->level--;  // undo the capture
    return res;
}

const char* EndCapture(MatchState* ms, const char* s, const char* p)
{
    const int l = CaptureToClose(ms);
    // The length is set before the rest is matched so that a later %1 can use it. On failure the
    // capture is opened again, since an earlier repetition may retry: "(a*)a" on "aaa" closes with
    // length 3, fails, then closes with length 2.
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = Match(ms, s, p);
    if (!res) ms->capture[l].len = kCapUnfinished;
    return res;
}

const char* MatchCapture(MatchState* ms, const char* s, int l)
{
    l = CheckCapture(ms, l);
    const size_t len = static_cast<size_t>(ms->capture[l].len);
    // The remaining length is compared first so that memcmp never reads past the subject. An empty
    // capture matches anywhere and consumes nothing.
    if (static_cast<size_t>(ms->src_end - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0) return s + len;
    return nullptr;
}

// Returns the end of the match, or null if the pattern doesn't fit at s. Items with a single way
// to match advance s and p in the loop; captures and repetitions recurse, because they must know
// whether the rest fits before they settle.
const char* Match(MatchState* ms, const char* s, const char* p)
{
    DepthGuard guard(ms);
    for (;;) {
        if (p >= ms->p_end) return s;  // end of the pattern
        switch (*p) {
            case '(': return StartCapture(ms, s, p + 1);
            case ')': return EndCapture(ms, s, p + 1);
            case kEscape:
                if (p + 1 < ms->p_end && *(p + 1) == 'b') {
                    s = MatchBalance(ms, s, p + 2);
                    if (!s) return nullptr;
                    // Skips '%', 'b' and the two delimiters, which MatchBalance has already
                    // checked to be there.
                    p += 4;
                    continue;
                }
                if (p + 1 < ms->p_end && IsDigit(static_cast<unsigned char>(*(p + 1)))) {
                    s = MatchCapture(ms, s, static_cast<unsigned char>(*(p + 1)));
                    if (!s) return nullptr;
                    p += 2;
                    continue;
                }
                break;  // an ordinary class
            case '$':
                if (p + 1 == ms->p_end) return s == ms->src_end ? s : nullptr;
                break;  // a '$' elsewhere stands for itself
            default: break;
        }
        const char* ep = ClassEnd(ms, p);
        // False at the end of the subject, which isn't yet a failure: '?', '*' and '-' can still
        // match nothing there.
        const bool m = s < ms->src_end && SingleMatch(static_cast<unsigned char>(*s), p, ep);
        if (ep < ms->p_end) {
            switch (*ep) {
                case '?': {
                    // Taking the character is tried first; if the rest then fails, the loop goes
                    // on after the '?' with s unmoved.
                    if (m) {
                        if (const char* res = Match(ms, s + 1, ep + 1)) return res;
                    }
                    p = ep + 1;
                    continue;
                }
                case '*': return MaxExpand(ms, s, p, ep);
                // The first repetition is already proved by m, so MaxExpand starts one byte later
                // and may add none.
                case '+': return m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
                case '-': return MinExpand(ms, s, p, ep);
                default: break;
            }
        }
        if (!m) return nullptr;
        s++;
        p = ep;
    }
}

void PushOneCapture(MatchState* ms, int l)
{
    // A pattern such as "(a" can reach its end with the capture still open; its length of -1 would
    // become a huge size in the push below.
    if (ms->capture[l].len == kCapUnfinished) lua_error(ms->L, "unfinished capture");
    lua_pushlstring(ms->L, ms->capture[l].init, static_cast<size_t>(ms->capture[l].len));
}

int PushCaptures(MatchState* ms)
{
    // A pattern can hold up to 32 captures, so the Lua stack is made large enough before any is
    // pushed.
    luaL_checkstack(ms->L, ms->level, "too many captures");
    for (int i = 0; i < ms->level; i++) PushOneCapture(ms, i);
    return ms->level;
}

const char* MemFind(const char* s1, size_t l1, const char* s2, size_t l2)
{
    if (l2 == 0) return s1;
    if (l2 > l1) return nullptr;
    // One past the last start that leaves room for s2: with lengths 6 and 3 the starts are 0 to 3.
    // It also limits memchr, so the memcmp after a hit stays inside s1.
    const char* end = s1 + (l1 - l2) + 1;
    for (const char* p = s1; p < end; p++) {
        p = static_cast<const char*>(std::memchr(p, *s2, static_cast<size_t>(end - p)));
        if (!p) return nullptr;
        if (std::memcmp(p + 1, s2 + 1, l2 - 1) == 0) return p;
    }
    return nullptr;
}

void InitMatch(MatchState* ms, lua_State* L, const char* s, size_t ls, const char* p, size_t lp)
{
    ms->L = L;
    ms->src_init = s;
    ms->src_end = s + ls;
    ms->p_end = p + lp;
    ms->level = 0;
    ms->depth = 0;
}

int StrFind(lua_State* L)
{
    size_t l1;
    size_t l2;
    const char* s = luaL_check_lstr(L, 1, &l1);
    const char* p = luaL_check_lstr(L, 2, &l2);
    // Made zero-based here. A start just past the last character is allowed, so strfind("abc", "",
    // 4) succeeds and returns 4 and 3, an end before the start marking an empty match.
    const long init = PosRelative(luaL_opt_long(L, 3, 1), l1) - 1;
    luaL_arg_check(L, 0 <= init && static_cast<size_t>(init) <= l1, 3, "out of range");
    bool plain = lua_gettop(L) > 3;  // a fourth argument, whatever it is, asks for a plain search
    if (!plain) {
        plain = true;
        for (size_t i = 0; i < l2; i++) {
            // The test for zero is needed because strchr also finds the terminator of kSpecials,
            // which would make an embedded zero look special.
            if (p[i] && std::strchr(kSpecials, p[i])) {
                plain = false;
                break;
            }
        }
    }
    if (plain) {
        const char* s2 = MemFind(s + init, l1 - static_cast<size_t>(init), p, l2);
        if (s2) {
            lua_pushnumber(L, static_cast<double>(s2 - s + 1));
            // Both positions are counted from 1 and the end is inclusive: "ll" in "hello" lies at
            // offset 2 and gives 3 and 4.
            lua_pushnumber(L, static_cast<double>(s2 - s + l2));
            return 2;
        }
    } else {
        MatchState ms;
        const bool anchor = l2 > 0 && *p == '^';
        if (anchor) {
            p++;
            l2--;
        }
        InitMatch(&ms, L, s, l1, p, l2);
        const char* s1 = s + init;
        // The end of the subject is tried as a start too, since a pattern like "x*" can match the
        // empty string there. An anchored pattern gets one attempt, at init.
        do {
            ms.level = 0;
            if (const char* res = Match(&ms, s1, p)) {
                lua_pushnumber(L, static_cast<double>(s1 - s + 1));
                lua_pushnumber(L, static_cast<double>(res - s));
                return PushCaptures(&ms) + 2;
            }
        } while (s1++ < ms.src_end && !anchor);
    }
    lua_pushnil(L);
    return 1;
}

void AddString(MatchState* ms, luaL_Buffer* b, const char* news, size_t l)
{
    lua_State* L = ms->L;
    for (size_t i = 0; i < l; i++) {
        if (news[i] != kEscape) {
            luaL_putchar(b, news[i]);
            continue;
        }
        i++;
        if (i >= l) break;  // a lone '%' at the end adds nothing
        // A '%' before anything but a digit adds that character itself, so "%%" gives one '%'.
        if (!IsDigit(static_cast<unsigned char>(news[i]))) {
            luaL_putchar(b, news[i]);
            continue;
        }
        const int index = CheckCapture(ms, static_cast<unsigned char>(news[i]));
        (void)L;
        // luaL_addvalue takes its value from the top of the stack, so the capture is pushed right
        // before it. Replacing "(l)" by "<%1>" in "hello" gives "he<l><l>o".
        PushOneCapture(ms, index);
        luaL_addvalue(b);
    }
}

void AddValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e)
{
    lua_State* L = ms->L;
    if (lua_isstring(L, 3)) {
        size_t l;
        // A number also passes lua_isstring; lua_tostring converts it in place, so it comes before
        // the length is read.
        const char* news = lua_tostring(L, 3);
        l = lua_strlen(L, 3);
        AddString(ms, b, news, l);
        return;
    }
    (void)s;
    (void)e;
    // A function: called with the captures; a string or a number it returns is inserted.
    lua_pushvalue(L, 3);
    // Only captures become arguments, so a pattern without any calls the function with none.
    const int n = PushCaptures(ms);
    lua_rawcall(L, n, 1);
    // For any other result, nil included, the match is dropped from the output. The value still
    // has to be popped, because the buffer may keep pieces of its own on the stack and expects
    // them on top.
    if (lua_isstring(L, -1)) luaL_addvalue(b);
    else lua_pop(L, 1);
}

int StrGsub(lua_State* L)
{
    size_t srcl;
    size_t lp;
    const char* src = luaL_check_lstr(L, 1, &srcl);
    const char* p = luaL_check_lstr(L, 2, &lp);
    // The default is one more than the length because an empty match can occur before each
    // character and at the end. The cap keeps the conversion to int in range.
    const int maxSubs = luaL_opt_int(L, 4, static_cast<int>(srcl > 0x7FFFFFF0u ? 0x7FFFFFF0u : srcl + 1));
    luaL_arg_check(L, lua_gettop(L) >= 3 && (lua_isstring(L, 3) || lua_isfunction(L, 3)), 3,
                   "string or function expected");
    const bool anchor = lp > 0 && *p == '^';
    if (anchor) {
        p++;
        lp--;
    }
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    MatchState ms;
    InitMatch(&ms, L, src, srcl, p, lp);
    int n = 0;
    while (n < maxSubs) {
        ms.level = 0;
        const char* e = Match(&ms, src, p);
        if (e) {
            n++;
            AddValue(&ms, &b, src, e);
        }
        // After an empty match one character is copied and skipped, or the loop would never
        // advance. Replacing "x*" by "-" in "abc" gives "-a-b-c-" with a count of 4.
        if (e && e > src) src = e;  // a non-empty match: go on after it
        else if (src < ms.src_end) luaL_putchar(&b, *src++);
        else break;
        if (anchor) break;
    }
    // Copies what is left, whether the loop stopped at the limit, at the anchor or at the end of
    // the subject.
    luaL_addlstring(&b, src, static_cast<size_t>(ms.src_end - src));
    luaL_pushresult(&b);
    lua_pushnumber(L, n);
    return 2;
}

// ----- format -----

void AddQuoted(lua_State* L, luaL_Buffer* b, int arg)
{
    size_t l;
    const char* s = luaL_check_lstr(L, arg, &l);
    luaL_putchar(b, '"');
    for (size_t i = 0; i < l; i++) {
        switch (s[i]) {
            case '"':
            case '\\':
            case '\n':
                luaL_putchar(b, '\\');
                luaL_putchar(b, s[i]);
                break;
            // Three digits are written so that a digit following in the string isn't read as part
            // of the escape.
            case '\0': luaL_addlstring(b, "\\000", 4); break;
            default: luaL_putchar(b, s[i]);  // a carriage return stays as it is
        }
    }
    luaL_putchar(b, '"');
}

// The C library writes the locale's decimal point; numbers always use '.'.
void FixDecimalPoint(char* buff)
{
    const char* point = std::localeconv()->decimal_point;
    if (!point || (point[0] == '.' && point[1] == '\0')) return;
    const size_t pl = std::strlen(point);
    char* found = std::strstr(buff, point);
    if (!found) return;
    *found = '.';
    // Closes the gap left by a decimal point of several bytes; the extra 1 moves the terminator
    // along.
    std::memmove(found + 1, found + pl, std::strlen(found + pl) + 1);
}

int StrFormat(lua_State* L)
{
    int arg = 1;
    size_t flen;
    const char* strfrmt = luaL_check_lstr(L, arg, &flen);
    const char* fend = strfrmt + std::strlen(strfrmt);  // a format ends at an embedded zero
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    while (strfrmt < fend) {
        if (*strfrmt != '%') {
            luaL_putchar(&b, *strfrmt++);
            continue;
        }
        if (*++strfrmt == '%') {
            luaL_putchar(&b, *strfrmt++);
            continue;
        }
        const char* initf = strfrmt;
        if (IsDigit(static_cast<unsigned char>(*initf)) && initf[1] == '$') {
            // The increment below accounts for the format string being argument 1: "%2$s" sets arg
            // to 2, then 3, the second value after the format. Items without a position continue
            // from there.
            arg = *initf - '0';
            initf += 2;
        }
        arg++;
        // Flags, a width of at most two digits, a precision of at most two digits.
        const char* q = initf;
        while (*q && std::strchr("-+ #0", *q)) q++;
        const char* widthStart = q;
        while (IsDigit(static_cast<unsigned char>(*q))) q++;
        const long widthLen = q - widthStart;
        long precLen = 0;
        if (*q == '.') {
            q++;
            const char* precStart = q;
            while (IsDigit(static_cast<unsigned char>(*q))) q++;
            precLen = q - precStart;
        }
        // Two digits each keep the output within buff: the largest double under "%.99f" needs a
        // sign, 309 digits, a point and 99 decimals, 410 characters in all.
        if (widthLen > 2 || precLen > 2) lua_error(L, "invalid format (width or precision too long)");
        // Keeps form from overflowing: '%', at most 40 copied characters, the conversion letter
        // and the terminator make 43 of its 64 bytes.
        if (q - initf > 40) lua_error(L, "invalid format (repeated flags)");
        char form[64];
        form[0] = '%';
        std::memcpy(form + 1, initf, static_cast<size_t>(q - initf));
        size_t flen2 = static_cast<size_t>(q - initf) + 1;
        const char conversion = *q;
        // A format that ends inside an item leaves strfrmt on the terminator, and the zero
        // conversion falls to the default case, which raises the error.
        strfrmt = conversion ? q + 1 : q;
        char buff[512];
        switch (conversion) {
            case 'c':
            case 'd':
            case 'i':
                form[flen2++] = conversion;
                form[flen2] = '\0';
                std::snprintf(buff, sizeof(buff), form, luaL_check_int(L, arg));
                break;
            case 'o':
            case 'u':
            case 'x':
            case 'X': {
                // Converted as the original did: through a 64-bit integer, low 32 bits kept.
                const double n = luaL_check_number(L, arg);
                // Converting a double outside the 64-bit range is undefined, so such values and
                // NaN take INT64_MIN, whose low 32 bits are zero. An argument of -1 keeps all 32
                // bits set and prints as 4294967295 with %u.
                const int64_t wide = (n > -9.2e18 && n < 9.2e18) ? static_cast<int64_t>(n) : INT64_MIN;
                form[flen2++] = conversion;
                form[flen2] = '\0';
                std::snprintf(buff, sizeof(buff), form, static_cast<unsigned int>(static_cast<uint32_t>(wide)));
                break;
            }
            case 'e':
            case 'E':
            case 'f':
            case 'g':
            case 'G':
                form[flen2++] = conversion;
                form[flen2] = '\0';
                std::snprintf(buff, sizeof(buff), form, luaL_check_number(L, arg));
                FixDecimalPoint(buff);
                break;
            case 'q': AddQuoted(L, &b, arg); continue;
            case 's': {
                size_t l;
                const char* s = luaL_check_lstr(L, arg, &l);
                // A width has at most two digits, so it can't pad a string of 100 bytes or more,
                // and skipping the format changes nothing. Shorter or cut strings fit in buff.
                if (precLen == 0 && l >= 100) {
                    // Too long to format and nothing to cut: the string as it is.
                    lua_pushvalue(L, arg);
                    luaL_addvalue(&b);
                    continue;
                }
                form[flen2++] = 's';
                form[flen2] = '\0';
                std::snprintf(buff, sizeof(buff), form, s);
                break;
            }
            default: lua_error(L, "invalid option in `format'");
        }
        luaL_addlstring(&b, buff, std::strlen(buff));
    }
    luaL_pushresult(&b);
    return 1;
}

const luaL_reg kStringFunctions[] = {
    {"strlen", StrLen},     {"strsub", StrSub},       {"strlower", StrLower}, {"strupper", StrUpper},
    {"strchar", StrChar},   {"strrep", StrRep},       {"strbyte", StrByte},   {"format", StrFormat},
    {"strfind", StrFind},   {"gsub", StrGsub},
    {"ascii", StrByte},  // the older name of strbyte
};

}  // namespace

// The table has no closing entry, so luaL_openl needs the array itself, not a pointer to it, to
// know its length.
extern "C" void lua_strlibopen(lua_State* L) { luaL_openl(L, kStringFunctions); }
