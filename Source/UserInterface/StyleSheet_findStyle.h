// The style sheet's lookup of a style by kind and name, which both editions share: a style already
// built is found by its exact name; otherwise it is built from the table of that name inside the
// table named by the sheet's section among the globals of the state being read, appended to the
// kind's list and returned. Included by the files that instantiate it.
#pragma once

#include <vector>

#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/StyleSheetBuilding.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

template <class T>
T* StyleSheet::FindStyle(std::vector<T*>& list, LuaConfig& config, const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (T* style : list)
        if (style->GetName() == name)
            return style;
    if (StyleBuilding::IsBuilding(name))
        return nullptr;
    if (m_name.empty())
        return nullptr;
    config.PushGlobalTable();
    if (config.GetType(m_name.c_str()) != LuaConfig::LT_Table) {
        config.PopTable();
        return nullptr;
    }
    config.PushTable(m_name.c_str());
    if (config.GetType(name) != LuaConfig::LT_Table) {
        config.PopTable();
        config.PopTable();
        dbWarningfAux(0, "Error, %s style not found in LuaConfig file", name);
        return nullptr;
    }
    config.PushTable(name);
    T* style = nullptr;
    {
        StyleBuilding building(name);
        style = new T(config);
    }
    config.PopTable();
    config.PopTable();
    config.PopTable();
    style->SetName(name);
    list.push_back(style);
    return style;
}

}  // namespace UI
