#include "afx/ObjectFactory.h"

#include "afx/AfxModule.h"
#include "afx/Registration.h"
#include "com/Guarded.h"

#include <algorithm>
#include <vector>

namespace {

// Factories are globals of their modules: they join at the module's load and leave at its
// unload, so the list only ever holds factories whose code is loaded.
std::vector<COleObjectFactory*>& Factories() {
    // Not deleted, because factories are globals and may be destroyed at exit after a static of
    // this function would have been.
    static auto* factories = new std::vector<COleObjectFactory*>;
    return *factories;
}

bool SameModule(HMODULE a, HMODULE b) {
    // A null handle stands for the program itself, so null and the program's own handle compare
    // equal.
    const HMODULE program = GetModuleHandle(nullptr);
    return (a ? a : program) == (b ? b : program);
}

// The IClassFactory handed to clients; it keeps the factory's module in use while held.
class AfxClassFactory final : public ComObject<IClassFactory> {
public:
    explicit AfxClassFactory(COleObjectFactory& factory)
        : ComObject(&AfxGetComModule(factory.GetModule())), m_factory(factory) {}

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
        if (!object) {
            return E_POINTER;
        }
        *object = nullptr;
        // Aggregation is not supported, so an outer object is refused.
        if (outer) {
            return CLASS_E_NOAGGREGATION;
        }
        return m_factory.CreateInstance(iid, object);
    }
    HRESULT LockServer(bool lock) override {
        if (lock) {
            AfxOleLockModule(m_factory.GetModule());
        } else {
            AfxOleUnlockModule(m_factory.GetModule());
        }
        return S_OK;
    }

private:
    // Not owned: the factory is a global of the module that this object keeps in use.
    COleObjectFactory& m_factory;
};

}  // namespace

COleObjectFactory::COleObjectFactory(const CLSID& clsid, Creator creator, const char* progId)
    : m_clsid(clsid), m_creator(creator), m_progId(progId ? progId : ""), m_module(ModuleFromAddress(this)) {
    // The module is found from the factory's own address, which works because a global lies inside
    // its module's image. The program's own factories store null.
    if (SameModule(m_module, GetModuleHandle(nullptr))) {
        m_module = nullptr;
    }
    Factories().push_back(this);
}

COleObjectFactory::~COleObjectFactory() {
    auto& factories = Factories();
    factories.erase(std::remove(factories.begin(), factories.end(), this), factories.end());
}

BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister) {
        return AfxOleUnregisterClass(m_clsid, m_progId.empty() ? nullptr : m_progId.c_str());
    }
    return AfxOleRegisterServerClass(m_module, m_clsid, m_progId.c_str(), m_progId);
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL bRegister) {
    const HMODULE current = AfxGetResourceHandle();
    BOOL all = TRUE;
    // A copy: registration code must not see the list change under it.
    const std::vector<COleObjectFactory*> factories = Factories();
    for (COleObjectFactory* factory : factories) {
        // Goes on after a failure, so one class that cannot be registered does not hold up the
        // rest; the result is then FALSE.
        if (SameModule(factory->m_module, current) && !factory->UpdateRegistry(bRegister)) {
            all = FALSE;
        }
    }
    return all;
}

HRESULT COleObjectFactory::CreateInstance(const IID& iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    *object = nullptr;
    // The guard keeps the creator's exceptions from reaching the client. The scope makes the
    // factory's module current, and a COleControl takes its module from there while it is
    // constructed.
    return GuardedCall([&] {
        AfxModuleStateScope scope(m_module);
        return m_creator ? m_creator(iid, object) : E_UNEXPECTED;
    });
}

HRESULT COleObjectFactory::GetClassFactory(const IID& iid, void** object) {
    return QueryNewObject(new AfxClassFactory(*this), iid, object);
}

COleObjectFactory* COleObjectFactory::Find(const CLSID& clsid, Modules modules) {
    const HMODULE current = AfxGetResourceHandle();
    for (COleObjectFactory* factory : Factories()) {
        if (factory->m_clsid == clsid &&
            (modules == Modules::Any || SameModule(factory->m_module, current))) {
            return factory;
        }
    }
    return nullptr;
}

HRESULT AfxDllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    *object = nullptr;
    COleObjectFactory* factory = COleObjectFactory::Find(clsid);
    return factory ? factory->GetClassFactory(iid, object) : CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT AfxDllCanUnloadNow() {
    // S_FALSE tells the caller that the current module is still locked and has to stay loaded.
    return AfxOleLockCount(AfxGetResourceHandle()) == 0 ? S_OK : S_FALSE;
}
