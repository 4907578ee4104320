#pragma once
// ITypeLib over the plain data of a loaded type library. Type infos are made on request; each
// holds a reference on its library, so the data outlives every info handed out.
#include "com/ComObject.h"
#include "com/TypeLibData.h"

class TypeLib final : public ComObject<ITypeLib> {
public:
    explicit TypeLib(TypeLibData data);

    HRESULT GetLibAttr(TLIBATTR* attr) override;
    HRESULT GetName(std::string* name) override;
    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override;
    HRESULT GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** info) override;

    const TypeLibData& Data() const { return m_data; }

private:
    TypeLibData m_data;
};
