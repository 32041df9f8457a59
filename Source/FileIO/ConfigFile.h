// A small INI settings file kept in memory: [section] headers and key=value lines. Section names
// and keys are kept in lower case, values keep their case; Save rewrites the whole file in sorted
// order.
#pragma once

#include <map>
#include <string>

class ByteStream;

class ConfigFile {
public:
    explicit ConfigFile(const char* path);

    // With a null path returns the loaded flag; otherwise loads the file (a disk path).
    bool Load(const char* path);
    bool Load(ByteStream* stream);
    // From the default section; false for a missing key or a value that does not fit.
    bool GetString(const char* key, char* buffer, unsigned long size) const;
    // Into the default section; keys and values may hold no '=', ';' or line end.
    bool SetString(const char* key, const char* value);
    // To `path`, or to the path of the last Load when null.
    bool Save(const char* path) const;

    bool IsLoaded() const { return m_loaded; }
    const std::string& GetDefaultSection() const { return m_defaultSection; }

private:
    typedef std::map<std::string, std::string> Section;

    std::string m_path;
    bool m_loaded = false;
    std::string m_defaultSection;
    std::map<std::string, Section> m_sections;
};
