#include "TypedProperties.h"

#include "com/TypeInfo.h"

#include <algorithm>

namespace {

bool HasMember(const std::vector<TypedProperty>& list, DISPID id) {
    return std::any_of(list.begin(), list.end(), [id](const auto& p) { return p.id == id; });
}

}  // namespace

std::vector<TypedProperty> FindTypedProperties(IDispatch* object, const std::vector<std::string>& userTypes,
                                               const std::vector<std::string>& fallback) {
    std::vector<TypedProperty> found;
    if (!object) {
        return found;
    }
    ComPtr<ITypeInfo> info;
    UINT count = 0;
    if (SUCCEEDED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put())) && info &&
        SUCCEEDED(info->GetMemberCount(&count))) {
        for (UINT i = 0; i < count; ++i) {
            MemberDesc member;
            if (FAILED(info->GetMember(i, &member)) || member.invkind != INVOKE_PROPERTYPUT) {
                continue;
            }
            const bool typed =
                std::find(userTypes.begin(), userTypes.end(), member.returnType.userType) != userTypes.end();
            if (typed && !HasMember(found, member.memid)) {
                found.push_back({member.name, member.memid});
            }
        }
        return found;
    }
    for (const std::string& name : fallback) {
        DISPID id = DISPID_UNKNOWN;
        if (SUCCEEDED(object->GetIDsOfNames(IID{}, &name, 1, LOCALE_USER_DEFAULT, &id))) {
            found.push_back({name, id});
        }
    }
    return found;
}
