// Feeds arbitrary bytes to the type library loader and walks whatever it accepts, so that a
// read outside the image, in the loader or in the objects it builds, shows under the sanitizers.
#include "com/TypeInfo.h"

#include <cstddef>
#include <cstdint>

namespace {

void Walk(ITypeInfo* info) {
    UINT count = 0;
    info->GetMemberCount(&count);
    for (UINT i = 0; i < count; ++i) {
        MemberDesc m;
        info->GetMember(i, &m);
        const std::string names[] = {m.name, m.params.empty() ? std::string() : m.params.back().name};
        DISPID ids[2];
        info->GetIDsOfNames(names, 2, ids);
    }
    info->GetImplTypeCount(&count);
    for (UINT i = 0; i < count; ++i) {
        ImplTypeDesc impl;
        info->GetImplType(i, &impl);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ComPtr<ITypeLib> lib;
    if (FAILED(LoadTypeLibFromMemory(data, size, lib.put()))) {
        return 0;
    }
    for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> info;
        if (SUCCEEDED(lib->GetTypeInfo(i, info.put()))) {
            GUID guid;
            info->GetGuid(&guid);
            ComPtr<ITypeInfo> byGuid;
            lib->GetTypeInfoOfGuid(guid, byGuid.put());
            Walk(info.get());
        }
    }
    return 0;
}
