// Small scopes the game-session tests share: a command-line option given for the length of a
// scope, and taking a test's "Data:" folder away again.
#pragma once

#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"

namespace QvTest {

// An option given for the length of a scope.
class Option {
public:
    Option(const char* name, const char* value) : m_name(name) { CmdLine::Add(name, value); }
    ~Option() { CmdLine::Remove(m_name); }
    Option(const Option&) = delete;
    Option& operator=(const Option&) = delete;

private:
    const char* m_name;
};

// Takes the "Data:" folder away again; a table that was empty before is emptied whole, so that
// plain file paths work again.
inline void Unmount(bool hadAliases)
{
    if (hadAliases)
        FilePath::RemoveAlias("Data", "Raw HD Data");
    else
        FilePath::RemoveAllAliases();
}

}  // namespace QvTest
