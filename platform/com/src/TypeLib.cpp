#include "TypeLib.h"

#include "TypeInfo.h"

TypeLib::TypeLib(TypeLibData data) : m_data(std::move(data)) {}

HRESULT TypeLib::GetLibAttr(TLIBATTR* attr) {
    if (!attr) {
        return E_POINTER;
    }
    attr->guid = m_data.guid;
    attr->wMajorVerNum = m_data.major;
    attr->wMinorVerNum = m_data.minor;
    attr->lcid = m_data.lcid;
    return S_OK;
}

HRESULT TypeLib::GetName(std::string* name) {
    if (!name) {
        return E_POINTER;
    }
    *name = m_data.name;
    return S_OK;
}

UINT TypeLib::GetTypeInfoCount() {
    return static_cast<UINT>(m_data.types.size());
}

HRESULT TypeLib::GetTypeInfo(UINT index, ITypeInfo** info) {
    if (!info) {
        return E_POINTER;
    }
    *info = nullptr;
    if (index >= m_data.types.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    return QueryNewObject(new TypeInfo(*this, index), ITypeInfo::iid(), reinterpret_cast<void**>(info));
}

HRESULT TypeLib::GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** info) {
    if (!info) {
        return E_POINTER;
    }
    *info = nullptr;
    for (std::size_t i = 0; i < m_data.types.size(); ++i) {
        if (m_data.types[i].guid == guid) {
            return GetTypeInfo(static_cast<UINT>(i), info);
        }
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT CreateTypeLib(TypeLibData data, ITypeLib** lib) {
    if (!lib) {
        return E_POINTER;
    }
    return QueryNewObject(new TypeLib(std::move(data)), ITypeLib::iid(), reinterpret_cast<void**>(lib));
}
