#include "TypeInfo.h"

#include "com/NoCase.h"

TypeInfo::TypeInfo(TypeLib& lib, std::size_t index) : m_lib(&lib), m_index(index) {}

HRESULT TypeInfo::GetTypeKind(TYPEKIND* kind) {
    if (!kind) {
        return E_POINTER;
    }
    *kind = Data().kind;
    return S_OK;
}

HRESULT TypeInfo::GetGuid(GUID* guid) {
    if (!guid) {
        return E_POINTER;
    }
    *guid = Data().guid;
    return S_OK;
}

HRESULT TypeInfo::GetName(std::string* name) {
    if (!name) {
        return E_POINTER;
    }
    *name = Data().name;
    return S_OK;
}

HRESULT TypeInfo::GetMemberCount(UINT* count) {
    if (!count) {
        return E_POINTER;
    }
    *count = static_cast<UINT>(Data().members.size());
    return S_OK;
}

HRESULT TypeInfo::GetMember(UINT index, MemberDesc* member) {
    if (!member) {
        return E_POINTER;
    }
    if (index >= Data().members.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    *member = Data().members[index];
    return S_OK;
}

HRESULT TypeInfo::GetImplTypeCount(UINT* count) {
    if (!count) {
        return E_POINTER;
    }
    *count = static_cast<UINT>(Data().implTypes.size());
    return S_OK;
}

HRESULT TypeInfo::GetImplType(UINT index, ImplTypeDesc* impl) {
    if (!impl) {
        return E_POINTER;
    }
    if (index >= Data().implTypes.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    *impl = Data().implTypes[index];
    return S_OK;
}

HRESULT TypeInfo::GetIDsOfNames(const std::string* names, UINT count, DISPID* ids) {
    if (count == 0) {
        return S_OK;
    }
    if (!names || !ids) {
        return E_POINTER;
    }
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
    }
    const MemberDesc* found = nullptr;
    for (const MemberDesc& m : Data().members) {
        if (EqualsNoCase(m.name, names[0])) {
            found = &m;
            break;
        }
    }
    if (!found) {
        return DISP_E_UNKNOWNNAME;
    }
    ids[0] = found->memid;
    // The further names are the member's parameters, answered by position.
    HRESULT hr = S_OK;
    for (UINT i = 1; i < count; ++i) {
        for (std::size_t p = 0; p < found->params.size(); ++p) {
            if (EqualsNoCase(found->params[p].name, names[i])) {
                ids[i] = static_cast<DISPID>(p);
            }
        }
        if (ids[i] == DISPID_UNKNOWN) {
            hr = DISP_E_UNKNOWNNAME;
        }
    }
    return hr;
}

HRESULT TypeInfo::GetContainingTypeLib(ITypeLib** lib) {
    if (!lib) {
        return E_POINTER;
    }
    *lib = ComPtr<ITypeLib>(m_lib.get()).detach();
    return S_OK;
}
