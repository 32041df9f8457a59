// Effect files written by the suites: a temporary folder behind the alias "data" while it lives,
// and the text of an effect file from its style and property entries.
#pragma once

#include <string>

#include "tests/Support/AliasFolder.h"
#include "tests/Support/TestSupport.h"

namespace FxTest {

// Over the alias folder of an edition's file layer (tests/Support/AliasFolder.h here).
template<class Alias>
class BasicEffectFolder {
public:
    BasicEffectFolder() : m_alias("data", m_dir.Path()) {}
    // Writes "art/fx/<name>.lua" with the text.
    void Write(const std::string& name, const std::string& text) const
    {
        QvTest::WriteFile(m_dir / ("art/fx/" + name + ".lua"), text);
    }
    // An effect file of the style with the property entries (Lua table constructors).
    void Effect(const std::string& name, const std::string& style, const std::string& entries) const
    {
        Write(name, "fx = { style = \"" + style + "\", properties = { " + entries + " } }\n");
    }
    std::string Path(const std::string& relative) const { return m_dir / relative; }

private:
    QvTest::TempDir m_dir;
    Alias m_alias;
};
using EffectFolder = BasicEffectFolder<QvTest::AliasFolder>;

// One property entry.
inline std::string Prop(const std::string& name, const std::string& kind, const std::string& value)
{
    return "{ name = \"" + name + "\", type = \"" + kind + "\", value = " + value + " }, ";
}

}  // namespace FxTest
