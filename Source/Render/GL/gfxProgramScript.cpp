/*
 * Splits the two phases of a program script into plain data: source texts per shader stage, then
 * the declarations that bind values to them. ReadSources has to run first, because both phases
 * draw lines through NextLine from the one spool and ReadDeclarations starts wherever it stopped.
 * The HELP_ functions translate single words of a line into types, bits and kinds.
 * HELP_ProgUnboundBindings then compares the gathered texts with the gathered declarations, using
 * a small GLSL splitter in the unnamed namespace instead of a compiler.
 */
#include "Source/Render/GL/gfxProgramScript.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Source/Render/GL/gfxIdent.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Matches by prefix and reads the count from what follows it: "int2" gives DT_Int and 2, "vec"
// gives DT_Float and 1. The type may already be written when the result is false, as for "int0",
// so callers must not use it then.
bool HELP_ParseValueType(const char* word, dataType& type, int& count)
{
    const char* digits = nullptr;
    if (strncasecmp(word, "int", 3) == 0) {
        type = DT_Int;
        digits = word + 3;
    } else if (strncasecmp(word, "float", 5) == 0) {
        type = DT_Float;
        digits = word + 5;
    } else if (strncasecmp(word, "vec", 3) == 0) {
        type = DT_Float;
        digits = word + 3;
    } else if (strncasecmp(word, "tex", 3) == 0) {
        // A texture has no element count, so whatever follows "tex" is not looked at.
        type = DT_Texture;
        count = 1;
        return true;
    } else {
        return false;
    }
    long n = 1;
    if (*digits != '\0') {
        char* end = nullptr;
        n = std::strtol(digits, &end, 10);
        // Nothing numeric after the prefix counts as no number given, which means one element.
        if (end == digits)
            n = 1;
    }
    if (n < 1)
        return false;
    // The comparison is made on the long, so a huge number is clamped to 4 before the narrowing
    // cast.
    count = n > 4 ? 4 : static_cast<int>(n);
    return true;
}

uint32_t HELP_ProgAttributeBit(const char* name)
{
    struct Entry {
        const char* name;
        uint32_t bit;
    };
    // Names with and without a 0 share a bit, so "uv" in a script covers an input called "uv0" in
    // a shader. Bit 32 has no name here.
    static const Entry kNames[] = {
        {"pos", 1},     {"norm", 2},    {"tan", 4},     {"binorm", 8},    {"rgba", 16},    {"rgba0", 16},
        {"uv", 64},     {"uv0", 64},    {"uv1", 128},   {"uv2", 256},     {"uv3", 512},    {"misc", 1024},
        {"misc0", 1024}, {"misc1", 2048},
    };
    for (const Entry& entry : kNames)
        if (strcasecmp(name, entry.name) == 0)
            return entry.bit;
    return 0;
}

int HELP_ProgMatrixKind(const char* word)
{
    // The position in this table is the result, and ReadDeclarations casts it to matrixType, so
    // the order has to stay in step with that enum.
    static const char* const kKinds[] = {"modelview",      "projection", "camera",   "cameraproj",
                                         "lastcamera",     "lastcameraproj", "keylight", "altlight"};
    for (int i = 0; i < 8; ++i)
        if (strcasecmp(word, kKinds[i]) == 0)
            return i;
    return -1;
}

progScriptReader::progScriptReader(const char* path, const progReload& reload)
    : m_spool(path, DEF_Program), m_reload(reload)
{
}

bool progScriptReader::NextLine()
{
    for (;;) {
        const char* line = m_spool.Next();
        if (line == nullptr)
            return false;
        // Cleared first because sscanf leaves the argument untouched on a line of one word, which
        // would otherwise keep the previous line's argument.
        m_keyword[0] = m_argument[0] = '\0';
        int restAt = -1;
        // %n stores where the third part begins. "local int2 u_a 3 4" gives "local", "int2" and
        // 11, so m_rest is "u_a 3 4". With a keyword alone %n is not reached and restAt stays -1.
        const int fields = std::sscanf(line, "%15s %31s %n", m_keyword, m_argument, &restAt);
        if (fields < 1)
            continue;
        // m_rest points into the spool's own line buffer, so it holds just until the next call of
        // NextLine.
        m_rest = restAt >= 0 ? line + restAt : "";
        // The line is still returned afterwards; ReadSources passes over it and ReadDeclarations
        // exempts it from the faults.
        if (m_reload.allowed && strcasecmp(m_keyword, "debugReload") == 0 && m_reload.period != nullptr &&
            m_reload.next != nullptr) {
            if (m_argument[0] != '\0') {
                *m_reload.period = static_cast<float>(std::atof(m_argument));
                // A period of 0.5 at a displayTimer of 10 sets the next reload to 10.5. A period
                // of zero or less leaves the next time as it was, while a line without a number
                // sets -1 and 0.
                if (*m_reload.period > 0.0f)
                    *m_reload.next = m_reload.displayTimer + *m_reload.period;
            } else {
                *m_reload.period = -1.0f;
                *m_reload.next = 0.0f;
            }
        }
        return true;
    }
}

void progScriptReader::ReadSources(progSources& sources)
{
    // The order carries meaning: the index modulo 3 is the stage (vertex, fragment, geometry), and
    // 3 or more marks text written in the script itself. "geo_text" is 5, so it goes to list 2 as
    // inline text.
    static const char* const kKinds[] = {"vert_script", "frag_script", "geo_script", "vert_text", "frag_text",
                                         "geo_text"};
    while (NextLine()) {
        if (strcasecmp(m_keyword, "compile") == 0) {
            // Stops right after this line so that the declarations remain unread in the spool. If
            // the script ends first, the flag stays as the caller set it.
            sources.compile = true;
            return;
        }
        if (strcasecmp(m_keyword, "add") != 0)
            continue;
        int kind = -1;
        for (int i = 0; i < 6; ++i)
            if (strcasecmp(m_argument, kKinds[i]) == 0)
                kind = i;
        if (kind < 0)
            continue;
        std::vector<std::string>& list = sources.lists[kind % 3];
        if (kind >= 3) {
            // The spool strips line ends, so one is put back to keep consecutive inline lines
            // apart when the texts are joined.
            list.push_back(std::string(m_rest) + "\n");
            continue;
        }
        char file[256] = "";
        if (std::sscanf(m_rest, "%255s", file) != 1)
            continue;
        char path[400];
        std::snprintf(path, sizeof(path), "data:shaders\\gl_prog\\%s", file);
        char* text = HELP_BufferFile(path);
        if (text == nullptr) {
            dbTracefAux("Render program source '%s' could not be read", path);
            continue;
        }
        // The string takes a copy, so the buffer from HELP_BufferFile can be freed at once.
        list.emplace_back(text);
        delete[] text;
    }
}

void progScriptReader::ReadDeclarations(progDecls& decls)
{
    while (NextLine()) {
        // The line is put together again from its split parts, with single spaces between them,
        // since faults quote it. It is built before parsing because several branches may need it.
        const std::string quoted = "'" + std::string(m_keyword) + (m_argument[0] != '\0' ? " " : "") + m_argument +
                                   (m_rest[0] != '\0' ? " " : "") + m_rest + "'";
        const auto fault = [&](const std::string& why) { decls.faults.push_back(quoted + ": " + why); };
        if (strcasecmp(m_keyword, "input") == 0) {
            // The argument is the first token; the rest follows it.
            std::string tokens = std::string(m_argument) + " " + m_rest;
            const char* at = tokens.c_str();
            char token[32];
            int used = 0;
            while (std::sscanf(at, "%31s%n", token, &used) == 1) {
                // %n counts the blanks skipped before the token as well, so adding it moves
                // exactly past the token.
                at += used;
                // Names are tried before numbers. "input pos uv0 200" sets bits 1 and 64, a mask
                // of 65, and then a ring size of 200; 5000 would be stored as 1000. Several input
                // lines add up in the mask.
                if (const uint32_t bit = HELP_ProgAttributeBit(token)) {
                    decls.attributeMask |= bit;
                    continue;
                }
                char* end = nullptr;
                const long size = std::strtol(token, &end, 10);
                if (end != token && size > 0)
                    decls.ringSize = size > 1000 ? 1000 : static_cast<int32_t>(size);
                else
                    fault(std::string("'") + token + "' is no vertex input");
            }
        } else if (strcasecmp(m_keyword, "matrix") == 0) {
            const int kind = HELP_ProgMatrixKind(m_argument);
            char uniform[128] = "";
            if (kind < 0) {
                fault(std::string("no matrix kind '") + m_argument + "'");
                continue;
            }
            if (std::sscanf(m_rest, "%127s", uniform) != 1) {
                fault("no uniform named");
                continue;
            }
            decls.matrices.push_back(progMatrixDecl{static_cast<matrixType>(kind), uniform});
        } else if (strcasecmp(m_keyword, "global") == 0) {
            if (m_argument[0] == '\0') {
                fault("no global named");
                continue;
            }
            char uniform[128] = "";
            // Without a second name the uniform is called like the global itself.
            if (std::sscanf(m_rest, "%127s", uniform) != 1)
                std::snprintf(uniform, sizeof(uniform), "%s", m_argument);
            decls.globals.push_back(progGlobalDecl{GFX_identGenStr(m_argument, false), uniform});
        } else if (strcasecmp(m_keyword, "local") == 0) {
            // Value initialization zeroes the numbers, so those the line leaves out are 0: "local
            // int2 u_a 3 4" stores 3, 4, 0, 0.
            progLocalDecl local{};
            if (!HELP_ParseValueType(m_argument, local.type, local.count)) {
                fault(std::string("no value type '") + m_argument + "'");
                continue;
            }
            char uniform[128] = "";
            // The uniform name alone is enough. An empty rest makes sscanf return EOF, which is
            // negative and so caught by the same test.
            if (std::sscanf(m_rest, "%127s %f %f %f %f", uniform, &local.numbers[0], &local.numbers[1],
                            &local.numbers[2], &local.numbers[3]) < 1) {
                fault("no uniform named");
                continue;
            }
            local.uniform = uniform;
            decls.locals.push_back(local);
        } else if (strcasecmp(m_keyword, "debugReload") != 0) {
            fault("no declaration");
        }
    }
}

namespace {

// The statements of GLSL texts (up to each ';'), comments left out, each as its words; a
// "layout(...)" qualifier is one word.
std::vector<std::vector<std::string>> ProgStatements(const std::vector<std::string>& texts)
{
    std::vector<std::vector<std::string>> statements;
    for (const std::string& text : texts) {
        // Words and depth start afresh with each text, so a statement is not carried from one text
        // into the next, and one without its closing mark is dropped.
        std::vector<std::string> words;
        std::string word;
        // While a parenthesis is open, blanks and separators stay part of the word.
        // "layout(location = 0) in vec3 pos;" becomes the four words "layout(location = 0)", "in",
        // "vec3" and "pos".
        int depth = 0;
        const auto end = [&] {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        };
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
                while (i < text.size() && text[i] != '\n')
                    ++i;
                end();
            } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
                const size_t close = text.find("*/", i + 2);
                // Lands on the closing slash, which the loop's own step then passes. A comment
                // that is not closed swallows the rest of the text.
                i = close == std::string::npos ? text.size() : close + 1;
                // A comment separates words just as a blank does.
                end();
            } else if (c == '#' && word.empty() && words.empty()) {
                // Preprocessor lines carry no semicolon, so without this they would run into the
                // following statement and hide its storage word.
                while (i < text.size() && text[i] != '\n')
                    ++i;
            } else if (c == '(') {
                ++depth;
                word.push_back(c);
            } else if (c == ')') {
                --depth;
                word.push_back(c);
            } else if (depth <= 0 && (c == ';' || c == '{' || c == '}')) {
                // Braces end a statement too, so "uniform Block {" leaves two words, too few for
                // ProgDeclared, and a block is not taken for a single uniform.
                end();
                if (!words.empty())
                    statements.push_back(words);
                words.clear();
            } else if (depth <= 0 && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
                end();
            } else {
                word.push_back(c);
            }
        }
        end();
    }
    return statements;
}

// The name a declaration statement gives (its last word, an array's brackets cut off) after the
// storage word `storage`, or empty when the statement declares no such thing.
std::string ProgDeclared(const std::vector<std::string>& words, const char* storage)
{
    size_t at = 0;
    while (at < words.size() && words[at].rfind("layout(", 0) == 0)
        ++at;
    // The storage word, a type and a name at least.
    if (words.size() < at + 3 || words[at] != storage)
        return {};
    std::string name = words.back();
    const size_t bracket = name.find('[');
    // "uniform mat4 u_bones[32];" gives "u_bones", the name a script line would bind.
    if (bracket != std::string::npos)
        name.erase(bracket);
    return name;
}

}  // namespace

std::vector<std::string> HELP_ProgUnboundBindings(const progSources& sources, const progDecls& decls)
{
    std::vector<std::string> unbound;
    const auto add = [&](const std::string& name) {
        // Stages often declare the same uniform, so a name already listed is not added again. A
        // linear search keeps the source order.
        for (const std::string& seen : unbound)
            if (seen == name)
                return;
        unbound.push_back(name);
    };
    for (const std::vector<std::string>& words : ProgStatements(sources.lists[0])) {
        const std::string name = ProgDeclared(words, "in");
        const uint32_t bit = name.empty() ? 0 : HELP_ProgAttributeBit(name.c_str());
        // Inputs whose names are no script input words have bit 0 and are passed over. With a mask
        // of 65, "in vec2 uv1;" has bit 128 and is reported as "input uv1".
        if (bit != 0 && (decls.attributeMask & bit) == 0)
            add("input " + name);
    }
    for (const std::vector<std::string>* list : {&sources.lists[0], &sources.lists[1], &sources.lists[2]}) {
        for (const std::vector<std::string>& words : ProgStatements(*list)) {
            const std::string name = ProgDeclared(words, "uniform");
            if (name.empty())
                continue;
            bool bound = false;
            // Uniform names are compared with their case, unlike input names.
            for (const progMatrixDecl& m : decls.matrices)
                bound = bound || m.uniform == name;
            for (const progGlobalDecl& g : decls.globals)
                bound = bound || g.uniform == name;
            for (const progLocalDecl& l : decls.locals)
                bound = bound || l.uniform == name;
            if (!bound)
                add(name);
        }
    }
    return unbound;
}
