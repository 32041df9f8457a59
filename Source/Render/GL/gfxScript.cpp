/*
 * Reads render scripts line by line and keeps the definitions their conditions test. Next takes
 * lines from the innermost open file through ReadLine, cuts comments and carries out directives
 * itself: envEval decides blocks, AddPath stacks imports, and definitions go into the shared set
 * under the reader's scope. Destroying a reader reverts its scope, while values set in the base
 * scope stay. Separate helpers load a whole file into memory and warn once per file and kind of
 * fault.
 */
#include "Source/Render/GL/gfxScript.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>
#include <utility>

#include "Source/FileIO/FileStream.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxIdent.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

uint32_t FoldedIdentifier(const std::string& name) { return GFX_identGenStr(name.c_str(), true); }

bool Is(const char* word, const char* name) { return strcasecmp(word, name) == 0; }

// The value of the definition named by `text` when it has one other than -1, else the number
// written (text that is no number reads as 0).
int32_t ValueOrNumber(const char* text)
{
    // A defined name wins over its reading as a number, and an undefined word falls through to
    // strtol.
    const int32_t defined = HELP_Defs().findSpoolVal(GFX_identGenStr(text, true));
    if (defined != -1)
        return defined;
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

}  // namespace

// ---- Definitions --------------------------------------------------------------------------------

void HELP_DefData::setValue(int value, HELP_DefProc scope)
{
    // All negative values mean undefined and become -1, so the comparison with the top override
    // treats them alike.
    if (value < 0)
        value = -1;
    if (scope == DEF_Base) {
        base = value;
        return;
    }
    if (overrides.empty()) {
        if (value < 0)
            return;
        overrides.push_back(HELP_DefValue{0, scope});
    }
    // An equal value needs no entry, even from another scope. With 2 on top from one scope,
    // setting 3 from a second pushes a new entry and writes 3 into it, so reverting the second
    // scope uncovers the 2 again.
    if (overrides.back().value == value)
        return;
    if (overrides.back().scope != scope)
        overrides.push_back(HELP_DefValue{0, scope});
    overrides.back().value = value;
}

HELP_DefData* HELP_DefSet::find(uint32_t identifier)
{
    const auto it = m_defs.find(identifier);
    return it != m_defs.end() ? &it->second : nullptr;
}

const HELP_DefData* HELP_DefSet::find(uint32_t identifier) const
{
    const auto it = m_defs.find(identifier);
    return it != m_defs.end() ? &it->second : nullptr;
}

void HELP_DefSet::setSpoolVal(const std::string& name, int value, HELP_DefProc scope)
{
    const uint32_t identifier = FoldedIdentifier(name);
    HELP_DefData* def = find(identifier);
    if (def == nullptr) {
        // Undefining an unknown name creates no entry.
        if (value < 0)
            return;
        def = &m_defs[identifier];
        def->name = name;
        def->identifier = identifier;
    }
    def->setValue(value, scope);
}

int32_t HELP_DefSet::findSpoolVal(uint32_t identifier) const
{
    const HELP_DefData* def = find(identifier);
    return def != nullptr ? def->current() : -1;
}

void HELP_DefSet::revertSpool(HELP_DefProc scope)
{
    if (scope < 1)
        return;
    // One entry at most is popped per definition, which is enough because setValue does not stack
    // two neighbours of the same scope. An entry buried under another scope's stays, so scopes
    // have to end innermost first.
    for (auto& [identifier, def] : m_defs)
        if (!def.overrides.empty() && def.overrides.back().scope == scope)
            def.overrides.pop_back();
}

void HELP_DefSet::scanCmdLine()
{
    // Looks up just the names already in the set, so the scripts that define them must be read
    // before this runs. A negative number leaves the base value alone.
    for (auto& [identifier, def] : m_defs) {
        int value = -1;
        if (CmdLine::Get(def.name.c_str(), value) && value >= 0)
            def.base = value;
    }
}

bool HELP_DefSet::markSeen(int& programs)
{
    programs = 0;
    bool changed = false;
    for (auto& [identifier, def] : m_defs) {
        // Compares base values, so overrides made by scripts do not count as changes. Each call
        // also takes note of the new values: a second call straight after returns false with 0
        // programs.
        if (def.base == def.seen)
            continue;
        def.seen = def.base;
        changed = true;
        if (def.programSetting)
            ++programs;
    }
    return changed;
}

void HELP_DefSet::setDataFlag_Profile(const std::string& name, bool on)
{
    // An unknown name is ignored, so a definition has to exist before it can be flagged.
    if (HELP_DefData* def = find(FoldedIdentifier(name)))
        def->userSetting = on;
}

void HELP_DefSet::setDataFlag_Program(const std::string& name, bool on)
{
    if (HELP_DefData* def = find(FoldedIdentifier(name)))
        def->programSetting = on;
}

HELP_DefSet& HELP_Defs() { return gG3WS.defs; }

// ---- Files --------------------------------------------------------------------------------------

char* HELP_BufferFile(const char* path)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    FileStream stream;
    if (!stream.Open(path, SM_Read))
        return nullptr;
    const uint32_t length = stream.GetLen();
    // One byte more than the file for the terminator, which goes after the bytes actually read, so
    // a short read still ends properly. An empty file gives an empty string, not null. The caller
    // owns the array and frees it with delete[].
    auto* text = new char[static_cast<size_t>(length) + 1];
    const uint32_t got = length > 0 ? stream.Read(text, length) : 0;
    text[got] = '\0';
    stream.Close();
    return text;
}

// ---- Faults of scripts ---------------------------------------------------------------------------

namespace {

std::set<std::pair<std::string, std::string>>& ScriptFaultsTold()
{
    static std::set<std::pair<std::string, std::string>> told;
    return told;
}

}  // namespace

bool HELP_ScriptFault(const char* path, const char* kind, const char* format, ...)
{
    // The insertion doubles as the test: it fails when this path and kind are already in the set,
    // and then nothing is printed even if the message would differ.
    if (!ScriptFaultsTold().emplace(path != nullptr ? path : "", kind != nullptr ? kind : "").second)
        return false;
    char text[kDebugTextMax + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    dbWarningfAux(0, "%s", text);
    return true;
}

void HELP_ScriptFaultsClear(const char* path)
{
    auto& told = ScriptFaultsTold();
    const std::string file = path != nullptr ? path : "";
    // Pairs sort by path and then by kind, with the empty kind first, so the search lands on the
    // file's first entry and the loop ends at the next path.
    for (auto it = told.lower_bound({file, ""}); it != told.end() && it->first == file;)
        it = told.erase(it);
}

void HELP_ScriptFaultsForget() { ScriptFaultsTold().clear(); }

// ---- The reader ---------------------------------------------------------------------------------

HELP_Spool::HELP_Spool(const char* path, HELP_DefProc scope) : m_scope(scope)
{
    // Stands for the text outside every block. Next pops just while more than one entry is left,
    // so it can read the last entry without a check.
    m_conditions.push_back(ParseState{});
    AddPath(path);
}

HELP_Spool::~HELP_Spool()
{
    for (SubFile& file : m_files)
        delete[] file.text;
    HELP_Defs().revertSpool(m_scope);
}

void HELP_Spool::AddPath(const char* path)
{
    // The nesting limit ends a script that imports itself. The total, which does not go down when
    // a file ends, bounds scripts whose imports branch at each level.
    if (static_cast<int>(m_files.size()) >= kMaxNesting || m_opened >= kMaxFiles) {
        dbTracefAux("Render script '%s' not read: imports nested %d deep, %d files read", path != nullptr ? path : "",
                    static_cast<int>(m_files.size()), m_opened);
        return;
    }
    ++m_opened;
    SubFile file;
    file.path = path != nullptr ? path : "";
    if (file.path.size() > 351)
        file.path.resize(351);
    file.text = HELP_BufferFile(file.path.c_str());
    // The first file is the script given to the constructor, so a missing import does not change
    // this flag.
    if (m_opened == 1)
        m_firstRead = file.text != nullptr;
    if (file.text == nullptr) {
        // Nothing of it is read; the reader goes on with what it has.
        dbTracefAux("Render script '%s' could not be opened", file.path.c_str());
        m_missing.push_back(file.path);
    }
    // A file that could not be read is stacked as well, with null text, and Next drops it when its
    // turn comes.
    m_files.push_back(std::move(file));
}

bool HELP_Spool::ReadLine(SubFile& file)
{
    const char* text = file.text;
    size_t at = file.offset;
    // Skips line ends along with blanks, so empty lines vanish and the first character kept is a
    // visible one.
    while (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n' || text[at] == '\f' ||
           text[at] == '\v')
        ++at;
    if (text[at] == '\0') {
        file.offset = at;
        return false;
    }
    size_t n = 0;
    // A longer line is split: the offset stays behind the last character taken, and the remainder
    // comes back as the next line.
    while (n < kLineMax && text[at] != '\0' && text[at] != '\r' && text[at] != '\n')
        m_line[n++] = text[at++];
    m_line[n] = '\0';
    file.offset = at;
    return true;
}

const char* HELP_Spool::Next()
{
    for (;;) {
        if (m_files.empty())
            return nullptr;
        // Blocks opened in a file that has ended end with it.
        while (m_conditions.size() > 1 && m_conditions.back().depth > static_cast<int32_t>(m_files.size()))
            m_conditions.pop_back();
        SubFile& file = m_files.back();
        if (file.text == nullptr || !ReadLine(file)) {
            delete[] file.text;
            m_files.pop_back();
            continue;
        }
        // Both comment marks cut the line wherever they stand, before directives are looked at. A
        // line that was all comment is then empty and skipped.
        if (char* cut = std::strstr(m_line, "//"))
            *cut = '\0';
        if (char* cut = std::strstr(m_line, "--"))
            *cut = '\0';
        if (m_line[0] == '\0' || m_line[0] == '^')
            continue;

        char first[16] = "", a[128] = "", b[128] = "", c[128] = "";
        std::sscanf(m_line, "%15s %127s %127s %127s", first, a, b, c);
        const bool skipping = m_conditions.back().skip;
        if (first[0] != '#') {
            if (!skipping) {
                ++m_returned;
                return m_line;
            }
            continue;
        }
        const char* directive = first + 1;
        const int32_t depth = static_cast<int32_t>(m_files.size());
        // Block directives are followed in skipped text too, so that a nested block's end is
        // paired with its own start and not with the outer one.
        if (Is(directive, "fi")) {
            if (m_conditions.size() > 1)
                m_conditions.pop_back();
            continue;
        }
        if (Is(directive, "if")) {
            const bool holds = envEval(a, b, c);
            ParseState entry;
            entry.depth = depth;
            // Remembers whether a branch of this block has held yet, which decides the later else
            // lines.
            entry.taken = holds;
            // A block inside skipped text stays skipped even when its own condition holds.
            entry.skip = holds ? skipping : true;
            m_conditions.push_back(entry);
            continue;
        }
        if (Is(directive, "else")) {
            // The depth test keeps an else in an imported file from switching a block opened by
            // the importing one.
            if (m_conditions.size() > 1 && m_conditions.back().depth == depth) {
                const bool holds = a[0] == '\0' ? envEval("1", "", "") : envEval(a, b, c);
                const bool enclosingSkips = m_conditions[m_conditions.size() - 2].skip;
                ParseState& entry = m_conditions.back();
                if (holds) {
                    // The first branch that holds is the one read. After "if 0", an else with a
                    // condition that holds finds taken false and is read; a plain else after it
                    // finds taken true and is skipped.
                    entry.skip = enclosingSkips ? true : entry.taken;
                    entry.taken = true;
                } else {
                    entry.skip = true;
                }
            }
            continue;
        }
        if (skipping)
            continue;
        if (Is(directive, "import") && a[0] != '\0') {
            // Imports are relative to the importing file: "b.inc" in "data:shaders\a.prog" becomes
            // "data:shaders\b.inc", and in "data:a.prog" it becomes "data:b.inc".
            std::string path = file.path;
            size_t cut = path.find_last_of('\\');
            if (cut == std::string::npos)
                cut = path.find_last_of('/');
            if (cut == std::string::npos)
                cut = path.find_last_of(':');
            path = cut == std::string::npos ? std::string(a) : path.substr(0, cut + 1) + a;
            AddPath(path.c_str());
            continue;
        }
        if (Is(directive, "def") && a[0] != '\0') {
            // Without a value the name is set to 1. A value that names another definition is
            // resolved now, so later changes of that one do not carry over.
            HELP_Defs().setSpoolVal(a, b[0] == '\0' ? 1 : ValueOrNumber(b), m_scope);
            continue;
        }
        if (Is(directive, "undef") && a[0] != '\0') {
            HELP_Defs().setSpoolVal(a, -1, m_scope);
            continue;
        }
        // The flags are taken in the base scope alone; elsewhere the line falls through and is
        // returned to the caller.
        if (Is(directive, "defuser") && a[0] != '\0' && m_scope == DEF_Base) {
            HELP_Defs().setDataFlag_Profile(a, true);
            continue;
        }
        if (Is(directive, "defprog") && a[0] != '\0' && m_scope == DEF_Base) {
            HELP_Defs().setDataFlag_Program(a, true);
            continue;
        }
        // Directives not handled above go to the caller as they are, without counting in
        // m_returned.
        return m_line;
    }
}

bool HELP_Spool::envEval(const char* op, const char* a, const char* b)
{
    // The constants need no operand and do not count as consulted, since no definition can change
    // their result.
    if (Is(op, "0"))
        return false;
    if (Is(op, "1"))
        return true;
    if (a[0] == '\0')
        return false;
    const int32_t v = HELP_Defs().findSpoolVal(GFX_identGenStr(a, true));
    if (Is(op, "def")) {
        ++m_consulted;
        return v >= 0;
    }
    if (Is(op, "undef")) {
        ++m_consulted;
        return v < 0;
    }
    if (b[0] == '\0')
        return false;
    if (Is(op, "str")) {
        ++m_consulted;
        // Here the first operand names a string to search, and the test is whether it contains the
        // second.
        const char* text = GFX_glGetStr(GFX_identGenStr(a, true));
        return text != nullptr && std::strstr(text, b) != nullptr;
    }
    static const char* const kCompares[] = {"eq", "neq", "gt", "gte", "lt", "lte"};
    int compare = -1;
    for (int i = 0; i < 6; ++i)
        if (Is(op, kCompares[i]))
            compare = i;
    if (compare < 0)
        return false;
    ++m_consulted;
    // The second operand may be a name or a number, but the first is looked up as a name even if
    // it is written as a number.
    const int32_t w = ValueOrNumber(b);
    // An undefined name reads as -1, which would pass "lt lod 0" without this guard. With it, neq
    // is the one comparison that holds for an undefined name.
    const bool defined = v >= 0;
    switch (compare) {
    case 0: return defined && v == w;
    case 1: return v != w || !defined;
    case 2: return defined && v > w;
    case 3: return defined && v >= w;
    case 4: return defined && v < w;
    default: return defined && v <= w;
    }
}
