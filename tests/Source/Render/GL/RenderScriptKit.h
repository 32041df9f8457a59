// What the rendering core's device-free suites share: script files written into a temporary
// folder served by the aliases the core reads ("data", "macmanifest", "bin"), traces captured,
// the stand-ins' calls recorded, and a clean set of definitions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/StandIn.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestSupport.h"

namespace RenderKit {

inline std::vector<std::string>& Traces()
{
    static std::vector<std::string> traces;
    return traces;
}

inline std::vector<std::string>& StandInCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

inline void CaptureTrace(const char** pieces, uint32_t count, uint32_t)
{
    if (count > 0)
        Traces().emplace_back(pieces[0]);
}

inline void RecordCall(const char* call, uint32_t) { StandInCalls().emplace_back(call); }

inline int TracesContaining(const std::string& text)
{
    int n = 0;
    for (const std::string& trace : Traces())
        n += trace.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// A temporary folder as the aliases "data", "macmanifest" and "bin"; the workspace's definitions
// and global values emptied before and after.
class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Traces().clear();
        StandInCalls().clear();
        dbOutputHandlerAdd(CaptureTrace);
        StandIn::setSink(RecordCall);
        for (const char* alias : {"data", "macmanifest", "bin"})
            FilePath::AddAlias(alias, Source().c_str(), 100, FilePathHD::Create(Windows().c_str(), SM_ReadWrite), false);
        gG3WS.defs.clear();
        GFX_namedDataSetFree(&gG3WS.globals, true);
    }
    void TearDown() override
    {
        for (const char* alias : {"data", "macmanifest", "bin"})
            FilePath::RemoveAlias(alias, Source().c_str());
        StandIn::setSink(nullptr);
        dbOutputHandlerRmv(CaptureTrace);
        gG3WS.defs.clear();
        GFX_namedDataSetFree(&gG3WS.globals, true);
    }
    // Writes a file below the folder ("shaders/a.surf").
    void Write(const std::string& name, const std::string& text) { QvTest::WriteFile(m_folder / name, text); }
    std::string Path(const std::string& name) const { return m_folder / name; }

private:
    std::string Windows() const
    {
        std::string windows = m_folder.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        return windows;
    }
    std::string Source() const { return "hd " + Windows(); }

    QvTest::TempDir m_folder;
};

}  // namespace RenderKit
