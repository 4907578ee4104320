#pragma once
// Class factories of a module, constructed as globals of that module: each knows its class
// identifier, ProgID and a creator, and joins the list of factories of its module, which
// AfxDllGetClassObject searches and UpdateRegistryAll visits.
#include <string>
#include "com/Activation.h"
#include "com/ComObject.h"
#include "sys/Types.h"

#pragma GCC visibility push(default)

class COleObjectFactory {
public:
    // Makes a new object and answers it for `iid` (see AfxCreateObject).
    using Creator = HRESULT (*)(const IID& iid, void** object);

    COleObjectFactory(const CLSID& clsid, Creator creator, const char* progId);
    COleObjectFactory(const COleObjectFactory&) = delete;
    COleObjectFactory& operator=(const COleObjectFactory&) = delete;
    virtual ~COleObjectFactory();

    // Registers or removes the class's entries; the default registers a plain creatable class
    // and removes by class identifier and ProgID.
    virtual BOOL UpdateRegistry(BOOL bRegister);
    // Visits every factory of the current module; FALSE when any failed (all are visited).
    static BOOL UpdateRegistryAll(BOOL bRegister);

    const CLSID& GetClassID() const { return m_clsid; }
    const std::string& GetProgID() const { return m_progId; }
    HMODULE GetModule() const { return m_module; }

    // A new object of the class (the module switched in while it is constructed).
    HRESULT CreateInstance(const IID& iid, void** object);
    // The factory as an IClassFactory, with a new reference.
    HRESULT GetClassFactory(const IID& iid, void** object);

    // Where Find looks: the current module's factories, or those of every loaded module.
    enum class Modules { Current, Any };
    // The factory of `clsid` among the `modules` given.
    static COleObjectFactory* Find(const CLSID& clsid, Modules modules = Modules::Current);

private:
    CLSID m_clsid;
    Creator m_creator;
    std::string m_progId;
    HMODULE m_module;
};

// Creator for a class built on com's ComObject (COleControl, COlePropertyPage, ...).
template <class T>
HRESULT AfxCreateObject(const IID& iid, void** object) {
    return QueryNewObject(new T(), iid, object);
}

// What a module's DllGetClassObject and DllCanUnloadNow return: the factory of `clsid` among
// the current module's (CLASS_E_CLASSNOTAVAILABLE when none), and S_OK when the current module
// has no live object and no lock, S_FALSE otherwise.
HRESULT AfxDllGetClassObject(const CLSID& clsid, const IID& iid, void** object);
HRESULT AfxDllCanUnloadNow();

#pragma GCC visibility pop
