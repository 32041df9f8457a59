// CoCreateInstance with classes a caller registers: the registered class is made through its
// factory until revoked; the known classes and the DirectPlay classes stay refused otherwise.
#include <gtest/gtest.h>

#include "VRK3/Private/Emu/Win/VRK.Unknown.h"
#include "VRK3/Public/Emu/Win/VRK.DPlay8.h"
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"

namespace {

// Drives a class factory through registration, creation and revocation, and checks with counters
// what each step really made. MadeFactory counts the calls that reach it and Made counts the
// objects alive, which shows whether a creation got as far as the factory and whether its object
// was let go. The first test depends on its order: a lookup before registering, creation while
// registered, then revocation and the same lookup again. In the second no registration succeeds,
// so the factory's count has to stay 0.
const CLSID kExtraClass = {0x6A0E1D52, 0x33F0, 0x4C1B, {0x8E, 0x42, 0x15, 0x9D, 0x0C, 0x7B, 0x61, 0xA3}};

class Made : public IUnknown_Mac {
public:
    static inline int alive = 0;
    Made() { ++alive; }
    ~Made() override { --alive; }
};

class MadeFactory : public IClassFactory {
public:
    HRESULT CreateInstance(LPUNKNOWN outer, REFIID interfaceId, void** out) override
    {
        // Counted before the outer object is looked at, so a refused aggregation counts as a call
        // too.
        ++made;
        if (outer != nullptr)
            return E_INVALIDARG;
        auto* object = new Made;
        // The new object starts with one reference, given back by the Release below. After a
        // successful query the caller's reference alone keeps it alive; after a failed one it is
        // destroyed here.
        const HRESULT result = object->QueryInterface(interfaceId, out);
        object->Release();
        return result;
    }
    int made = 0;
};

}  // namespace

TEST(LegacyClassRegistration, ARegisteredClassIsMadeByItsFactoryUntilRevoked)
{
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kExtraClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
    auto* factory = new MadeFactory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kExtraClass, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);
    DWORD again = 0;
    EXPECT_EQ(CoRegisterClassObject(kExtraClass, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &again), E_INVALIDARG)
        << "one factory a class";

    out = nullptr;
    ASSERT_EQ(CoCreateInstance(kExtraClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out), S_OK);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Made::alive, 1);
    static_cast<IUnknown*>(out)->Release();
    EXPECT_EQ(Made::alive, 0);
    EXPECT_EQ(factory->made, 1);
    // The factory's own answer comes back as it is.
    EXPECT_EQ(CoCreateInstance(kExtraClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Peer, &out), E_NOINTERFACE);

    // The registration holds a reference of its own until revoked: the test's is the last.
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    // The count runs 1 from new, 2 on registering, 1 on revoking, 0 here. A reference kept by the
    // refused second registration would show up as a non-zero result.
    EXPECT_EQ(factory->Release(), 0u);
    EXPECT_EQ(CoCreateInstance(kExtraClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
}

TEST(LegacyClassRegistration, KnownClassesCannotBeTakenOverAndDirectPlayIsNotThere)
{
    auto* factory = new MadeFactory;
    DWORD cookie = 0;
    for (const CLSID* known : {&CLSID_FilterGraph, &CLSID_DOMDocument2, &CLSID_XMLSchemaCache, &CLSID_ShellLink}) {
        EXPECT_EQ(CoRegisterClassObject(*known, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), E_INVALIDARG);
        void* out = nullptr;
        EXPECT_EQ(CoCreateInstance(*known, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
    }
    for (const CLSID* directPlay : {&CLSID_DirectPlay8Peer, &CLSID_DirectPlay8Address}) {
        void* out = nullptr;
        EXPECT_EQ(CoCreateInstance(*directPlay, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
        EXPECT_EQ(out, nullptr);
    }
    // Neither the refused registrations nor the creations above reached the factory.
    EXPECT_EQ(factory->made, 0);
    EXPECT_EQ(CoRegisterClassObject(kExtraClass, nullptr, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), E_POINTER);
    factory->Release();
}
