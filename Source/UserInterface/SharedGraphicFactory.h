// Shared interface graphics made from a script table: one graphic per description, shared by
// everything that shows it. Descriptions are told apart by their keys' text. Game thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

class LuaConfig;

namespace UI {

class Graphic;
typedef Graphic SharedGraphic;

class SharedGraphicFactory {
public:
    static SharedGraphicFactory* Instance();
    // The graphic the current table of `config` describes.
    static std::shared_ptr<SharedGraphic> Create(LuaConfig& config);
    // Forgets graphics nobody holds any more.
    void Purge();
    size_t CachedCount() const { return m_cache.size(); }

private:
    std::map<std::string, std::weak_ptr<Graphic>> m_cache;
};

}  // namespace UI
