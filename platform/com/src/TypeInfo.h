#pragma once
// ITypeInfo for one type of a TypeLib.
#include "TypeLib.h"

class TypeInfo final : public ComObject<ITypeInfo> {
public:
    TypeInfo(TypeLib& lib, std::size_t index);

    HRESULT GetTypeKind(TYPEKIND* kind) override;
    HRESULT GetGuid(GUID* guid) override;
    HRESULT GetName(std::string* name) override;
    HRESULT GetMemberCount(UINT* count) override;
    HRESULT GetMember(UINT index, MemberDesc* member) override;
    HRESULT GetImplTypeCount(UINT* count) override;
    HRESULT GetImplType(UINT index, ImplTypeDesc* impl) override;
    HRESULT GetIDsOfNames(const std::string* names, UINT count, DISPID* ids) override;
    HRESULT GetContainingTypeLib(ITypeLib** lib) override;

private:
    const TypeInfoData& Data() const { return m_lib->Data().types[m_index]; }

    ComPtr<TypeLib> m_lib;
    std::size_t m_index;
};
