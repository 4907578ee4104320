#include "com/DispatchTable.h"

#include "com/NoCase.h"

namespace {

bool IsPut(WORD flags) {
    constexpr WORD kPutRef = 8;
    return (flags & (DISPATCH_PROPERTYPUT | kPutRef)) != 0;
}

}  // namespace

HRESULT DispatchCall::Raise(HRESULT scode, std::string description, std::string source) {
    if (excep) {
        *excep = EXCEPINFO{};
        excep->scode = scode;
        excep->bstrDescription = std::move(description);
        excep->bstrSource = std::move(source);
    }
    return DISP_E_EXCEPTION;
}

void DispatchTableCore::Add(DispatchEntry entry) {
    m_byId[entry.id] = m_entries.size();
    m_byName[LowerCase(entry.name)] = entry.id;
    m_entries.push_back(std::move(entry));
}

HRESULT DispatchTableCore::GetIDsOfNames(const std::string* names, UINT count, DISPID* ids) const {
    if (count == 0) {
        return S_OK;
    }
    if (!names || !ids) {
        return E_POINTER;
    }
    // Parameter names are not known to the table: only the member's name can be found.
    HRESULT hr = S_OK;
    const auto found = m_byName.find(LowerCase(names[0]));
    ids[0] = found == m_byName.end() ? DISPID_UNKNOWN : found->second;
    if (found == m_byName.end()) {
        hr = DISP_E_UNKNOWNNAME;
    }
    for (UINT i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT DispatchTableCore::Bind(DISPID id, WORD flags, const DISPPARAMS* params, DispatchCall* call,
                                Binding* binding, UINT* argErr) const {
    const DISPPARAMS none;
    const DISPPARAMS& p = params ? *params : none;
    const auto found = m_byId.find(id);
    if (found == m_byId.end()) {
        return DISP_E_MEMBERNOTFOUND;
    }
    const DispatchEntry& entry = m_entries[found->second];
    binding->index = found->second;
    binding->put = false;
    if (entry.kind == DispatchKind::Method) {
        if (!(flags & DISPATCH_METHOD)) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (p.cNamedArgs > 0) {
            return DISP_E_NONAMEDARGS;
        }
        return BindArguments(entry.params, p, call, argErr);
    }
    if (IsPut(flags)) {
        if (entry.kind == DispatchKind::ReadOnlyProperty) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (p.cArgs != 1) {
            return DISP_E_BADPARAMCOUNT;
        }
        if (p.cNamedArgs != 1 || !p.rgdispidNamedArgs || p.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
            return DISP_E_PARAMNOTFOUND;
        }
        binding->put = true;
        return BindArguments({entry.type}, p, call, argErr);
    }
    // A property read may come as a method call without arguments, as script hosts send it.
    if (!(flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))) {
        return DISP_E_MEMBERNOTFOUND;
    }
    return BindArguments({}, p, call, argErr);
}

HRESULT DispatchTableCore::BindArguments(const std::vector<VARTYPE>& types, const DISPPARAMS& params,
                                         DispatchCall* call, UINT* argErr) const {
    if (params.cArgs != types.size()) {
        return DISP_E_BADPARAMCOUNT;
    }
    if (params.cArgs > 0 && !params.rgvarg) {
        return E_POINTER;
    }
    call->args.resize(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        const std::size_t slot = types.size() - 1 - i;  // rgvarg holds the last argument first
        const VARIANT& given = params.rgvarg[slot];
        const HRESULT hr = types[i] == VT_VARIANT ? VariantCopy(&call->args[i], &given)
                                                  : VariantChangeType(&call->args[i], &given, 0, types[i]);
        if (FAILED(hr)) {
            if (argErr) {
                *argErr = static_cast<UINT>(slot);
            }
            return hr;
        }
    }
    return S_OK;
}
