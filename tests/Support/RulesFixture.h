// Game rules written for a test: a rules file (and any rules data beside it) in a folder in front of
// the "data" alias, the rules catalogue read again with it, and the rules options loaded for it.
// When the object goes, the options go, the folder is taken away and the catalogue is as it was.
#pragma once

#include <cctype>
#include <string>

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/TestSupport.h"

namespace QvTest {

class RulesFixture {
public:
    // `text` is the rules file "data:Scripts\Rules\<name>.lua"; `load` loads its options at once.
    explicit RulesFixture(const std::string& text, const std::string& name = "TestRules", bool load = true)
        : m_hadAliases(!FilePath::GetSourceTable().empty()), m_alias("data", m_dir.Path()),
          m_hadCatalogue(GameRulesLibrary::Instance() != nullptr)
    {
        Write("Scripts/Rules/" + name + ".lua", text);
        GameRulesLibrary::Startup();
        m_rules = DigestOf(name);
        if (load)
            GameOptions::Reload(m_rules, -1.0f);
    }
    ~RulesFixture()
    {
        GameOptions::Shutdown();
        m_alias.reset();
        // Paths outside every alias are plain paths again only when no alias is left at all.
        if (!m_hadAliases)
            FilePath::RemoveAllAliases();
        if (m_hadCatalogue)
            GameRulesLibrary::Startup();
        else
            GameRulesLibrary::Shutdown();
    }
    RulesFixture(const RulesFixture&) = delete;
    RulesFixture& operator=(const RulesFixture&) = delete;

    // A file below the folder, '/' separators ("Scripts/Rules/<name>/Tags/x.lua"). Rules files
    // written after construction are in the catalogue once it is read again.
    void Write(const std::string& relative, const std::string& text) const { WriteFile(m_dir / relative, text); }
    void ReadCatalogue() const { GameRulesLibrary::Startup(); }

    const MD5Hash& Rules() const { return m_rules; }
    // The catalogue's key of a rules file: the MD5 of its upper-cased path.
    static MD5Hash DigestOf(const std::string& name)
    {
        std::string file = name + ".lua";
        for (char& c : file)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string path = "data:Scripts\\Rules\\" + file;
        MD5Hash hash;
        hash.Update(path.data(), static_cast<unsigned>(path.size()));
        hash.Finish();
        return hash;
    }

private:
    class Alias {
    public:
        Alias(const char* alias, const std::string& folder) : m_folder(new AliasFolder(alias, folder)) {}
        ~Alias() { reset(); }
        void reset()
        {
            delete m_folder;
            m_folder = nullptr;
        }

    private:
        AliasFolder* m_folder;
    };

    TempDir m_dir;
    bool m_hadAliases;
    Alias m_alias;
    bool m_hadCatalogue;
    MD5Hash m_rules;
};

}  // namespace QvTest
