#include "com/ClassFactory.h"

#include "com/Guarded.h"

ClassFactory::ClassFactory(ComModule& module, Creator create)
    : ComObject<IClassFactory>(&module), m_module(module), m_create(create) {}

HRESULT ClassFactory::Serve(ComModule& module, const CLSID& clsid, const IID& iid, void** object,
                            std::initializer_list<Entry> entries) {
    if (!object) {
        return E_POINTER;
    }
    *object = nullptr;
    return GuardedCall([&] {
        for (const Entry& entry : entries) {
            if (entry.clsid == clsid) {
                return QueryNewObject(new ClassFactory(module, entry.create), iid, object);
            }
        }
        return CLASS_E_CLASSNOTAVAILABLE;
    });
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, const IID& iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    *object = nullptr;
    if (outer) {
        return CLASS_E_NOAGGREGATION;
    }
    return GuardedCall([&] { return m_create(m_module, iid, object); });
}

HRESULT ClassFactory::LockServer(bool lock) {
    if (lock) {
        m_module.Lock();
    } else {
        m_module.Unlock();
    }
    return S_OK;
}
