// The interface identifiers of the interfaces com declares. Those whose members are this
// platform's own carry identifiers of our own; the rest keep the platform's well-known values,
// which hosts and tools print and compare.
#include "com/Activation.h"
#include "com/ConnectionPoint.h"
#include "com/ControlInterfaces.h"
#include "com/Dispatch.h"
#include "com/TypeInfo.h"

#define PAV_DEFINE_IID(Interface, braced)       \
    const IID& Interface::iid() {               \
        static const IID id = MakeGuid(braced); \
        return id;                              \
    }

PAV_DEFINE_IID(IUnknown, "{00000000-0000-0000-C000-000000000046}")
PAV_DEFINE_IID(IClassFactory, "{00000001-0000-0000-C000-000000000046}")
PAV_DEFINE_IID(IDispatch, "{00020400-0000-0000-C000-000000000046}")
PAV_DEFINE_IID(IConnectionPoint, "{B196B286-BAB4-101A-B69C-00AA00341D07}")
PAV_DEFINE_IID(IConnectionPointContainer, "{B196B284-BAB4-101A-B69C-00AA00341D07}")
PAV_DEFINE_IID(ITypeInfo, "{6F1B2C01-7A3E-4D52-9C11-50A7C0DE0001}")
PAV_DEFINE_IID(ITypeLib, "{6F1B2C01-7A3E-4D52-9C11-50A7C0DE0002}")
PAV_DEFINE_IID(IOleControlSite, "{6F1B2C01-7A3E-4D52-9C11-50A7C0DE0003}")
PAV_DEFINE_IID(IOleControl, "{6F1B2C01-7A3E-4D52-9C11-50A7C0DE0004}")
PAV_DEFINE_IID(IPersistStreamInit, "{6F1B2C01-7A3E-4D52-9C11-50A7C0DE0005}")
#undef PAV_DEFINE_IID
