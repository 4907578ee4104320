// The module's exports and what they write to and remove from the registry.
#include "DiceHost.h"

#include "pavdice/PavadiceIds.h"

#include "com/Activation.h"
#include "registry/Registry.h"
#include "sys/Module.h"
#include "sys/Resources.h"
#include "testsupport/ProgramRun.h"

using namespace dicetest;
using namespace pavdice;

namespace {

// Checks the module's self-registration, class objects and resources, both by running the
// registration program on it and by calling its exports directly. The fixture loads the module and
// looks up four exports for each test, and the helpers here read and delete registry keys under
// the roots they are given or under HKEY_CLASSES_ROOT. The registry outlives a single test, so the
// two tests that register the module also finish by unregistering it.
bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// Returns a marker text instead of failing, so that a failed comparison shows whether the key or
// only the value was missing. The type is not looked at and the buffer is read up to its first
// zero byte, so this suits string values only.
std::string DefaultValue(const std::string& path, const std::string& name = "") {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return "(no key)";
    }
    char buffer[1024] = {};
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    const LONG rc = RegQueryValueEx(key, name, &type, buffer, &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? std::string(buffer) : "(no value)";
}

// Deletes a key and everything under it.
void DeleteTree(HKEY parent, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(parent, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return;
    }
    std::string child;
    // The index stays 0 because deleting a child moves the remaining ones down; a rising index
    // would skip every other child.
    while (RegEnumKeyEx(key, 0, &child) == ERROR_SUCCESS) {
        DeleteTree(key, child);
    }
    // The children are gone by now, which matters because RegDeleteKey does not remove a key that
    // still has subkeys. The handle is closed before its key is deleted.
    RegCloseKey(key);
    RegDeleteKey(parent, path);
}

class RegistrationTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests call the export pointers
    // without checking them again.
    void SetUp() override {
        CoInitialize(nullptr);
        m_path = BinPath("pavdice.so");
        m_module = LoadLibrary(m_path);
        ASSERT_NE(m_module, nullptr) << m_path;
        m_register = GetProcAddressAs<DllRegisterServerFn>(m_module, "DllRegisterServer");
        m_unregister = GetProcAddressAs<DllUnregisterServerFn>(m_module, "DllUnregisterServer");
        m_canUnload = GetProcAddressAs<DllCanUnloadNowFn>(m_module, "DllCanUnloadNow");
        m_getClass = GetProcAddressAs<DllGetClassObjectFn>(m_module, "DllGetClassObject");
        ASSERT_TRUE(m_register && m_unregister && m_canUnload && m_getClass);
    }

    // These paths are relative to HKEY_CLASSES_ROOT, which KeyExists and DefaultValue open. The
    // type library path stops before the version, so tests append 1.0 to it.
    const std::string m_controlKey = "CLSID\\" + GuidToString(ClsidPavaDice());
    const std::string m_generalPageKey = "CLSID\\" + GuidToString(ClsidGeneralPage());
    const std::string m_aboutPageKey = "CLSID\\" + GuidToString(ClsidAboutPage());
    const std::string m_typeLibKey = "TypeLib\\" + GuidToString(LibidPavdiceLib());

    std::string m_path;
    HMODULE m_module = nullptr;
    DllRegisterServerFn* m_register = nullptr;
    DllUnregisterServerFn* m_unregister = nullptr;
    DllCanUnloadNowFn* m_canUnload = nullptr;
    DllGetClassObjectFn* m_getClass = nullptr;
};

TEST_F(RegistrationTest, RegistersTheControlItsPagesAndItsTypeLibrary) {
    // The same path string is later compared with InprocServer32 and the toolbox bitmap entry, so
    // the module must be registered under exactly m_path.
    ASSERT_EQ(RunRegsvr({"/s"}, m_path), 0);
    EXPECT_EQ(DefaultValue(m_controlKey), "Quendrix Dice Control");
    EXPECT_EQ(DefaultValue(m_controlKey + "\\InprocServer32"), m_path);
    EXPECT_EQ(DefaultValue(m_controlKey + "\\ProgID"), ProgIdControl);
    EXPECT_EQ(DefaultValue(std::string(ProgIdControl) + "\\CLSID"), GuidToString(ClsidPavaDice()));
    // The status is stored as decimal text: 0x20191 is written as 131473. A live control must
    // report the same number from GetMiscStatus.
    EXPECT_EQ(DefaultValue(m_controlKey + "\\MiscStatus\\1"), std::to_string(0x20191));
    EXPECT_EQ(DefaultValue(m_controlKey + "\\TypeLib"), GuidToString(LibidPavdiceLib()));
    EXPECT_EQ(DefaultValue(m_controlKey + "\\ToolboxBitmap32"), m_path + ", 1");
    // Without this key, containers do not offer the control in their Insert Object lists.
    EXPECT_FALSE(KeyExists(m_controlKey + "\\Insertable"));
    EXPECT_EQ(DefaultValue(m_generalPageKey), "Pavadice Property Page");
    EXPECT_EQ(DefaultValue(m_aboutPageKey), "About Property Page");
    // Only the control's ProgID is registered.
    EXPECT_FALSE(KeyExists(ProgIdGeneralPage));
    EXPECT_FALSE(KeyExists(ProgIdAboutPage));
    EXPECT_TRUE(KeyExists(m_typeLibKey + "\\1.0"));

    EXPECT_EQ(RunRegsvr({"/s", "/u"}, m_path), 0);
    // A missing class key also proves that the subkeys checked above, such as InprocServer32 and
    // ProgID, are gone.
    EXPECT_FALSE(KeyExists(m_controlKey));
    EXPECT_FALSE(KeyExists(ProgIdControl));
    EXPECT_FALSE(KeyExists(m_generalPageKey));
    EXPECT_FALSE(KeyExists(m_aboutPageKey));
    EXPECT_FALSE(KeyExists(m_typeLibKey + "\\1.0"));
}

TEST_F(RegistrationTest, ExportsReturnTheSelfRegistrationCodes) {
    EXPECT_EQ(m_register(), S_OK);
    EXPECT_EQ(m_unregister(), S_OK);
    // Unregistering again: the type library stage fails first and the classes stay as they are.
    EXPECT_EQ(m_unregister(), SELFREG_E_TYPELIB);
    EXPECT_EQ(m_register(), S_OK);
    // Removes the type library entry behind the module's back while the class keys stay. The next
    // unregistration then fails at its first stage, and the checks after it show that the classes
    // were not touched.
    DeleteTree(HKEY_CLASSES_ROOT, m_typeLibKey);
    EXPECT_EQ(m_unregister(), SELFREG_E_TYPELIB);
    EXPECT_TRUE(KeyExists(m_controlKey + "\\InprocServer32"));
    EXPECT_TRUE(KeyExists(ProgIdControl));
    EXPECT_TRUE(KeyExists(m_generalPageKey));
    // Registering again restores the type library entry, so the last call can succeed and leave no
    // registration behind.
    EXPECT_EQ(m_register(), S_OK);
    EXPECT_EQ(m_unregister(), S_OK);
}

TEST_F(RegistrationTest, ClassObjectsAndUnloading) {
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(m_getClass(ClsidPavaDice(), IClassFactory::iid(), factory.put_void()), S_OK);
    ASSERT_TRUE(factory);
    ComPtr<IClassFactory> none;
    // For a class the module does not serve, the call must fail and also leave the output pointer
    // null.
    EXPECT_EQ(m_getClass(GUID_NULL, IClassFactory::iid(), none.put_void()), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(none);
    ComPtr<IOleControl> control;
    ASSERT_EQ(factory->CreateInstance(nullptr, IOleControl::iid(), control.put_void()), S_OK);
    // With the factory released, the control is the only object this test still holds, so the
    // S_FALSE below is down to the control and not to the factory.
    factory.reset();
    EXPECT_EQ(m_canUnload(), S_FALSE) << "a live control must keep the module";
    std::string name;
    control->GetUserType(&name);
    EXPECT_EQ(name, "Quendrix Dice Control");
    DWORD status = 0;
    control->GetMiscStatus(&status);
    EXPECT_EQ(status, 0x20191u);
    std::vector<CLSID> pages;
    control->GetPages(&pages);
    // The vectors compare element by element, so the order of the pages counts: General first and
    // About last.
    EXPECT_EQ(pages,
              (std::vector<CLSID>{ClsidGeneralPage(), MakeGuid("{0BE35201-8F91-11CE-9DE3-00AA004BB851}"),
                                  MakeGuid("{0BE35202-8F91-11CE-9DE3-00AA004BB851}"), ClsidAboutPage()}));
    // Dropping the last reference must turn the answer from S_FALSE to S_OK.
    control.reset();
    EXPECT_EQ(m_canUnload(), S_OK);
}

TEST_F(RegistrationTest, ModuleCarriesItsStringsAndSelfRegisteringVersion) {
    // Strings 1, 2 and 102 are the same names that the registration test expects as the default
    // values of the class keys.
    const std::vector<std::pair<int, std::string>> strings{{1, "Quendrix Dice Control"},
                                                           {2, "Pavadice Property Page"},
                                                           {101, "General"},
                                                           {102, "About Property Page"},
                                                           {103, "About"}};
    for (const auto& [id, text] : strings) {
        EXPECT_EQ(LoadString(m_module, id), text) << "string " << id;
    }
    const auto version = FindResource(m_module, ResourceType::Version, 1);
    ASSERT_TRUE(version);
    // The size is passed explicitly because a version block can contain zero bytes, at which a
    // plain C string would end before the later entries.
    const std::string block(reinterpret_cast<const char*>(version->data()), version->size());
    for (const char* entry :
         {"OLESelfRegister=", "FileDescription=PAVDICE OLE Control DLL", "FileVersion=1.0.001",
          "OriginalFilename=PAVDICE.DLL", "InternalName=PAVDICE", "ProductName=PAVDICE"}) {
        EXPECT_NE(block.find(entry), std::string::npos) << entry;
    }
    for (const int dialog : {100, 101, 208}) {
        EXPECT_TRUE(FindResource(m_module, ResourceType::Dialog, dialog)) << "dialog " << dialog;
    }
    EXPECT_TRUE(FindResource(m_module, ResourceType::Icon, 10));
    EXPECT_TRUE(FindResource(m_module, ResourceType::TypeLib, 1));
}

}  // namespace
