#include "com/Activation.h"
#include "com/TypeLibData.h"
#include "module/ComTestIds.h"
#include "registry/Registry.h"
#include "sys/Errors.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> CompiledImage() {
    const std::string bytes = ReadTextFile(PAV_COMTEST_TLB);
    return {bytes.begin(), bytes.end()};
}

ComPtr<ITypeLib> LoadCompiled() {
    ComPtr<ITypeLib> lib;
    EXPECT_EQ(LoadTypeLibFromFile(PAV_COMTEST_TLB, lib.put()), S_OK) << GetLastErrorText();
    return lib;
}

ComPtr<ITypeInfo> InfoOf(ITypeLib* lib, const GUID& guid) {
    ComPtr<ITypeInfo> info;
    EXPECT_EQ(lib->GetTypeInfoOfGuid(guid, info.put()), S_OK);
    return info;
}

std::string ClassesString(const std::string& key, const std::string& name = "") {
    RegKey opened;
    std::string value;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key, 0, KEY_READ, opened.Out()) != static_cast<LONG>(ERROR_SUCCESS) ||
        RegQueryString(opened.Get(), name, &value) != static_cast<LONG>(ERROR_SUCCESS)) {
        return "<absent>";
    }
    return value;
}

TEST(TypeLib, CompiledDescriptionGivesLibraryAndTypes) {
    ComPtr<ITypeLib> lib = LoadCompiled();
    ASSERT_TRUE(lib);
    TLIBATTR attr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr.guid, LibidComTest());
    EXPECT_EQ(attr.wMajorVerNum, 1);
    EXPECT_EQ(attr.wMinorVerNum, 0);
    EXPECT_EQ(attr.lcid, 0x0409u);
    std::string name;
    lib->GetName(&name);
    EXPECT_EQ(name, "PavComTestLib");
    ASSERT_EQ(lib->GetTypeInfoCount(), 3u);

    ComPtr<ITypeInfo> coclass = InfoOf(lib.get(), ClsidComTest());
    TYPEKIND kind = TKIND_DISPATCH;
    coclass->GetTypeKind(&kind);
    EXPECT_EQ(kind, TKIND_COCLASS);
    UINT impls = 0;
    coclass->GetImplTypeCount(&impls);
    ASSERT_EQ(impls, 2u);
    ImplTypeDesc impl;
    coclass->GetImplType(0, &impl);
    EXPECT_EQ(impl.iid, IidComTestDispatch());
    EXPECT_EQ(impl.flags, IMPLTYPEFLAG_FDEFAULT);
    coclass->GetImplType(1, &impl);
    EXPECT_EQ(impl.iid, IidComTestEvents());
    EXPECT_EQ(impl.flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    EXPECT_EQ(coclass->GetImplType(2, &impl), TYPE_E_ELEMENTNOTFOUND);
}

// What each member of the dispatch interface must come out as, in the description's order.
struct ExpectedMember {
    const char* name;
    DISPID id;
    INVOKEKIND kind;
    VARTYPE vt;
    const char* userType;
    int flags;
    std::size_t params;
};

TEST(TypeLib, DispatchInterfaceMembersKeepOrderIdsTypesAndFlags) {
    ComPtr<ITypeLib> lib = LoadCompiled();
    ASSERT_TRUE(lib);
    ComPtr<ITypeInfo> info = InfoOf(lib.get(), IidComTestDispatch());
    const int bindable = FUNCFLAG_FBINDABLE | FUNCFLAG_FREQUESTEDIT;
    const ExpectedMember expected[] = {
        {"Value", 1, INVOKE_PROPERTYGET, VT_I2, "", 0, 0},
        {"Value", 1, INVOKE_PROPERTYPUT, VT_I2, "", 0, 0},
        {"Enabled", -514, INVOKE_PROPERTYGET, VT_BOOL, "", bindable, 0},
        {"Enabled", -514, INVOKE_PROPERTYPUT, VT_BOOL, "", bindable, 0},
        {"Caption", 2, INVOKE_PROPERTYGET, VT_BSTR, "", 0, 0},
        {"Caption", 2, INVOKE_PROPERTYPUT, VT_BSTR, "", 0, 0},
        {"Count", 3, INVOKE_PROPERTYGET, VT_I4, "", 0, 0},  // read-only: no put
        {"BackColor", -501, INVOKE_PROPERTYGET, VT_USERDEFINED, "OLE_COLOR", bindable, 0},
        {"BackColor", -501, INVOKE_PROPERTYPUT, VT_USERDEFINED, "OLE_COLOR", bindable, 0},
        {"Picture", 4, INVOKE_PROPERTYGET, VT_USERDEFINED, "IPictureDisp", 0, 0},
        {"Picture", 4, INVOKE_PROPERTYPUT, VT_USERDEFINED, "IPictureDisp", 0, 0},
        {"Add", 5, INVOKE_FUNC, VT_I4, "", 0, 2},
        {"Fire", 6, INVOKE_FUNC, VT_VOID, "", 0, 2},
        {"Fail", 7, INVOKE_FUNC, VT_VOID, "", 0, 1},
        {"Reset", -550, INVOKE_FUNC, VT_VOID, "", FUNCFLAG_FHIDDEN, 0},
    };
    UINT count = 0;
    info->GetMemberCount(&count);
    ASSERT_EQ(count, std::size(expected));
    for (UINT i = 0; i < count; ++i) {
        MemberDesc m;
        ASSERT_EQ(info->GetMember(i, &m), S_OK);
        const ExpectedMember& e = expected[i];
        EXPECT_EQ(m.name, e.name) << i;
        EXPECT_EQ(m.memid, e.id) << e.name;
        EXPECT_EQ(m.invkind, e.kind) << e.name;
        EXPECT_EQ(m.returnType.vt, e.vt) << e.name;
        EXPECT_EQ(m.returnType.userType, e.userType) << e.name;
        EXPECT_EQ(m.flags, e.flags) << e.name;
        EXPECT_EQ(m.params.size(), e.params) << e.name;
    }
    MemberDesc fire;
    info->GetMember(12, &fire);
    ASSERT_EQ(fire.params.size(), 2u);
    EXPECT_EQ(fire.params[0].name, "Transparent");
    EXPECT_EQ(fire.params[0].type.vt, VT_BOOL);
    EXPECT_EQ(fire.params[1].name, "x");
    EXPECT_EQ(fire.params[1].type.vt, VT_I2);
    EXPECT_EQ(VariantTypeOf({VT_USERDEFINED, "OLE_COLOR"}), VT_I4);
    EXPECT_EQ(VariantTypeOf({VT_USERDEFINED, "IPictureDisp"}), VT_DISPATCH);

    const std::string names[] = {"ADD", "b"};
    DISPID ids[2] = {};
    EXPECT_EQ(info->GetIDsOfNames(names, 2, ids), S_OK);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], 1);
    const std::string unknown = "Remove";
    EXPECT_EQ(info->GetIDsOfNames(&unknown, 1, ids), DISP_E_UNKNOWNNAME);

    ComPtr<ITypeLib> containing;
    ASSERT_EQ(info->GetContainingTypeLib(containing.put()), S_OK);
    EXPECT_EQ(containing.get(), lib.get());
}

TEST(TypeLib, SerializeAndParseRoundTrip) {
    const auto parsed = ParseTypeLib(CompiledImage());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(SerializeTypeLib(*parsed), CompiledImage());
    EXPECT_EQ(parsed->helpString, "Pav COM Test Library");
}

TEST(TypeLib, EveryTruncationIsRefused) {
    const std::vector<std::uint8_t> image = CompiledImage();
    ASSERT_GT(image.size(), 100u);
    for (std::size_t size = 0; size < image.size(); ++size) {
        ComPtr<ITypeLib> lib;
        // A copy of exactly `size` bytes, so that a read past it is a fault the sanitizers see.
        const std::vector<std::uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size));
        ASSERT_EQ(LoadTypeLibFromMemory(cut.data(), cut.size(), lib.put()), TYPE_E_CANTLOADLIBRARY) << size;
        ASSERT_FALSE(lib) << size;
    }
}

TEST(TypeLib, DamagedHeaderFieldsAreRefused) {
    struct Patch {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    // Header offsets: magic 0, format 4, name 36, help 40, string count 44, strings offset 48,
    // type count 52, types offset 56.
    const Patch patches[] = {
        {"magic", 0, 0x424C5451},           {"format", 4, 2},
        {"name index", 36, 0xFFFF},         {"string count", 44, 0x7FFFFFFF},
        {"strings offset", 48, 0xFFFFFFF0}, {"type count", 52, 0x10000000},
        {"types offset", 56, 0xFFFFFFFF},
    };
    for (const Patch& p : patches) {
        std::vector<std::uint8_t> image = CompiledImage();
        for (int i = 0; i < 4; ++i) {
            image[p.offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(p.value >> (8 * i));
        }
        ComPtr<ITypeLib> lib;
        EXPECT_EQ(LoadTypeLibFromMemory(image.data(), image.size(), lib.put()), TYPE_E_CANTLOADLIBRARY)
            << p.what;
        EXPECT_FALSE(lib) << p.what;
    }
}

TEST(TypeLib, LoadsFromTheModulesResource) {
    const std::string module = BinPath("pavcomtest.so");
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(LoadTypeLibFromModule(module, 1, lib.put()), S_OK) << GetLastErrorText();
    EXPECT_EQ(lib->GetTypeInfoCount(), 3u);
    EXPECT_EQ(LoadTypeLibFromModule(module, 2, lib.put()), TYPE_E_CANTLOADLIBRARY);
    EXPECT_NE(GetLastErrorText().find("TYPELIB resource 2"), std::string::npos) << GetLastErrorText();
    EXPECT_EQ(LoadTypeLibFromModule(SandboxPath("absent.so"), 1, lib.put()), TYPE_E_CANTLOADLIBRARY);
}

TEST(TypeLib, RegisterLoadAndUnregister) {
    ComPtr<ITypeLib> lib = LoadCompiled();
    ASSERT_TRUE(lib);
    const std::string base = "TypeLib\\" + GuidToString(LibidComTest()) + "\\1.0";
    const std::string itf = "Interface\\" + GuidToString(IidComTestEvents());
    ASSERT_EQ(RegisterTypeLib(lib.get(), PAV_COMTEST_TLB, "/opt/help"), S_OK) << GetLastErrorText();
    EXPECT_EQ(ClassesString(base), "PavComTestLib");
    EXPECT_EQ(ClassesString(base + "\\409\\win32"), PAV_COMTEST_TLB);
    EXPECT_EQ(ClassesString(base + "\\FLAGS"), "0");
    EXPECT_EQ(ClassesString(base + "\\HELPDIR"), "/opt/help");
    EXPECT_EQ(ClassesString(itf), "_DComTestEvents");
    EXPECT_EQ(ClassesString(itf + "\\TypeLib"), GuidToString(LibidComTest()));
    EXPECT_EQ(ClassesString(itf + "\\TypeLib", "Version"), "1.0");
    EXPECT_EQ(ClassesString(itf + "\\ProxyStubClsid32"), "{00020420-0000-0000-C000-000000000046}");

    ComPtr<ITypeLib> loaded;
    ASSERT_EQ(LoadRegTypeLib(LibidComTest(), 1, 0, 0x0409, loaded.put()), S_OK) << GetLastErrorText();
    EXPECT_EQ(loaded->GetTypeInfoCount(), 3u);
    EXPECT_EQ(LoadRegTypeLib(LibidComTest(), 2, 0, 0x0409, loaded.put()), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(LoadRegTypeLib(LibidComTest(), 1, 1, 0x0409, loaded.put()), TYPE_E_LIBNOTREGISTERED);

    ASSERT_EQ(UnRegisterTypeLib(LibidComTest(), 1, 0, 0x0409), S_OK) << GetLastErrorText();
    EXPECT_EQ(ClassesString("TypeLib\\" + GuidToString(LibidComTest())), "<absent>");
    EXPECT_EQ(ClassesString(itf), "<absent>");
    EXPECT_EQ(ClassesString("Interface\\" + GuidToString(IidComTestDispatch())), "<absent>");
    EXPECT_EQ(LoadRegTypeLib(LibidComTest(), 1, 0, 0x0409, loaded.put()), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(UnRegisterTypeLib(LibidComTest(), 1, 0, 0x0409), TYPE_E_LIBNOTREGISTERED);
}

// Registrations as an installer writes them, by hand: the locale asked for, then its language
// alone, then the language-neutral one; a later minor version of the same major version serves.
TEST(TypeLib, RegisteredLibraryIsFoundByLocaleAndVersion) {
    const std::string libKey = "TypeLib\\" + GuidToString(LibidComTest());
    struct Case {
        const char* stored;  // the registration's version\locale
        WORD minor;
        LCID asked;
        HRESULT result;
    } cases[] = {
        {"1.0\\409", 0, 0x0409, S_OK},
        {"1.0\\9", 0, 0x0409, S_OK},
        {"1.0\\0", 0, 0x0409, S_OK},
        {"1.0\\0", 0, 0, S_OK},
        {"1.0\\409", 0, 0, TYPE_E_LIBNOTREGISTERED},
        {"1.0\\409", 0, 0x0809, TYPE_E_LIBNOTREGISTERED},
        {"1.a\\0", 9, 0, S_OK},
        {"1.1\\0", 2, 0, TYPE_E_LIBNOTREGISTERED},
    };
    for (const Case& c : cases) {
        RegDeleteTree(HKEY_CLASSES_ROOT, libKey);
        RegKey win32;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, libKey + "\\" + c.stored + "\\win32", KEY_WRITE, win32.Out()),
                  static_cast<LONG>(ERROR_SUCCESS));
        ASSERT_EQ(RegSetString(win32.Get(), "", PAV_COMTEST_TLB), static_cast<LONG>(ERROR_SUCCESS));
        ComPtr<ITypeLib> loaded;
        EXPECT_EQ(LoadRegTypeLib(LibidComTest(), 1, c.minor, c.asked, loaded.put()), c.result)
            << c.stored << " asked for minor " << c.minor << " locale " << c.asked << ": " << GetLastErrorText();
    }
    RegDeleteTree(HKEY_CLASSES_ROOT, libKey);
}

}  // namespace
