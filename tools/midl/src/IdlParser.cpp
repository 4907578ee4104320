#include "IdlParser.h"

#include "com/NoCase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool Is(const IdlToken& t, std::string_view keyword) {
    return (t.kind == IdlToken::Name || t.kind == IdlToken::Punct) &&
           EqualsNoCase(t.text, std::string(keyword));
}

struct TypeName {
    std::string_view name;
    VARTYPE vt;
    const char* userType;
};

constexpr TypeName kTypes[] = {
    {"i2", VT_I2, ""},
    {"short", VT_I2, ""},
    {"i4", VT_I4, ""},
    {"long", VT_I4, ""},
    {"r4", VT_R4, ""},
    {"float", VT_R4, ""},
    {"bool", VT_BOOL, ""},
    {"boolean", VT_BOOL, ""},
    {"variant_bool", VT_BOOL, ""},
    {"bstr", VT_BSTR, ""},
    {"void", VT_VOID, ""},
    {"idispatch", VT_DISPATCH, ""},
    {"variant", VT_VARIANT, ""},
    {"ole_color", VT_USERDEFINED, "OLE_COLOR"},
    {"ipicturedisp", VT_USERDEFINED, "IPictureDisp"},
    {"picture", VT_USERDEFINED, "IPictureDisp"},
};

struct FlagName {
    std::string_view name;
    int flag;
};
constexpr FlagName kMemberFlags[] = {
    {"bindable", FUNCFLAG_FBINDABLE}, {"requestedit", FUNCFLAG_FREQUESTEDIT}, {"hidden", FUNCFLAG_FHIDDEN}};
constexpr FlagName kImplFlags[] = {{"default", IMPLTYPEFLAG_FDEFAULT}, {"source", IMPLTYPEFLAG_FSOURCE}};

}  // namespace

const IdlToken& IdlParser::Take() {
    const IdlToken& t = m_tokens[m_pos];
    if (t.kind != IdlToken::End) {
        ++m_pos;
    }
    return t;
}

bool IdlParser::TakeIf(const char* keyword) {
    if (Is(Peek(), keyword)) {
        Take();
        return true;
    }
    return false;
}

void IdlParser::Expect(const char* punct) {
    if (!TakeIf(punct)) {
        throw IdlError(Peek().line, std::string("expected '") + punct + "', found '" + Peek().text + "'");
    }
}

std::string IdlParser::Name(const char* what) {
    if (Peek().kind != IdlToken::Name) {
        throw IdlError(Peek().line, std::string("expected ") + what);
    }
    return Take().text;
}

GUID IdlParser::Guid() {
    if (Peek().kind != IdlToken::Guid) {
        throw IdlError(Peek().line, "expected a braced GUID such as {00000000-0000-0000-0000-000000000000}");
    }
    return *GuidFromString(Take().text);
}

GUID IdlParser::UniqueGuid() {
    const int line = Peek().line;
    const GUID guid = Guid();
    for (const auto& [seen, at] : m_guids) {
        if (seen == guid) {
            throw IdlError(line, GuidToString(guid) + " is already used on line " + std::to_string(at));
        }
    }
    m_guids.emplace_back(guid, line);
    return guid;
}

long IdlParser::Number(const char* what) {
    const IdlToken& t = Peek();
    char* end = nullptr;
    const long value = t.kind == IdlToken::Number ? std::strtol(t.text.c_str(), &end, 0) : 0;
    if (t.kind != IdlToken::Number || *end != '\0') {
        throw IdlError(t.line, std::string("expected ") + what);
    }
    Take();
    return value;
}

TypeDesc IdlParser::Type() {
    const IdlToken& t = Peek();
    for (const TypeName& type : kTypes) {
        if (Is(t, type.name)) {
            Take();
            return {type.vt, type.userType};
        }
    }
    throw IdlError(t.line, "unknown type '" + t.text + "'");
}

TypeLibData IdlParser::Parse() {
    TypeLibData lib;
    if (!TakeIf("library")) {
        throw IdlError(Peek().line, "a description starts with 'library NAME {'");
    }
    lib.name = Name("the library's name");
    const int line = Peek().line;
    Expect("{");
    lib.guid = GUID_NULL;
    while (!TakeIf("}")) {
        if (Peek().kind == IdlToken::End) {
            throw IdlError(Peek().line, "missing '}' at the end of the library");
        }
        LibraryItem(lib);
    }
    if (Peek().kind != IdlToken::End) {
        throw IdlError(Peek().line, "text after the library's closing '}'");
    }
    if (lib.guid == GUID_NULL) {
        throw IdlError(line, "the library has no uuid");
    }
    Resolve(lib);
    return lib;
}

void IdlParser::LibraryItem(TypeLibData& lib) {
    const int line = Peek().line;
    if (TakeIf("uuid")) {
        lib.guid = UniqueGuid();
    } else if (TakeIf("version")) {
        const IdlToken& t = Peek();
        unsigned major = 0;
        unsigned minor = 0;
        char extra = 0;
        if (t.kind != IdlToken::Number ||
            std::sscanf(t.text.c_str(), "%u.%u%c", &major, &minor, &extra) != 2 || major > 0xFFFF ||
            minor > 0xFFFF) {
            throw IdlError(line, "expected a version MAJOR.MINOR");
        }
        Take();
        lib.major = static_cast<WORD>(major);
        lib.minor = static_cast<WORD>(minor);
    } else if (TakeIf("lcid")) {
        lib.lcid = static_cast<LCID>(Number("a locale identifier"));
    } else if (TakeIf("helpstring")) {
        if (Peek().kind != IdlToken::String) {
            throw IdlError(line, "expected a quoted help string");
        }
        lib.helpString = Take().text;
    } else if (TakeIf("dispinterface")) {
        lib.types.push_back(DispInterface());
    } else if (TakeIf("coclass")) {
        CoClass(lib);
    } else {
        throw IdlError(line, "unexpected '" + Peek().text + "' in the library");
    }
}

TypeInfoData IdlParser::DispInterface() {
    TypeInfoData info;
    info.kind = TKIND_DISPATCH;
    info.name = Name("the dispinterface's name");
    const int line = Peek().line;
    Expect("{");
    while (!TakeIf("}")) {
        if (TakeIf("uuid")) {
            info.guid = UniqueGuid();
        } else if (TakeIf("property")) {
            Property(info);
        } else if (TakeIf("method")) {
            Method(info);
        } else {
            throw IdlError(Peek().line,
                           "expected 'uuid', 'property', 'method' or '}' in dispinterface " + info.name);
        }
    }
    if (info.guid == GUID_NULL) {
        throw IdlError(line, "dispinterface " + info.name + " has no uuid");
    }
    return info;
}

void IdlParser::Property(TypeInfoData& info) {
    const int line = Peek().line;
    MemberDesc get;
    get.invkind = INVOKE_PROPERTYGET;
    get.returnType = Type();
    if (get.returnType.vt == VT_VOID) {
        throw IdlError(line, "a property cannot be VOID");
    }
    get.name = Name("the property's name");
    Expect("id");
    get.memid = static_cast<DISPID>(Number("the property's dispatch identifier"));
    bool readOnly = false;
    for (bool more = true; more;) {
        more = false;
        if (TakeIf("readonly")) {
            readOnly = more = true;
        }
        for (const FlagName& f : kMemberFlags) {
            if (TakeIf(f.name.data())) {
                get.flags |= f.flag;
                more = true;
            }
        }
    }
    for (const MemberDesc& m : info.members) {
        if (m.memid == get.memid || EqualsNoCase(m.name, get.name)) {
            throw IdlError(line,
                           "property " + get.name + " repeats the name or dispatch identifier of " + m.name);
        }
    }
    info.members.push_back(get);
    if (!readOnly) {
        MemberDesc put = get;
        put.invkind = INVOKE_PROPERTYPUT;
        info.members.push_back(std::move(put));
    }
}

void IdlParser::Method(TypeInfoData& info) {
    const int line = Peek().line;
    MemberDesc m;
    m.invkind = INVOKE_FUNC;
    m.returnType = Type();
    m.name = Name("the method's name");
    Expect("(");
    if (!TakeIf(")")) {
        do {
            ParamDesc p;
            p.type = Type();
            if (p.type.vt == VT_VOID) {
                throw IdlError(line, "a parameter cannot be VOID");
            }
            p.name = Name("the parameter's name");
            m.params.push_back(std::move(p));
        } while (TakeIf(","));
        Expect(")");
    }
    Expect("id");
    m.memid = static_cast<DISPID>(Number("the method's dispatch identifier"));
    if (TakeIf("hidden")) {
        m.flags |= FUNCFLAG_FHIDDEN;
    }
    for (const MemberDesc& other : info.members) {
        if (other.memid == m.memid || EqualsNoCase(other.name, m.name)) {
            throw IdlError(line,
                           "method " + m.name + " repeats the name or dispatch identifier of " + other.name);
        }
    }
    info.members.push_back(std::move(m));
}

void IdlParser::CoClass(TypeLibData& lib) {
    TypeInfoData info;
    info.kind = TKIND_COCLASS;
    info.name = Name("the coclass's name");
    const int line = Peek().line;
    Expect("{");
    while (!TakeIf("}")) {
        if (TakeIf("uuid")) {
            info.guid = UniqueGuid();
            continue;
        }
        if (!TakeIf("interface")) {
            throw IdlError(Peek().line, "expected 'uuid', 'interface' or '}' in coclass " + info.name);
        }
        const int at = Peek().line;
        const std::string name = Name("an interface name");
        ImplTypeDesc impl;
        for (bool more = true; more;) {
            more = false;
            for (const FlagName& f : kImplFlags) {
                if (TakeIf(f.name.data())) {
                    impl.flags |= f.flag;
                    more = true;
                }
            }
        }
        m_references.push_back({lib.types.size(), info.implTypes.size(), name, at});
        info.implTypes.push_back(impl);
    }
    if (info.guid == GUID_NULL) {
        throw IdlError(line, "coclass " + info.name + " has no uuid");
    }
    int defaults = 0;
    int sources = 0;
    for (const ImplTypeDesc& impl : info.implTypes) {
        if (impl.flags & IMPLTYPEFLAG_FDEFAULT) {
            ++((impl.flags & IMPLTYPEFLAG_FSOURCE) ? sources : defaults);
        }
    }
    if (defaults > 1 || sources > 1) {
        throw IdlError(line,
                       "coclass " + info.name + " has more than one default interface or default source");
    }
    lib.types.push_back(std::move(info));
}

void IdlParser::Resolve(TypeLibData& lib) const {
    for (const Reference& ref : m_references) {
        const auto target = std::find_if(lib.types.begin(), lib.types.end(), [&ref](const TypeInfoData& t) {
            return t.kind == TKIND_DISPATCH && EqualsNoCase(t.name, ref.name);
        });
        if (target == lib.types.end()) {
            throw IdlError(ref.line, "no dispinterface " + ref.name + " in this library");
        }
        lib.types[ref.coclass].implTypes[ref.impl].iid = target->guid;
    }
}
