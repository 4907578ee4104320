#include "IdsHeader.h"

#include <map>
#include <sstream>

namespace {

void GuidFunction(std::ostringstream& out, const char* type, const std::string& name, const GUID& guid) {
    out << "inline const " << type << "& " << name << "() {\n"
        << "    static const " << type << " id = MakeGuid(\"" << GuidToString(guid) << "\");\n"
        << "    return id;\n"
        << "}\n";
}

// "_DPavaDice" gives "IidDPavaDice": the leading underscore of a hidden interface is dropped.
std::string InterfaceName(const std::string& name) {
    return "Iid" + (name.starts_with('_') ? name.substr(1) : name);
}

}  // namespace

std::string IdsHeader(const TypeLibData& lib, const std::string& nameSpace, const std::string& source) {
    std::ostringstream out;
    out << "#pragma once\n"
        << "// The identifiers of type library " << lib.name << ", written by midl from " << source << ".\n"
        << "#include \"com/Dispatch.h\"\n"
        << "#include \"com/Guid.h\"\n\n"
        << "namespace " << nameSpace << " {\n\n";
    GuidFunction(out, "GUID", "Libid" + lib.name, lib.guid);
    out << "inline constexpr WORD LibVersionMajor = " << lib.major << ";\n"
        << "inline constexpr WORD LibVersionMinor = " << lib.minor << ";\n";
    std::map<std::string, DISPID> dispids;
    for (const TypeInfoData& type : lib.types) {
        out << "\n";
        if (type.kind == TKIND_COCLASS) {
            GuidFunction(out, "CLSID", "Clsid" + type.name, type.guid);
            continue;
        }
        GuidFunction(out, "IID", InterfaceName(type.name), type.guid);
        out << "// Members of " << type.name << ".\n";
        for (const MemberDesc& member : type.members) {
            const auto [known, added] = dispids.emplace(member.name, member.memid);
            if (!added && known->second != member.memid) {
                throw IdsHeaderError("members named " + member.name + " have different ids");
            }
            if (added) {
                out << "inline constexpr DISPID Dispid" << member.name << " = " << member.memid << ";\n";
            }
        }
    }
    out << "\n}  // namespace " << nameSpace << "\n";
    return out.str();
}
