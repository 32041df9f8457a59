// The common body of the record kinds' Create functions.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

enum StaticCreateSteps : unsigned {
    SCS_LoadModelFirst = 1,  // the model (named after the type) before the definition
    SCS_PostStaticLoad = 2,  // the record's post-load steps after a definition that ran
};

// Makes a new record unless `existing` is given to be refilled, then runs the definition loader.
// A record that fails to load is reported with `failure` (its one "%s" the name) and, when made
// here, deleted; a refilled record stays as it was, so that the registry entry holding it stays
// valid. Null on failure.
template <class Record>
Record* staticCreateRecord(const std::string& name, Record* existing, bool (*load)(Record*, const std::string&),
                           const char* failure, unsigned steps)
{
    Record* record = existing != nullptr ? existing : new Record(name);
    if ((steps & SCS_LoadModelFirst) != 0)
        record->LoadModel("");
    if (!load(record, name)) {
        if (failure != nullptr) {
            const std::string text = failure;
            const size_t at = text.find("%s");
            dbTracefAux("%s", at == std::string::npos ? text.c_str()
                                                      : (text.substr(0, at) + name + text.substr(at + 2)).c_str());
        }
        if (record != existing)
            delete record;
        return nullptr;
    }
    if ((steps & SCS_PostStaticLoad) != 0)
        record->postStaticLoad();
    return record;
}
