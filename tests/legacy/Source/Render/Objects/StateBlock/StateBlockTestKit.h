// What the state-block tests share: a renderer table whose every slot is a function of its own
// that records its name and numeric arguments, the diagnostics caught as lines, a data folder of
// .st files written by the test under the alias "data", and the manager started on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateParser.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestSupport.h"

namespace StateBlockKit {

struct Call {
    std::string slot;
    std::vector<double> args;
    bool operator==(const Call& other) const { return slot == other.slot && args == other.args; }
};
inline std::vector<Call>& Calls()
{
    static std::vector<Call> calls;
    return calls;
}
inline std::ostream& operator<<(std::ostream& out, const Call& call)
{
    out << call.slot << "(";
    for (size_t i = 0; i < call.args.size(); ++i)
        out << (i ? ", " : "") << call.args[i];
    return out << ")";
}

// Answers of the faked table.
inline unsigned& TextureUnits()
{
    static unsigned units = 4;
    return units;
}
inline std::vector<uint32_t>& MissingCaps()
{
    static std::vector<uint32_t> missing;
    return missing;
}
inline unsigned& CurrentUnit()
{
    static unsigned unit = 0;
    return unit;
}

template <class A>
void Push(std::vector<double>& out, const A& a)
{
    using D = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_same_v<D, vector4>) {
        out.insert(out.end(), {a.x, a.y, a.z, a.w});
    } else if constexpr (std::is_same_v<D, const float*> || std::is_same_v<D, float*>) {
        if (a != nullptr)
            out.insert(out.end(), {a[0], a[1], a[2], a[3]});
    } else if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>) {
        out.push_back(static_cast<double>(a));
    }
}

template <class F, int N>
struct Fake;
template <class R, class... A, int N>
struct Fake<R (*)(A...), N> {
    static inline const char* name = "";
    static R Call(A... a)
    {
        StateBlockKit::Call call{name, {}};
        (Push(call.args, a), ...);
        Calls().push_back(call);
        return Answer(a...);
    }
    static R Answer(A... a)
    {
        using Plain = std::remove_reference_t<R>;
        if constexpr (std::is_void_v<R>) {
            return;
        } else if constexpr (std::is_reference_v<R>) {
            // Room for whatever the slot returns by reference (matrix4 at most), never read.
            alignas(16) static unsigned char storage[256];
            return *reinterpret_cast<Plain*>(storage);
        } else {
            return Plain{};
        }
    }
};

// A table whose every slot records; getNumTextureUnits, canUse and the unit selection answer from
// the settings above.
inline rndTable MakeTable()
{
    rndTable table{};
#define KIT_FAKE_SLOT(result, slot, operation, parameters)           \
    Fake<decltype(rndTable::slot), __COUNTER__>::name = #slot;       \
    table.slot = &Fake<decltype(rndTable::slot), __COUNTER__ - 1>::Call;
#define KIT_FAKE_NOTHING(member)
    RGL_SLOT_LIST(KIT_FAKE_SLOT, KIT_FAKE_NOTHING)
#undef KIT_FAKE_SLOT
#undef KIT_FAKE_NOTHING
    table.getNumTextureUnits = []() -> unsigned int { return TextureUnits(); };
    table.canUse = [](BooleanCap cap, bool) -> bool {
        for (uint32_t missing : MissingCaps())
            if (missing == cap)
                return false;
        return true;
    };
    table.getTextureUnit = []() -> unsigned int { return CurrentUnit(); };
    table.setTextureUnit = [](unsigned int unit) {
        CurrentUnit() = unit;
        Calls().push_back(Call{"setTextureUnit", {double(unit)}});
    };
    return table;
}

inline std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}
inline void KeepLine(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Lines().push_back(line);
}
inline bool Reported(const std::string& part)
{
    for (const std::string& line : Lines())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// A data folder under the alias "data" with shaders/symbol.st, the table installed as `gl` and
// attached, the manager started, and diagnostics caught.
class StateBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Calls().clear();
        Lines().clear();
        TextureUnits() = 4;
        MissingCaps().clear();
        CurrentUnit() = 0;
        dbOutputHandlerAdd(KeepLine);
        QvTest::MakeFolders(mDir / "data/shaders");
        std::string windows = mDir / "data";
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "state block data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
        Write("symbol.st", SymbolFile());
        mTable = MakeTable();
        mSavedGl = gl;
        gl = mTable;
        ASSERT_TRUE(StateBlockManager::startup());
        StateBlockManager::i()->attachGL(&gl);
        MiscTextureManager::startup();
    }
    void TearDown() override
    {
        MiscTextureManager::shutdown();
        StateBlockManager::shutdown();
        gl = mSavedGl;
        FilePath::RemoveAlias("data", "state block data");
        dbOutputHandlerRmv(KeepLine);
    }
    static std::string SymbolFile()
    {
        return "// the renderer's constants\n"
               "#define LESS 0x201\n#define LEQUAL 0x203\n#define ALWAYS 0x207\n#define ONE 0x301\n"
               "#define SRCALPHA 0x304\n#define INVSRCALPHA 0x305\n#define LINE 0x900\n#define FRONT 0xA00\n"
               "#define REPLACE 0xD02\n#define KEEP 0xD00\n#define INCR 0xD03\n#define AMBIENT 0x1\n"
               "#define DIFFUSE 0x2\n#define REPLACEMODE 0x500\n#define ADDMODE 0x504\n#define NEAREST 0x600\n"
               "#define LINEAR 0x601\n#define REPEAT 0x700\n#define CLAMP 0x701\n#define S 0x0\n#define T 0x1\n"
               "#define OBJECTLINEAR 0xC02\n#define BLEND 0xBE2\n#define LIGHTING 0xB50\n#define STAGE0 0x8550\n"
               "#define SPAREA 0x852E\n#define RGB 0x1907\n#define VP1 0x1\n#define FP2 0x2\n#define ATTR6 0x6\n"
               "#define MASK 0xFF\n";
    }
    void Write(const std::string& name, const std::string& text) { QvTest::WriteFile(mDir / ("data/shaders/" + name), text); }
    // The simple block `name` of `text`, parsed as a file of its own.
    std::shared_ptr<StateCommandBlock> Simple(const std::string& text, const char* name = "b")
    {
        Write("t.st", text);
        return StateBlockManager::i()->loadStateBlock(name, "data:shaders\\t.st");
    }
    // The compound block `name` of `text` (loaded fresh, owned by the caller).
    std::unique_ptr<CompoundStateBlock> Compound(const std::string& text, const char* name = "c")
    {
        Write("t.st", text);
        return std::unique_ptr<CompoundStateBlock>(StateBlockManager::i()->loadCompoundStateBlock(name, "data:shaders\\t.st"));
    }

    QvTest::TempDir mDir;
    rndTable mTable{};
    rndTable mSavedGl{};
};

} // namespace StateBlockKit
