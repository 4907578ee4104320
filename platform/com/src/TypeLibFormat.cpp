#include "TypeLibFormat.h"

#include "TypeLibReader.h"
#include "TypeLibWriter.h"

bool typelib_format::IsKnownVarType(VARTYPE vt) {
    switch (vt) {
    case VT_EMPTY:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
    case VT_UI1:
    case VT_UI4:
    case VT_VOID:
    case VT_HRESULT:
    case VT_USERDEFINED: return true;
    default: return false;
    }
}

std::vector<std::uint8_t> SerializeTypeLib(const TypeLibData& lib) {
    return TypeLibWriter().Write(lib);
}

std::optional<TypeLibData> ParseTypeLib(std::span<const std::uint8_t> image) {
    return TypeLibReader(image).Read();
}

VARTYPE VariantTypeOf(const TypeDesc& type) {
    if (type.vt != VT_USERDEFINED) {
        return type.vt;
    }
    return type.userType == "OLE_COLOR" ? VT_I4 : VT_DISPATCH;
}
