#pragma once
// Type information: dispatch interfaces (members, dispatch identifiers, types, flags) and
// coclasses (their interfaces, the default and the event source). Type libraries are compiled at
// build time from a readable description (see tools/midl) into a compact format of our own,
// carried as a module resource (ResourceType::TypeLib) and registered under
// HKEY_CLASSES_ROOT\TypeLib\{guid}\MAJOR.MINOR\LCID\win32.
#include <string>
#include <vector>
#include "com/Dispatch.h"

#pragma GCC visibility push(default)

enum TYPEKIND { TKIND_DISPATCH = 4, TKIND_COCLASS = 5 };
enum INVOKEKIND { INVOKE_FUNC = 1, INVOKE_PROPERTYGET = 2, INVOKE_PROPERTYPUT = 4 };

constexpr int IMPLTYPEFLAG_FDEFAULT = 0x1;
constexpr int IMPLTYPEFLAG_FSOURCE = 0x2;
constexpr int FUNCFLAG_FBINDABLE = 0x4;
constexpr int FUNCFLAG_FHIDDEN = 0x40;

struct TypeDesc {
    VARTYPE vt = VT_EMPTY;
    std::string userType;  // for VT_USERDEFINED: "OLE_COLOR", "IPictureDisp", ...
};

struct ParamDesc {
    std::string name;
    TypeDesc type;
};

// One member of a dispatch interface: a method, or one accessor of a property (a read-write
// property has a get member and a put member with the same dispatch identifier).
struct MemberDesc {
    DISPID memid = 0;
    std::string name;
    INVOKEKIND invkind = INVOKE_FUNC;
    TypeDesc returnType;  // VT_VOID for none; the property's type for get and put
    std::vector<ParamDesc> params;
    int flags = 0;
};

struct ImplTypeDesc {
    GUID iid;
    int flags = 0;  // IMPLTYPEFLAG_*
};

struct ITypeInfo : IUnknown {
    static const IID& iid();
    virtual HRESULT GetTypeKind(TYPEKIND* kind) = 0;
    virtual HRESULT GetGuid(GUID* guid) = 0;
    virtual HRESULT GetName(std::string* name) = 0;
    virtual HRESULT GetMemberCount(UINT* count) = 0;
    virtual HRESULT GetMember(UINT index, MemberDesc* member) = 0;  // dispatch interfaces
    virtual HRESULT GetImplTypeCount(UINT* count) = 0;              // coclasses
    virtual HRESULT GetImplType(UINT index, ImplTypeDesc* impl) = 0;
    virtual HRESULT GetIDsOfNames(const std::string* names, UINT count, DISPID* ids) = 0;
    virtual HRESULT GetContainingTypeLib(struct ITypeLib** lib) = 0;

protected:
    ~ITypeInfo() = default;
};

struct TLIBATTR {
    GUID guid;
    WORD wMajorVerNum = 0;
    WORD wMinorVerNum = 0;
    LCID lcid = 0;
};

struct ITypeLib : IUnknown {
    static const IID& iid();
    virtual HRESULT GetLibAttr(TLIBATTR* attr) = 0;
    virtual HRESULT GetName(std::string* name) = 0;
    virtual UINT GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    virtual HRESULT GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** info) = 0;

protected:
    ~ITypeLib() = default;
};

// From compiled bytes (a damaged image gives TYPE_E_CANTLOADLIBRARY, never a crash).
HRESULT LoadTypeLibFromMemory(const void* data, std::size_t size, ITypeLib** lib);
// From a module's resource TYPELIB `id` (the module is loaded by path if needed).
HRESULT LoadTypeLibFromModule(const std::string& modulePath, int id, ITypeLib** lib);
// By the registry's TypeLib entries.
HRESULT LoadRegTypeLib(const GUID& libid, WORD major, WORD minor, LCID lcid, ITypeLib** lib);
// Writes the TypeLib entries and, for each dispatch interface, Interface\{iid} entries.
HRESULT RegisterTypeLib(ITypeLib* lib, const std::string& modulePath, const std::string& helpDir);
// TYPE_E_LIBNOTREGISTERED when the entries are absent.
HRESULT UnRegisterTypeLib(const GUID& libid, WORD major, WORD minor, LCID lcid);
// Every registered version and locale of `libid` unregistered; TYPE_E_LIBNOTREGISTERED when none
// is registered, the first failure's result when one fails (the others are still removed).
HRESULT UnRegisterTypeLibVersions(const GUID& libid);

#pragma GCC visibility pop
