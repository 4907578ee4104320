#include "pavdice/PavadiceFactory.h"

#include "pavdice/PavadiceIds.h"

#include "afx/AfxModule.h"
#include "afx/Registration.h"

using namespace pavdice;

CPavdiceFactory::CPavdiceFactory(const CLSID& clsid, Creator creator, const char* progId, Kind kind,
                                 UINT nameId)
    : COleObjectFactory(clsid, creator, progId), m_kind(kind), m_nameId(nameId) {}

BOOL CPavdiceFactory::UpdateRegistry(BOOL bRegister) {
    if (m_kind == Kind::PropertyPage) {
        return bRegister ? AfxOleRegisterPropertyPageClass(AfxGetInstanceHandle(), GetClassID(), m_nameId)
                         : AfxOleUnregisterClass(GetClassID(), nullptr);
    }
    if (!bRegister) {
        return AfxOleUnregisterClass(GetClassID(), GetProgID().c_str());
    }
    // Not insertable: a container offers the control in its toolbox, not as an insertable object.
    constexpr int notInsertable = 0;
    return AfxOleRegisterControlClass(AfxGetInstanceHandle(), GetClassID(), GetProgID().c_str(), m_nameId,
                                      IdbToolbox, notInsertable, MiscStatus, LibidPavdiceLib(),
                                      LibVersionMajor, LibVersionMinor);
}
