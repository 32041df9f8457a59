// The reference-counted base of the porting layer's COM-style objects.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"

class IUnknown_Mac {
public:
    IUnknown_Mac() = default;
    IUnknown_Mac(const IUnknown_Mac&) = delete;
    IUnknown_Mac& operator=(const IUnknown_Mac&) = delete;

    // Answers IUnknown only; objects with more interfaces override it.
    virtual HRESULT QueryInterface(REFIID interfaceId, void** out);
    virtual ULONG AddRef();
    // Destroys the object when the count reaches 0 (unless it is kept alive).
    virtual ULONG Release();
    virtual ~IUnknown_Mac();

protected:
    uint32_t mRefCount = 1;
    int mKeepAlive = 0;  // not 0: the object outlives a count of 0
};

// The factory a registered class is made by (CoRegisterClassObject).
class IClassFactory : public IUnknown_Mac {
public:
    // Answers IID_IClassFactory and IUnknown.
    HRESULT QueryInterface(REFIID interfaceId, void** out) override;
    virtual HRESULT CreateInstance(LPUNKNOWN outer, REFIID interfaceId, void** out) = 0;
    virtual HRESULT LockServer(BOOL lock) { return S_OK; }
};
