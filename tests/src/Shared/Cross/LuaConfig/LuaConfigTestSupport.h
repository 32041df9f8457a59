// Helpers of the Lua configuration tests: diagnostics captured (an unexpected fatal report fails
// the test), the Lua print and alert callbacks captured, disk folders as aliases, and a check
// that a call leaves the Lua stack at its height.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace LuaConfigTest {

inline std::vector<std::string>& Printed()
{
    static std::vector<std::string> printed;
    return printed;
}
inline std::vector<std::string>& Alerts()
{
    static std::vector<std::string> alerts;
    return alerts;
}
inline void CapturePrint(const char* text) { Printed().emplace_back(text); }
inline void CaptureAlert(const char* text) { Alerts().emplace_back(text); }

class Fixture : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        Printed().clear();
        Alerts().clear();
        LuaSetPrintFunc(CapturePrint);
        LuaSetErrorFunc(CaptureAlert);
        allow_doFilePath = true;
    }
    void TearDown() override
    {
        LuaSetPrintFunc(nullptr);
        LuaSetErrorFunc(nullptr);
        FileIOTest::Fixture::TearDown();
    }

    // `folder` (created) as the source of `alias`; returns the folder's path.
    std::string Alias(const std::string& alias, const std::string& folder)
    {
        QvTest::MakeFolders(folder);
        std::string windows = folder;  // disk sources take Windows-form paths
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        FilePath::AddAlias(alias.c_str(), ("hd " + windows).c_str(), 100,
                           FilePathHD::Create(windows.c_str(), SM_ReadWrite), false);
        return folder;
    }
    // The traces whose text contains `text`.
    int TraceCount(const std::string& text) const
    {
        int count = 0;
        for (const FileIOTest::Report& report : FileIOTest::Reports())
            count += !report.pieces.empty() && report.pieces[0].find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

// A global of the state read raw, as text: a string or number as it is, any other value as
// "<type>".
inline std::string GlobalText(LuaConfig& config, const char* name)
{
    lua_State* L = config.GetState();
    lua_getglobals(L);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    const std::string text =
        lua_isstring(L, -1) ? lua_tostring(L, -1) : "<" + std::string(lua_typename(L, lua_type(L, -1))) + ">";
    lua_pop(L, 2);
    return text;
}

// Checks on destruction that the state's stack is where it was on construction.
class StackHeight {
public:
    StackHeight(LuaConfig& config, const std::string& what) : m_config(config), m_what(what), m_top(lua_gettop(config.GetState())) {}
    ~StackHeight() { EXPECT_EQ(lua_gettop(m_config.GetState()), m_top) << "stack height changed by " << m_what; }

private:
    LuaConfig& m_config;
    std::string m_what;
    int m_top;
};

}  // namespace LuaConfigTest
