#pragma once
// The factory of each creatable class of the module, with the registration that class needs:
// the control with its full control registration and ProgID, a property page by class
// identifier and name alone.
#include "afx/ObjectFactory.h"

class CPavdiceFactory final : public COleObjectFactory {
public:
    enum class Kind { Control, PropertyPage };

    CPavdiceFactory(const CLSID& clsid, Creator creator, const char* progId, Kind kind, UINT nameId);

    BOOL UpdateRegistry(BOOL bRegister) override;

private:
    Kind m_kind;
    UINT m_nameId;
};
