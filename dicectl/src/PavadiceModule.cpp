// The control module: its module object, the factories of its three classes, and its exports.
#include "pavdice/AboutPropPage.h"
#include "pavdice/PavadiceCtrl.h"
#include "pavdice/PavadiceFactory.h"
#include "pavdice/PavadiceIds.h"
#include "pavdice/PavadicePropPage.h"

#include "afx/AfxModule.h"
#include "afx/ControlModule.h"
#include "afx/Registration.h"
#include "com/Guarded.h"

using namespace pavdice;

namespace {

COleControlModule theModule;

CPavdiceFactory controlFactory(ClsidPavaDice(), &AfxCreateObject<CPavadiceCtrl>, ProgIdControl,
                               CPavdiceFactory::Kind::Control, IdsControlName);
CPavdiceFactory generalPageFactory(ClsidGeneralPage(), &AfxCreateObject<CPavadicePropPage>, ProgIdGeneralPage,
                                   CPavdiceFactory::Kind::PropertyPage, IdsGeneralPageName);
CPavdiceFactory aboutPageFactory(ClsidAboutPage(), &AfxCreateObject<CAboutPropPage>, ProgIdAboutPage,
                                 CPavdiceFactory::Kind::PropertyPage, IdsAboutPageName);

}  // namespace

// The module's entry points, the only names it exports beside its resource table.
#define PAV_EXPORT __attribute__((visibility("default")))

extern "C" {

PAV_EXPORT HRESULT DllRegisterServer() {
    return GuardedCall([] {
        AFX_MANAGE_STATE_THIS_MODULE();
        if (!AfxOleRegisterTypeLib(AfxGetInstanceHandle(), LibidPavdiceLib())) {
            return SELFREG_E_TYPELIB;
        }
        return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS;
    });
}

PAV_EXPORT HRESULT DllUnregisterServer() {
    return GuardedCall([] {
        AFX_MANAGE_STATE_THIS_MODULE();
        if (!AfxOleUnregisterTypeLib(LibidPavdiceLib())) {
            return SELFREG_E_TYPELIB;
        }
        return COleObjectFactory::UpdateRegistryAll(FALSE) ? S_OK : SELFREG_E_CLASS;
    });
}

PAV_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
    return GuardedCall([&] {
        AFX_MANAGE_STATE_THIS_MODULE();
        return AfxDllGetClassObject(clsid, iid, object);
    });
}

PAV_EXPORT HRESULT DllCanUnloadNow() {
    return GuardedCall([] {
        AFX_MANAGE_STATE_THIS_MODULE();
        return AfxDllCanUnloadNow();
    });
}

}  // extern "C"
