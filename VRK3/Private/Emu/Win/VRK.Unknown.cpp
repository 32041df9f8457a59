#include "VRK3/Private/Emu/Win/VRK.Unknown.h"

HRESULT IUnknown_Mac::QueryInterface(REFIID interfaceId, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (IsEqualGUID(interfaceId, IID_IUnknown)) {
        AddRef();
        *out = this;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG IUnknown_Mac::AddRef() { return ++mRefCount; }

ULONG IUnknown_Mac::Release()
{
    const ULONG count = --mRefCount;
    if (count == 0 && mKeepAlive == 0)
        delete this;
    return count;
}

IUnknown_Mac::~IUnknown_Mac() = default;

HRESULT IClassFactory::QueryInterface(REFIID interfaceId, void** out)
{
    if (out != nullptr && IsEqualGUID(interfaceId, IID_IClassFactory)) {
        AddRef();
        *out = this;
        return S_OK;
    }
    return IUnknown_Mac::QueryInterface(interfaceId, out);
}
