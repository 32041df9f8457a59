// The script reader of the rendering core's text files (shader manifests, surface and program
// scripts) and the named integer definitions its preprocessor tests and sets.
//
// A reader (HELP_Spool) delivers a file line by line with comments removed ("//" and "--" cut a
// line wherever they stand; a line beginning with "^" is skipped), runs the directives #if, #else,
// #fi, #import, #def, #undef, #defuser and #defprog, and returns only the ordinary lines of the
// blocks that are not skipped. Lines longer than 2040 characters continue as the next line.
//
// Definitions: a base value (-1 undefined) set by the development manifest and the command line,
// a seen value (the base value as of the last frame start) and a stack of overrides that the
// readers of the master manifest, surfaces and programs push in their own scope and take back
// when the reader goes.
//
// Game thread only; nothing here touches the device.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The scope of a definition change.
enum HELP_DefProc : int32_t {
    DEF_Base = -1,     // the development manifest: permanent
    DEF_Master = 1,    // the master manifest and what it imports
    DEF_Surface = 2,
    DEF_Program = 3,
};

struct HELP_DefValue {
    int32_t value = -1;
    HELP_DefProc scope = DEF_Base;
};

class HELP_DefData {
public:
    // A negative value becomes -1. The base scope writes the base value; another scope works on
    // the override stack, pushing an entry of its own in front of another scope's.
    void setValue(int value, HELP_DefProc scope);
    // The newest override, else the base value.
    int32_t current() const { return overrides.empty() ? base : overrides.back().value; }

    std::string name;
    uint32_t identifier = 0;
    bool userSetting = false;
    bool programSetting = false;
    int32_t base = -1;
    int32_t seen = -1;
    // Newest last.
    std::vector<HELP_DefValue> overrides;
};

class HELP_DefSet {
public:
    // Sets the definition of that name (case-folded) in the scope, creating it unless the value is
    // negative.
    void setSpoolVal(const std::string& name, int value, HELP_DefProc scope);
    // The current value of the definition with that identifier, -1 when there is none.
    int32_t findSpoolVal(uint32_t identifier) const;
    // Takes back, in every definition whose newest override belongs to the scope (1 and above),
    // that override.
    void revertSpool(HELP_DefProc scope);
    // Every definition whose name is an integer option of the command line with a value of 0 or
    // more takes that value as its base value.
    void scanCmdLine();
    // Every definition whose base value differs from its seen value takes it as seen; `programs`
    // counts the changed ones that carry the program flag. Whether any changed.
    bool markSeen(int& programs);
    void setDataFlag_Profile(const std::string& name, bool on);
    void setDataFlag_Program(const std::string& name, bool on);

    HELP_DefData* find(uint32_t identifier);
    const HELP_DefData* find(uint32_t identifier) const;
    const std::map<uint32_t, HELP_DefData>& all() const { return m_defs; }
    bool empty() const { return m_defs.empty(); }
    void clear() { m_defs.clear(); }

private:
    std::map<uint32_t, HELP_DefData> m_defs;
};

// The definitions the readers use: the workspace's set.
HELP_DefSet& HELP_Defs();

// The whole file of a virtual path, zero-terminated, in a buffer the caller frees with delete[];
// null when it cannot be opened.
char* HELP_BufferFile(const char* path);

// What is wrong with a render script (a program, surface or manifest that does not build what it
// should): a warning naming the file, told once per file and kind, so that a reload or a draw
// that meets the same fault again says nothing; `kind` is a short word ("compile", "link",
// "program", ...). Whether it was told now.
bool HELP_ScriptFault(const char* path, const char* kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The file built what it should: a later fault of it is told again.
void HELP_ScriptFaultsClear(const char* path);
// Every fault told is forgotten (the workspace's scripts go).
void HELP_ScriptFaultsForget();

class HELP_Spool {
public:
    // Opens the file (a file that cannot be read yields no lines).
    HELP_Spool(const char* path, HELP_DefProc scope);
    // Takes back the definition changes of its scope.
    ~HELP_Spool();
    HELP_Spool(const HELP_Spool&) = delete;
    HELP_Spool& operator=(const HELP_Spool&) = delete;

    // The next ordinary line (valid until the next call), null when every file is done.
    const char* Next();
    // Pushes a further file; its lines come next, then the current one resumes.
    void AddPath(const char* path);

    // Conditions evaluated that consulted a definition (also in skipped blocks).
    int32_t conditionsConsulted() const { return m_consulted; }
    // Files that could not be opened, by path, in the order they were asked for.
    const std::vector<std::string>& missingFiles() const { return m_missing; }
    // Whether the file the reader was opened on could be read; ordinary lines returned so far.
    bool firstFileRead() const { return m_firstRead; }
    int32_t linesReturned() const { return m_returned; }

    static constexpr int kLineMax = 2040;
    // Imports nest at most this deep, and one reader opens at most this many files: a script that
    // imports itself, or imports in a fan, ends there (reported) instead of reading forever.
    static constexpr int kMaxNesting = 16;
    static constexpr int kMaxFiles = 256;

private:
    struct SubFile {
        char* text = nullptr;
        size_t offset = 0;
        std::string path;
    };
    struct ParseState {
        bool skip = false;
        bool taken = false;
        uint16_t word = 0;
        int32_t depth = 0;
    };

    bool envEval(const char* op, const char* a, const char* b);
    // Reads the next raw line of the newest file into the line buffer; false when it is done.
    bool ReadLine(SubFile& file);

    std::vector<SubFile> m_files;
    std::vector<ParseState> m_conditions;
    char m_line[2048] = {};
    HELP_DefProc m_scope;
    int32_t m_consulted = 0;
    int32_t m_opened = 0;
    bool m_firstRead = false;
    int32_t m_returned = 0;
    std::vector<std::string> m_missing;
};
