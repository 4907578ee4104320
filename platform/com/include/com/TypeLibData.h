#pragma once
// The content of a type library as plain data, and its compact binary form ("PTLB" images, the
// tools/midl output). Layout, all numbers little-endian:
//   header   "PTLB", u16 format (1), u16 0, GUID libid, u16 major, u16 minor, u32 lcid,
//            u32 name, u32 helpstring, u32 string count, u32 strings offset,
//            u32 type count, u32 types offset
//   strings  at the strings offset, each u32 length then that many bytes (UTF-8)
//   types    at the types offset, each: u16 kind, GUID, u32 name, u32 member count, members,
//            u32 impl count, impls
//   member   i32 memid, u32 name, u16 invkind, u16 flags, type, u16 param count,
//            params (u32 name, type)
//   type     u16 vt, u32 user type name (0xFFFFFFFF: none)
//   impl     GUID, u32 flags
// Names are indices into the strings. A GUID is u32, u16, u16, 8 bytes. The reader checks every
// offset, count and index against the image; a damaged image is refused, never read past.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include "com/TypeInfo.h"

#pragma GCC visibility push(default)

constexpr int FUNCFLAG_FREQUESTEDIT = 0x8;

struct TypeInfoData {
    TYPEKIND kind = TKIND_DISPATCH;
    GUID guid;
    std::string name;
    std::vector<MemberDesc> members;      // dispatch interfaces
    std::vector<ImplTypeDesc> implTypes;  // coclasses
};

struct TypeLibData {
    std::string name;
    std::string helpString;
    GUID guid;
    WORD major = 1;
    WORD minor = 0;
    LCID lcid = 0;
    std::vector<TypeInfoData> types;
};

std::vector<std::uint8_t> SerializeTypeLib(const TypeLibData& lib);
// nullopt for anything that is not a whole, consistent image.
std::optional<TypeLibData> ParseTypeLib(std::span<const std::uint8_t> image);

// A type library object over data already in memory.
HRESULT CreateTypeLib(TypeLibData data, ITypeLib** lib);
// From a compiled file (TYPE_E_CANTLOADLIBRARY when it is missing or damaged).
HRESULT LoadTypeLibFromFile(const std::string& path, ITypeLib** lib);

// The variant type a value of `type` travels as: OLE_COLOR as VT_I4, picture types as
// VT_DISPATCH, the others as themselves.
VARTYPE VariantTypeOf(const TypeDesc& type);

#pragma GCC visibility pop
