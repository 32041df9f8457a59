/*
 * Loads the ARB assembly programs from text files into the driver at renderer start and later
 * binds one of them by number. Each manager is a single heap object behind a static pointer:
 * startup creates it, initialize stores the function table and builds the program objects,
 * shutdown deletes them all. The program objects take the table from their manager's static
 * instance, so startup and the stored table have to come before the first program is made.
 * Selection looks the number up in the manager's map and binds its handle; a number with no usable
 * program leaves the current binding as it was.
 */
#include "Source/Render/GL/rglProgramManagers.h"

#include <cstring>
#include <memory>
#include <vector>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/Objects/LightManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

// The index is the program number, so an entry's place matters as much as its text. The loader
// reads entries 1 and 2 and gives 3 to 9 null programs without looking at their names. The extern
// declaration in the included header is what gives these const arrays external linkage.
const char* const kVertexProgramNames[10] = {"", "asteroid0", "asteroid1", "", "", "", "", "", "", ""};
// The order has to follow eFragmentPrograms, because the loader indexes this array with the enum
// value: fpBadge is 5 and entry 5 is "badge". Entries 1 to 13 are read that way; the loader spells
// the names of the shadow program out itself, since it has two candidates for number 14.
const char* const kFragmentProgramNames[15] = {"",
                                               "ship",
                                               "shipLightPassAdditive",
                                               "shipBasePass",
                                               "shipGlowPass",
                                               "badge",
                                               "additive",
                                               "shipBaseWithBadgePass",
                                               "thruster",
                                               "thrusterLightPassAdditive",
                                               "thrusterBasePass",
                                               "thrusterGlowPass",
                                               "megalith",
                                               "megalithGlowPass",
                                               "shadowAndLight"};

// Null means that the manager is not started. The program classes and the static selection
// functions reach the manager through these pointers, so they test them first.
VertexProgramManager* VertexProgramManager::m_instance = nullptr;
FragmentProgramManager* FragmentProgramManager::m_instance = nullptr;

namespace {

// Capability numbers for the table's canUse slot, each asked once by its manager before any
// program is created.
constexpr BooleanCap kCapVertexProgram = 52, kCapFragmentProgram = 73;

// The whole file of a program under data:shaders/<folder>/<name><ext>; false when it is missing
// or cannot be read.
bool LoadProgramText(const char* folder, const std::string& name, const char* ext, std::string& text)
{
    // Starts as an empty string, and is filled by MakePath.
    char path[kStreamNameMax + 1] = "";
    if (!FilePath::MakePath(path, "data", folder, name.c_str(), ext) || !FilePath::FileExists(path))
        return false;
    // The pointer owns the stream, so each return below also destroys it.
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
    if (stream == nullptr)
        return false;
    const uint32_t length = stream->GetLen();
    // One byte more than the file, all zero, so the text is terminated whatever the file ends
    // with: a 300-byte file gets a 301-byte buffer whose last byte stays 0.
    std::vector<char> buffer(size_t(length) + 1, '\0');
    // A short read counts as failure and leaves the caller's text unchanged. An empty file skips
    // the read and succeeds with an empty text.
    if (length != 0 && stream->Read(buffer.data(), length) != length)
        return false;
    // Assigning from the pointer stops at the first zero byte, so anything in the file after an
    // embedded zero is dropped.
    text.assign(buffer.data());
    return true;
}

// Replaces in place from left to right. The searched text must not be empty, since an empty string
// is found at every position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: "a" to "aa" in "aba" gives "aaba", then goes on from position 2
    // and ends with "aabaa".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string rglShadowPatch(const std::string& name, const std::string& text)
{
    // The test is on the file name without folder or extension, in exact case. Both the full and
    // the small variant are patched, so the fallback samples the shadow map in the same way as the
    // first choice.
    if (name != "shadowAndLight" && name != "shadowAndLightSmall")
        return text;
    std::string patched = text;
    // The hint line is the anchor for the new option, as option statements have to stand before
    // the instructions. In a text without the hint no option is inserted, though the texture
    // targets below are still changed.
    const size_t hint = patched.find("OPTION ARB_precision_hint_fastest;");
    if (hint != std::string::npos)
        patched.insert(hint, "OPTION ARB_fragment_program_shadow;\r\n");
    // The match is literal, including the spaces and the semicolon: "TEX R0, fragment.texcoord[0],
    // texture[0], 2D;" becomes "TEX R0, fragment.texcoord[0], texture[0], SHADOW2D;", while
    // texture[1] or "texture[0],2D;" without the space stays as it is. The SHADOW2D target is one
    // that the inserted option makes legal.
    ReplaceAll(patched, ", texture[0], 2D;", ", texture[0], SHADOW2D;");
    return patched;
}

// ---- Vertex programs ----------------------------------------------------------------------------

bool VertexProgramManager::startup()
{
    if (m_instance != nullptr)
        return false;
    m_instance = new VertexProgramManager;
    return true;
}

bool VertexProgramManager::shutdown()
{
    if (m_instance == nullptr)
        return false;
    // Unused numbers hold null in the map, and deleting null does nothing, so no test is needed.
    for (auto& entry : m_instance->m_programs)
        delete entry.second;
    m_instance->m_programs.clear();
    delete m_instance;
    // Resetting the pointer makes the selection function a no-op again and lets a later startup
    // succeed.
    m_instance = nullptr;
    return true;
}

bool VertexProgramManager::release() { return shutdown(); }

bool VertexProgramManager::initialize(rndTable* gl)
{
    // The table is stored before any program is made: the VertexProgram constructor creates its GL
    // object through VertexProgramManager::instance()->table() and would give up with handle 0 if
    // this were still null.
    m_gl = gl;
    // The slot itself is tested before it is called, since a table may be only partly filled. On
    // this early return the map stays empty, so later selections find nothing and bind nothing.
    if (gl == nullptr || gl->canUse == nullptr || !gl->canUse(kCapVertexProgram, false))
        return false;
    m_programs[0] = nullptr;
    m_programs[1] = new VertexProgram(1, kVertexProgramNames[1]);
    m_programs[2] = new VertexProgram(2, kVertexProgramNames[2]);
    // Numbers 3 to 9 are known but have no program. The lit selection can arrive at them when
    // there are several lights, and the null entry makes it do nothing.
    for (eVertexProgramsInternal n = 3; n <= 9; ++n)
        m_programs[n] = nullptr;
    return false;
}

// Static, so callers need no instance. A request that cannot be met, vpNone included, does not
// unbind anything: the earlier program stays bound.
void VertexProgramManager::setVertexProgram(eVertexPrograms p)
{
    if (p == vpNone || m_instance == nullptr || m_instance->m_gl == nullptr)
        return;
    // 0 stands for "no program" and is what a value outside the enum ends with, which the test
    // after the lookup turns into a return.
    eVertexProgramsInternal number = 0;
    if (p == vpAsteroid0 || p == vpAsteroid1)
        number = p;
    else if (p == vpAsteroidLit)
        number = (LightManager::i() != nullptr ? LightManager::i()->lightCount() : 0) + 1;
    // find is used instead of the index operator, which would add a null entry for an unknown
    // number.
    const auto found = m_instance->m_programs.find(number);
    if (number == 0 || found == m_instance->m_programs.end() || found->second == nullptr ||
        found->second->handle() == 0)
        return;
    m_instance->m_gl->bindProgram(vertexProgram, found->second->handle());
}

// The constructor does all the loading, and as it returns no result, a handle of 0 is the sign
// that no GL program was made.
VertexProgram::VertexProgram(VertexProgramManager::eVertexProgramsInternal number, std::string const& name)
    : m_name(name), m_number(number)
{
    std::string text;
    // If the report returns, the object stays in the map with handle 0 and setVertexProgram passes
    // it over.
    if (!loadProgram(name, text)) {
        dbFatalfAux("Unable to load vertex program %s", name.c_str());
        return;
    }
    createProgram(text);
}

bool VertexProgram::loadProgram(std::string const& name, std::string& text)
{
    return LoadProgramText("shaders/vp_arb", name, ".vp", text);
}

void VertexProgram::createProgram(std::string const& text)
{
    VertexProgramManager* manager = VertexProgramManager::instance();
    rndTable* gl = manager != nullptr ? manager->table() : nullptr;
    if (gl == nullptr)
        return;
    // The slot returns nothing. The handle starts at 0 and stays so when no name is written, which
    // is why 0 is tested as failure.
    gl->genPrograms(1, &m_handle);
    if (m_handle == 0)
        return;
    // The bind has to come before the text, because the text is loaded into whichever program is
    // bound to the target.
    gl->bindProgram(vertexProgram, m_handle);
    // A text that does not assemble is not left bound, where every frame's warm-up would draw with it.
    if (!gl->progamString(vertexProgram, text.c_str()))
        gl->bindProgram(vertexProgram, 0);
}

// ---- Fragment programs --------------------------------------------------------------------------

bool FragmentProgramManager::startup()
{
    if (m_instance != nullptr)
        return false;
    m_instance = new FragmentProgramManager;
    return true;
}

bool FragmentProgramManager::shutdown()
{
    if (m_instance == nullptr)
        return false;
    // Null entries stand for fpNone and for programs that failed to load; deleting them does
    // nothing.
    for (auto& entry : m_instance->m_programs)
        delete entry.second;
    m_instance->m_programs.clear();
    delete m_instance;
    m_instance = nullptr;
    return true;
}

bool FragmentProgramManager::release() { return shutdown(); }

bool FragmentProgramManager::initialize(rndTable* gl)
{
    // Stored first for the same reason as in the vertex manager: createProgram reads the table
    // back through the static instance.
    m_gl = gl;
    bool all = gl != nullptr && gl->canUse != nullptr && gl->canUse(kCapFragmentProgram, false);
    if (all) {
        // The entry for fpNone is there so that the size test at the end comes out at 15.
        m_programs[fpNone] = nullptr;
        // Runs over numbers 1 to 13. A failed program is replaced by null and the loop goes on, so
        // one bad file costs only its own effect while the final result still reports it.
        for (uint32_t n = fpShip; n <= fpMegalithGlowPass; ++n) {
            auto* program = new FragmentProgram;
            if (!program->Initialize(kFragmentProgramNames[n], false)) {
                delete program;
                program = nullptr;
                all = false;
            }
            m_programs[eFragmentPrograms(n)] = program;
        }
        // One object serves both attempts below: Initialize overwrites the name, and createProgram
        // sets the handle to 0 before asking for a new one.
        auto* shadow = new FragmentProgram;
        bool loaded = false;
        // The larger program is loaded as strict, so a driver that cannot run it natively refuses
        // it and the small one gets its turn. The option noShadowFiltering goes straight to the
        // small one.
        if (!CmdLine::Exist("noShadowFiltering"))
            loaded = shadow->Initialize("shadowAndLight", true);
        if (!loaded) {
            dbTracefAux("Loading low quality shadow fragment program");
            // Not strict: with no further fallback, a program that is not native is still accepted
            // if it assembles.
            loaded = shadow->Initialize("shadowAndLightSmall", false);
        }
        if (!loaded) {
            delete shadow;
            shadow = nullptr;
            all = false;
        }
        m_programs[fpShadowAndLight] = shadow;
        // The entries are fpNone, the 13 of the loop and the shadow program, 1 + 13 + 1 = 15. The
        // map's size counts null entries too, so failures are carried by the flag and not by the
        // size.
        all = all && m_programs.size() == 15;
    }
    if (!all)
        dbTracefAux("Could not initialize all fragment programs.  Please use the '-fragment_program 0' command line "
                    "parameter");
    return all;
}

// As with vertex programs, a request that cannot be met leaves the current binding in place.
void FragmentProgramManager::setFragmentProgram(eFragmentPrograms p)
{
    // The upper bound is tested because an enum parameter can carry an integer that names no
    // program.
    if (p == fpNone || p >= fpCount || m_instance == nullptr || m_instance->m_gl == nullptr)
        return;
    const auto found = m_instance->m_programs.find(p);
    if (found == m_instance->m_programs.end() || found->second == nullptr || found->second->handle() == 0)
        return;
    m_instance->m_gl->bindProgram(fragmentProgram, found->second->handle());
}

// Reads, patches and creates in one step. On false the caller either deletes the object or calls
// again with another name. Failures are traced here and are not fatal, unlike those of the vertex
// programs.
bool FragmentProgram::Initialize(std::string const& name, bool strict)
{
    m_name = name;
    std::string text;
    if (!loadProgram(name, text)) {
        dbTracefAux("Could not load %s", name.c_str());
        return false;
    }
    // Each text passes through the patch, which returns it unchanged unless the name is one of the
    // two shadow programs.
    if (createProgram(rglShadowPatch(name, text), strict))
        return true;
    dbTracefAux("Fragment program %s is not used", name.c_str());
    return false;
}

bool FragmentProgram::loadProgram(std::string const& name, std::string& text)
{
    return LoadProgramText("shaders/fp_arb", name, ".fp", text);
}

bool FragmentProgram::createProgram(std::string const& text, bool strict)
{
    FragmentProgramManager* manager = FragmentProgramManager::instance();
    rndTable* gl = manager != nullptr ? manager->table() : nullptr;
    if (gl == nullptr)
        return false;
    // Cleared first because the object may be on its second attempt; an old handle would hide a
    // failed genPrograms from the test below.
    m_handle = 0;
    gl->genPrograms(1, &m_handle);
    if (m_handle == 0)
        return false;
    gl->bindProgram(fragmentProgram, m_handle);
    // This check is not a plain query: it loads the text into the bound program and then asks
    // about the native limits, so the bind above must come first. A text that does not assemble
    // also counts as not native here.
    if (!gl->programStringIsNative(fragmentProgram, text.c_str())) {
        dbTracefAux("Program \"%s\" can not be executed as a native program", text.c_str());
        // With strict off, a non-native program is only traced and goes on to the real load, which
        // decides by assembly alone.
        if (strict) {
            gl->bindProgram(fragmentProgram, 0);
            return false;
        }
    }
    // A loaded program stays bound on return. GL counts a generated name as a program only once it
    // has been bound, which has happened above by the time isProgram is asked.
    if (gl->progamString(fragmentProgram, text.c_str()))
        return gl->isProgram(m_handle);
    dbTracefAux("Could not load %s", text.c_str());
    // Nothing is drawn with a text that did not assemble: it is not left bound.
    gl->bindProgram(fragmentProgram, 0);
    return false;
}

// ---- Start and stop -----------------------------------------------------------------------------

bool rglFragmentProgramsWanted()
{
    std::string value;
    // An absent option means yes. The value is compared as text, so "0" switches the programs off,
    // while "1" or "00" leaves them on.
    return !CmdLine::Get("fragment_program", value) || value != "0";
}

void rglStartProgramManagers(rndTable* gl)
{
    VertexProgramManager::startup();
    // startup has to run first, as instance() is null until then. The results are ignored, so a
    // renderer without usable programs still starts and its selections bind nothing.
    VertexProgramManager::instance()->initialize(gl);
    if (rglFragmentProgramsWanted()) {
        FragmentProgramManager::startup();
        FragmentProgramManager::instance()->initialize(gl);
    }
}

void rglStopProgramManagers()
{
    // The option is read again instead of being remembered, so it must have the same value as at
    // the start for the manager to be deleted. Without a manager, shutdown just returns false.
    if (rglFragmentProgramsWanted())
        FragmentProgramManager::shutdown();
    VertexProgramManager::shutdown();
}
