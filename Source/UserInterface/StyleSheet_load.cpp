// A sheet file's section, as both editions load it: the pixel-coordinate mode for the rest of the
// load, the string attributes, the defaults of the edition's kinds and its typed styles.
#include <string>
#include <utility>
#include <vector>

#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

bool StyleSheet::Load(const char* file, const char* section)
{
    m_name = section != nullptr ? section : "";
    m_fileName = file != nullptr ? file : "";
    LuaConfig config("stylesheet");
    if (file == nullptr || !config.LoadFile(file))
        return false;
    if (config.GetType(m_name.c_str()) != LuaConfig::LT_Table) {
        dbFatalfAux("%s section does not exist in stylesheet file %s", m_name.c_str(), file);
        return false;
    }
    config.PushTable(m_name.c_str());
    const bool previousUV = Graphic::m_usePixelUVCoords;
    bool pixelUV = false;
    if (ReadBool(config, "pixelUVCoords", pixelUV)) {
        m_pixelUV = pixelUV;
        Graphic::SetUsePixelUVCoords(pixelUV);
    }
    if (IsTable(config, "StringAttributes")) {
        config.PushTable("StringAttributes");
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            if (it.type != LuaConfig::LT_Table)
                continue;
            config.PushTable(it.name.c_str());
            std::string name, text;
            if (ReadString(config, "name", name, 1023) && ReadString(config, "string", text, 1023))
                m_attributes[name] = text;
            else
                dbTracefAux("Bad string attribute in entry %s of stylesheet", it.name.c_str());
            config.PopTable();
        }
        config.PopTable();
    }
    // The typed entries first, so that building a style does not disturb the walk.
    std::vector<std::pair<std::string, std::string>> entries;
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table || it.name == "StringAttributes")
            continue;
        config.PushTable(it.name.c_str());
        std::string type;
        if (ReadString(config, "type", type, 254))
            entries.emplace_back(it.name, type);
        config.PopTable();
    }
    LoadDefaults(config);
    const bool ok = LoadTypedStyles(config, entries);
    config.PopTable();
    Graphic::SetUsePixelUVCoords(previousUV);
    return ok;
}

}  // namespace UI
