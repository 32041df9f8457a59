// Ship definitions for tests that fetch ship types: a folder under the alias "data" (below any
// alias a test adds itself) and the script states up, as the program's "Scripting" entry brings
// them, so that a ship type's record is read from its definition file as in a game.
#pragma once

#include <cctype>
#include <string>

#include "Source/Engine/ScriptCore.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/PlatImpl.h"
#include "tests/Support/TestSupport.h"

namespace LegacyDefinitionKit {

class ShipDefinitions {
public:
    ShipDefinitions()
    {
        QvTest::WriteFile(m_dir / "ui/UI.lua", "-- no interface values\n");
        std::string windows = m_dir.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "ship definitions", 10, FilePathHD::Create(windows.c_str(), SM_Read));
        m_system = SysUtilImpl::startup();
        m_scripts = sctInitialize();
    }
    ~ShipDefinitions()
    {
        if (m_scripts)
            sctDenitialize();
        if (m_system)
            SysUtilImpl::shutdown();
        if (m_aliased)
            FilePath::RemoveAlias("data", "ship definitions");
        // An alias emptied of its sources stays registered, and while any alias is, plain paths are
        // no disk paths.
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
    }
    ShipDefinitions(const ShipDefinitions&) = delete;
    ShipDefinitions& operator=(const ShipDefinitions&) = delete;

    bool ready() const { return m_aliased && m_system && m_scripts; }

    // The definition of a ship type (its name as the registry keys it, upper-cased) that asks for
    // its record and then runs `body`.
    void ship(const std::string& name, const std::string& body = "")
    {
        std::string key = name;
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        QvTest::WriteFile(m_dir / ("Ship/" + key + "/" + key + ".ship"), "s = StartShipConfig()\n" + body + "\n");
    }

private:
    QvTest::TempDir m_dir;
    bool m_aliased = false;
    bool m_system = false;
    bool m_scripts = false;
};

}  // namespace LegacyDefinitionKit
