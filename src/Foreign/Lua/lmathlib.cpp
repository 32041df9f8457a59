// The math library: angles in degrees, the "pow" tag method for numbers, and a random
// generator that draws the same numbers as the engine's Windows-compatible rand.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "src/Foreign/Lua/LuaLibInternal.h"
#include "src/Foreign/Lua/lauxlib.h"
#include "src/Foreign/Lua/lualib.h"

namespace {

// Gives scripts their numeric functions: opening the library registers the function table, then
// installs the number tag method and the global PI. A registered function reads its arguments from
// the Lua stack through checking helpers, computes with the C library, pushes its results and
// returns how many it pushed. Angles are converted at that boundary, so scripts see degrees while
// the C functions get radians. MathRandomSeed and MathRandom share no variable here; they meet
// only in the state of the generator they both call.
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr int kWinRandMax = 0x7FFF;  // RAND_MAX of the Windows C library

double ToRadians(double degrees) { return degrees * kRadiansPerDegree; }
double FromRadians(double radians) { return radians / kRadiansPerDegree; }

int MathAbs(lua_State* L)
{
    lua_pushnumber(L, std::fabs(luaL_check_number(L, 1)));
    return 1;
}

int MathSin(lua_State* L)
{
    lua_pushnumber(L, std::sin(ToRadians(luaL_check_number(L, 1))));
    return 1;
}

int MathCos(lua_State* L)
{
    lua_pushnumber(L, std::cos(ToRadians(luaL_check_number(L, 1))));
    return 1;
}

int MathTan(lua_State* L)
{
    lua_pushnumber(L, std::tan(ToRadians(luaL_check_number(L, 1))));
    return 1;
}

int MathAsin(lua_State* L)
{
    lua_pushnumber(L, FromRadians(std::asin(luaL_check_number(L, 1))));
    return 1;
}

int MathAcos(lua_State* L)
{
    lua_pushnumber(L, FromRadians(std::acos(luaL_check_number(L, 1))));
    return 1;
}

int MathAtan(lua_State* L)
{
    lua_pushnumber(L, FromRadians(std::atan(luaL_check_number(L, 1))));
    return 1;
}

int MathAtan2(lua_State* L)
{
    lua_pushnumber(L, FromRadians(std::atan2(luaL_check_number(L, 1), luaL_check_number(L, 2))));
    return 1;
}

int MathCeil(lua_State* L)
{
    lua_pushnumber(L, std::ceil(luaL_check_number(L, 1)));
    return 1;
}

int MathFloor(lua_State* L)
{
    lua_pushnumber(L, std::floor(luaL_check_number(L, 1)));
    return 1;
}

int MathMod(lua_State* L)
{
    // The result takes the sign of the first argument, as fmod does: mod(-5, 3) gives -2, not 1.
    lua_pushnumber(L, std::fmod(luaL_check_number(L, 1), luaL_check_number(L, 2)));
    return 1;
}

int MathSqrt(lua_State* L)
{
    lua_pushnumber(L, std::sqrt(luaL_check_number(L, 1)));
    return 1;
}

int MathPow(lua_State* L)
{
    lua_pushnumber(L, std::pow(luaL_check_number(L, 1), luaL_check_number(L, 2)));
    return 1;
}

int MathLog(lua_State* L)
{
    lua_pushnumber(L, std::log(luaL_check_number(L, 1)));
    return 1;
}

int MathLog10(lua_State* L)
{
    lua_pushnumber(L, std::log10(luaL_check_number(L, 1)));
    return 1;
}

int MathExp(lua_State* L)
{
    lua_pushnumber(L, std::exp(luaL_check_number(L, 1)));
    return 1;
}

int MathDeg(lua_State* L)
{
    lua_pushnumber(L, FromRadians(luaL_check_number(L, 1)));
    return 1;
}

int MathRad(lua_State* L)
{
    lua_pushnumber(L, ToRadians(luaL_check_number(L, 1)));
    return 1;
}

int MathFrexp(lua_State* L)
{
    int e;
    // Splits the number into a fraction and a power of two: 8 gives 0.5 and 4, since 0.5 * 2^4 is
    // 8. The call fills e, so it has to come before the second push.
    lua_pushnumber(L, std::frexp(luaL_check_number(L, 1), &e));
    lua_pushnumber(L, e);
    return 2;
}

int MathLdexp(lua_State* L)
{
    lua_pushnumber(L, std::ldexp(luaL_check_number(L, 1), luaL_check_int(L, 2)));
    return 1;
}

int MathMin(lua_State* L)
{
    const int n = lua_gettop(L);
    // The first argument is checked outside the loop, so a call with no arguments raises an error.
    // A NaN here stays the result, while a later NaN is passed over because every comparison with
    // it is false.
    double dmin = luaL_check_number(L, 1);
    for (int i = 2; i <= n; i++) {
        const double d = luaL_check_number(L, i);
        if (d < dmin) dmin = d;
    }
    lua_pushnumber(L, dmin);
    return 1;
}

int MathMax(lua_State* L)
{
    const int n = lua_gettop(L);
    double dmax = luaL_check_number(L, 1);
    for (int i = 2; i <= n; i++) {
        const double d = luaL_check_number(L, i);
        if (d > dmax) dmax = d;
    }
    lua_pushnumber(L, dmax);
    return 1;
}

int MathRandom(lua_State* L)
{
    // The remainder keeps r below 1 when rand gives its largest value.
    const double r = static_cast<double>(rand_wincompatible() % kWinRandMax) / static_cast<double>(kWinRandMax);
    switch (lua_gettop(L)) {
        case 0: lua_pushnumber(L, r); break;
        case 1: {
            const int u = lua4::CheckInt32(L, 1);
            // With u = 10, r = 0 gives 1 and the largest r, just below 1, truncates to 9 and gives
            // 10, so both ends can be drawn.
            luaL_arg_check(L, 1 <= u, 1, "interval is empty");
            lua_pushnumber(L, static_cast<int>(r * u) + 1);
            break;
        }
        case 2: {
            // The interval's size is a 32-bit integer too, so that a result never overflows.
            const int l = lua4::CheckInt32(L, 1);
            const int u = lua4::CheckInt32(L, 2);
            luaL_arg_check(L, l <= u, 2, "interval is empty");
            // Widened to 64 bits before subtracting, since the full int range holds 4294967296
            // values and would overflow an int.
            const int64_t size = static_cast<int64_t>(u) - l + 1;
            luaL_arg_check(L, size <= INT32_MAX, 2, "interval too large");
            // For -3 to 3 the size is 7; r = 0.5 gives 3.5, cut to 3, and adding -3 yields 0.
            // Truncation happens before l is added, so negative bounds don't skew the rounding.
            lua_pushnumber(L, static_cast<int>(r * static_cast<double>(size)) + l);
            break;
        }
        default: lua_error(L, "wrong number of arguments");
    }
    return 1;
}

int MathRandomSeed(lua_State* L)
{
    srand_wincompatible(static_cast<unsigned>(luaL_check_int(L, 1)));
    return 0;
}

const luaL_reg kMathFunctions[] = {
    {"abs", MathAbs},     {"sin", MathSin},       {"cos", MathCos},         {"tan", MathTan},
    {"asin", MathAsin},   {"acos", MathAcos},     {"atan", MathAtan},       {"atan2", MathAtan2},
    {"ceil", MathCeil},   {"floor", MathFloor},   {"mod", MathMod},         {"frexp", MathFrexp},
    {"ldexp", MathLdexp}, {"sqrt", MathSqrt},     {"min", MathMin},         {"max", MathMax},
    {"log", MathLog},     {"log10", MathLog10},   {"exp", MathExp},         {"deg", MathDeg},
    {"rad", MathRad},     {"random", MathRandom}, {"randomseed", MathRandomSeed},
};

}  // namespace

extern "C" void lua_mathlibopen(lua_State* L)
{
    luaL_openl(L, kMathFunctions);
    // Lua 4 evaluates x^y on numbers through this tag method, and MathPow is reachable only this
    // way because the table has no entry for it. lua_settagmethod takes the function from the top
    // of the stack, so the push must come right before it.
    lua_pushcfunction(L, MathPow);
    lua_settagmethod(L, LUA_TNUMBER, "pow");
    lua_pushnumber(L, kPi);
    lua_setglobal(L, "PI");
}
