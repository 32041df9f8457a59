// Definitions for tests that fetch types whose records are read from definition files (ships,
// subsystems, asteroids, salvage, dust clouds, nebulae): a folder under the alias "data" (below any
// alias a test adds itself) and the script states up, as the program's "Scripting" entry brings
// them, so that a type's record is read from its definition file as in a game.
#pragma once

#include <cctype>
#include <string>

#include "Source/Engine/EntType.h"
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
    // The data alias goes now: a run that has read its types and saves to a plain disk path (while
    // an alias is registered, a plain path is no disk path).
    void dropAlias()
    {
        if (m_aliased)
            FilePath::RemoveAlias("data", "ship definitions");
        m_aliased = false;
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
    }
    // The folder the alias reads (model files beside the definitions go here).
    const QvTest::TempDir& dir() const { return m_dir; }

    // The definition of a ship type (its name as the registry keys it, upper-cased) that asks for
    // its record and then runs `body`.
    void ship(const std::string& name, const std::string& body = "") { define(EntType::Ship, name, body); }

    // The definition of a type of `kind` that asks for its record and then runs `body`; ship and
    // subsystem names are upper-cased as the registry keys them.
    void define(EntType kind, const std::string& name, const std::string& body = "")
    {
        struct Form {
            EntType kind;
            const char* folder;
            const char* extension;
            const char* start;
        };
        static const Form kForms[] = {
            {EntType::Ship, "Ship", "ship", "StartShipConfig"},
            {EntType::SubSystem, "SubSystem", "subs", "StartSubSystemConfig"},
            {EntType::Asteroid, "Resource/Asteroid", "resource", "StartAsteroidConfig"},
            {EntType::Salvage, "Resource/Salvage", "resource", "StartSalvageConfig"},
            {EntType::DustCloud, "DustCloud", "dustcloud", "StartDustCloudConfig"},
            {EntType::Nebula, "Nebula", "nebula", "StartNebulaConfig"},
            {EntType::Missile, "Missile", "miss", "StartMissileConfig"},
        };
        for (const Form& form : kForms) {
            if (form.kind != kind)
                continue;
            std::string key = name;
            if (kind == EntType::Ship || kind == EntType::SubSystem) {
                for (char& c : key)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            QvTest::WriteFile(m_dir / (std::string(form.folder) + "/" + key + "/" + key + "." + form.extension),
                              std::string("s = ") + form.start + "()\n" + body + "\n");
        }
    }

    // Any other file of the data folder (its path below the folder, with forward slashes), such
    // as "scripts/tuning.lua".
    void file(const std::string& path, const std::string& text) { QvTest::WriteFile(m_dir / path, text); }

private:
    QvTest::TempDir m_dir;
    bool m_aliased = false;
    bool m_system = false;
    bool m_scripts = false;
};

}  // namespace LegacyDefinitionKit
