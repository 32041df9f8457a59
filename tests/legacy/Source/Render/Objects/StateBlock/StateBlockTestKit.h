// What the state-block tests share: the drawing kit's renderer table whose every slot records its
// name and numeric arguments, the diagnostics caught as lines, a data folder of
// .st files written by the test under the alias "data", and the manager started on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"

namespace StateBlockKit {

// The recording table of the legacy drawing kit.
using RglKit::Call;
using RglKit::Calls;
using RglKit::CurrentUnit;
using RglKit::MakeTable;
using RglKit::MissingCaps;
using RglKit::TextureUnits;
using RglKit::operator<<;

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
        MiscTextureManager::m_instance->initialize(&gl);
    }
    void TearDown() override
    {
        MiscTextureManager::shutdown();
        StateBlockManager::shutdown();
        TextureRegistry::release();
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

    // A texture registered as "stone" under "def" (the key the blocks' "texture stone" finds) whose
    // renderer name is `name`; the recording table names none itself.
    static Texture* Stone(unsigned int name = 7) { return Blank("DATA:STONE", name); }
    // A blank texture registered under `path` (and "def") whose renderer name is `name`.
    static Texture* Blank(const char* path, unsigned int name)
    {
        static unsigned int next = 0;
        next = name;
        const auto saved = gl.genTextures;
        gl.genTextures = [](int, unsigned int* out) { *out = next; };
        Texture* texture = TextureRegistry::instance()->createBlank(path, texture2DTarget, true, "def");
        gl.genTextures = saved;
        return texture;
    }

    QvTest::TempDir mDir;
    rndTable mTable{};
    rndTable mSavedGl{};
};

} // namespace StateBlockKit
