// The named-interface registry: platform services and other singletons register under a name
// (compared exactly, case-sensitive) and are fetched by it. The registry does not own them.
#pragma once

class NamedFactory {
public:
    virtual ~NamedFactory() = default;
};

class NamedInterface {
public:
    // The registry, or null while it is not started.
    static NamedInterface* i() { return s_instance; }

    // The object registered under `name`; a name not registered is reported as fatal and gives null.
    virtual void* interfaceGet(const char* name) = 0;
    virtual NamedFactory* factoryGet(const char* name) = 0;
    // False, changing nothing, when the name is registered already.
    virtual bool interfaceRegister(const char* name, void* object) = 0;
    virtual bool factoryRegister(const char* name, NamedFactory* factory) = 0;
    // False when the name is not registered.
    virtual bool interfaceUnregister(const char* name) = 0;
    virtual bool factoryUnregister(const char* name) = 0;
    virtual ~NamedInterface() = default;

protected:
    static NamedInterface* s_instance;
};
