// Interface texts by short name: confirmation questions, error texts, key names and the like that
// code looks up rather than reading them from a screen file. Filled once from
// "data:\UI\NewUI\UIStringTable.lua" when the screen manager starts, emptied when it stops. Game
// thread only.
#pragma once

#include <string>

#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

namespace UI {

extern const char* const STRINGTABLE_FILENAME;

class StringTable {
public:
    // Creates the table (once) and reads section "StringTable" of STRINGTABLE_FILENAME.
    static bool Create();
    static bool Destroy();
    static StringTable* i() { return ms_stringTable; }

    // Adds the entries of a file's section; a file that does not load or lacks the section is
    // warned about and adds nothing.
    void Load(const char* fileName, const char* sectionName);
    // False (traced, `text` unchanged) when the name has no text.
    bool GetString(const char* name, std::wstring& text) const;
    // False (traced) when the name is taken; the first text stays.
    bool AddString(const char* name, const std::wstring& text);
    size_t Size() const { return m_strings.size(); }

private:
    static StringTable* ms_stringTable;
    stdext::MSVC2012::hash_map<std::string, std::wstring> m_strings;
};

}  // namespace UI
