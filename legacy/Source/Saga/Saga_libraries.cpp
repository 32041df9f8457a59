// The script libraries the mission state registers by name, in the order they are registered and
// deregistered.
#include "Source/Saga/Saga.h"

const char* const LUALIB_LIST[21] = {
    "luacampaign", "luaplayer",     "luasubtitle",      "luaobjectives",  "luauniverse",     "luateamquery",
    "luateamactions", "luasensor",  "luaping",          "statlogging",    "luasound",        "luahyperspace",
    "luacamera",   "luafx",         "luanis",           "luauserinterface", "LuaMenuSupport", "luacpu",
    "luagamesettings", "luaATI",    "lualight",
};
