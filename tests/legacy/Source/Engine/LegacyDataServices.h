// A test's game over the program's own data: legacy/data under "data" and a folder of saves under
// "save" (while an alias is registered, a plain path is no disk path), the script states, tuning,
// families, identifiers and the event bus up. The test makes its world on top; the destructor,
// which runs after the world has gone, closes the statics, models and factory the test used and
// takes the services and aliases down in reverse.
#pragma once

#include <string>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/PlatImpl.h"

class LegacyDataServices {
public:
    explicit LegacyDataServices(const std::string& saves)
    {
        m_aliased = FilePath::AddAlias("data", "program data", 100, FilePathHD::Create(Windows(LEGACY_DATA_FOLDER).c_str(), SM_Read)) &&
                    FilePath::AddAlias("save", "test saves", 100, FilePathHD::Create(Windows(saves).c_str(), SM_ReadWrite));
        m_system = SysUtilImpl::startup();
        m_scripts = sctInitialize();
        m_tuning = ITweak::initialize();
        m_families = FamilyListMgr::startup();
        m_ids = Qv2Identify::Initialize();
        m_events = GameEventSys::Initialize();
    }
    ~LegacyDataServices()
    {
        EntFactory::shutdown();
        // The formation patterns the program's squadrons read from its data go with it.
        FormationPatternManager::release();
        staticClose();
        staticModelsClear();
        if (m_events)
            GameEventSys::Shutdown();
        if (m_ids)
            Qv2Identify::Shutdown();
        if (m_families)
            FamilyListMgr::shutdown();
        if (m_tuning)
            ITweak::shutdown();
        if (m_scripts)
            sctDenitialize();
        if (m_system)
            SysUtilImpl::shutdown();
        if (m_aliased) {
            FilePath::RemoveAlias("data", "program data");
            FilePath::RemoveAlias("save", "test saves");
        }
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
    }
    LegacyDataServices(const LegacyDataServices&) = delete;
    LegacyDataServices& operator=(const LegacyDataServices&) = delete;

    bool servicesReady() const { return m_aliased && m_system && m_scripts && m_tuning && m_families && m_ids && m_events; }

    static std::string Windows(std::string path)
    {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        return path;
    }

private:
    bool m_aliased = false, m_system = false, m_scripts = false, m_tuning = false, m_families = false, m_ids = false,
         m_events = false;
};
