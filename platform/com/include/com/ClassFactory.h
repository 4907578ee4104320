#pragma once
// A class factory over a creation function, for modules that serve their classes from a table:
//
//     return ClassFactory::Serve(module, clsid, iid, object, {{kClsid, &Thing::Create}});
//
// Each factory counts as a live object of its module, so the module stays loaded while any
// client holds a factory, and LockServer adds a module lock.
#include <initializer_list>
#include "com/Activation.h"
#include "com/ComObject.h"

#pragma GCC visibility push(default)

class ClassFactory final : public ComObject<IClassFactory> {
public:
    // Makes a new object and answers it for `iid` (QueryNewObject does both).
    using Creator = HRESULT (*)(ComModule& module, const IID& iid, void** object);
    struct Entry {
        CLSID clsid;
        Creator create;
    };

    ClassFactory(ComModule& module, Creator create);

    // DllGetClassObject for a module whose classes are `entries`: CLASS_E_CLASSNOTAVAILABLE for
    // any other class identifier.
    static HRESULT Serve(ComModule& module, const CLSID& clsid, const IID& iid, void** object,
                         std::initializer_list<Entry> entries);

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override;
    HRESULT LockServer(bool lock) override;

private:
    ComModule& m_module;
    Creator m_create;
};

#pragma GCC visibility pop
