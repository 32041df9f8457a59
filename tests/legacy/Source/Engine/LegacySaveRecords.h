// The records of a text save: every listed object saved in hex text and read back as the file
// holds it, and one object's rows as that text shows them. The legacy tests that state a class's
// saved members in their order read them here.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/savestream.h"

namespace LegacyRecords {

// Every listed object in a full text save to `path`, and the file's text.
inline void TextSave(const std::string& path, std::string& text)
{
    SaveGameData data("", SM_Write, SST_Memory, SSWM_HexText);
    data.beginSaving(SaveType_Full);
    ASSERT_TRUE(data.createIDMap(SaveType_Full) && data.saveObjectDatabase(SaveType_Full));
    data.endSaving();
    ASSERT_TRUE(data.writeToDisk(path.c_str()));
    SaveStream stream(path.c_str(), SM_Read, SST_ReadFile, SSWM_HexText);
    text.assign(reinterpret_cast<const char*>(stream.buffer()), stream.length());
}

// The records as a text save writes them: each object's chunks in order, each row with the bytes
// it holds ("Chunk.row:bytes").
inline std::vector<std::string> RecordOf(const std::string& text, const std::string& token)
{
    std::vector<std::string> rows;
    const size_t start = text.find("[saveobj]: ", text.find("[/Objects]:"));
    for (size_t at = text.find("[saveobj]: ", start); at != std::string::npos; at = text.find("[saveobj]: ", at + 1)) {
        const size_t lineEnd = text.find('\n', at);
        if (text.substr(at, lineEnd - at).find(" " + token + ":") == std::string::npos)
            continue;
        const size_t end = text.find("[/saveobj]:", lineEnd);
        std::string chunk;
        // Inside an embedded record (its rows are its own, up to its closing name).
        bool embedded = false;
        for (size_t line = lineEnd + 1; line < end;) {
            const size_t next = text.find('\n', line);
            const std::string l = text.substr(line, next - line);
            line = next + 1;
            const size_t colon = l.find(':');
            if (l.rfind("   ", 0) == 0 && colon != std::string::npos) {
                if (embedded)
                    continue;
                const std::string value = l.substr(colon + 1);
                embedded = value.rfind("  ", 0) == 0;
                rows.push_back(chunk + "." + l.substr(3, colon - 3) + ":" +
                               std::to_string(embedded ? 0 : value.size() / 2));
            } else if (l.rfind("  ", 0) == 0 && colon != std::string::npos) {
                // A chunk's name opens it and closes it again.
                const std::string name = l.substr(2, colon - 2);
                if (embedded)
                    embedded = false;
                else
                    chunk = name == chunk ? "" : name;
            }
        }
        break;
    }
    return rows;
}

}  // namespace LegacyRecords
