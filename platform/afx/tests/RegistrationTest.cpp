// Registry entries of classes and type libraries, and the module's factories and object count.
#include "TestControl.h"

#include "afx/AfxModule.h"
#include "afx/ObjectFactory.h"
#include "afx/Registration.h"
#include "registry/Registry.h"
#include "sys/Files.h"

#include <gtest/gtest.h>

#include <map>

namespace afxtest {
namespace {

const CLSID kControl = MakeGuid("{6E1F0A00-0000-4000-8000-00000000AF01}");
const CLSID kPage = MakeGuid("{6E1F0A10-0000-4000-8000-00000000AF01}");
const GUID kLib = MakeGuid("{6E1F0A20-0000-4000-8000-00000000AF01}");

COleObjectFactory g_controlFactory(kControl, &AfxCreateObject<TestControl>, "AFXTEST.Control");

// Default values of HKEY_CLASSES_ROOT keys; "<absent>" for a missing key.
std::string DefaultOf(const std::string& path, const std::string& name = "") {
    RegKey key;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, key.Out()) != ERROR_SUCCESS) {
        return "<absent>";
    }
    std::string value;
    RegQueryString(key.Get(), name, &value);
    return value;
}

TEST(Registration, ControlClassEntriesAreWrittenAndRemoved) {
    ASSERT_TRUE(AfxOleRegisterControlClass(nullptr, kControl, "AFXTEST.Control", 1, 1,
                                           afxRegApartmentThreading, 0x20191, kLib, 1, 0));
    const std::string key = "CLSID\\" + GuidToString(kControl);
    const std::string path = ProgramPath();
    const std::map<std::string, std::string> expected{
        {key, "Test Control"},
        {key + "\\InprocServer32", path},
        {key + "\\ProgID", "AFXTEST.Control"},
        {key + "\\Control", ""},
        {key + "\\ToolboxBitmap32", path + ", 1"},
        {key + "\\MiscStatus", "0"},
        {key + "\\MiscStatus\\1", "131473"},
        {key + "\\TypeLib", GuidToString(kLib)},
        {key + "\\Version", "1.0"},
        {key + "\\Insertable", "<absent>"},
        {"AFXTEST.Control", "Test Control"},
        {"AFXTEST.Control\\CLSID", GuidToString(kControl)},
    };
    for (const auto& [path_, value] : expected) {
        EXPECT_EQ(DefaultOf(path_), value) << path_;
    }
    EXPECT_EQ(DefaultOf(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    CLSID found;
    EXPECT_EQ(CLSIDFromProgID("AFXTEST.Control", &found), S_OK);
    EXPECT_EQ(found, kControl);

    ASSERT_TRUE(AfxOleUnregisterClass(kControl, "AFXTEST.Control"));
    EXPECT_EQ(DefaultOf(key), "<absent>");
    EXPECT_EQ(DefaultOf("AFXTEST.Control"), "<absent>");
    // Removing what is not there counts as removed.
    EXPECT_TRUE(AfxOleUnregisterClass(kControl, "AFXTEST.Control"));
}

TEST(Registration, PageClassHasItsNameAndServerOnly) {
    ASSERT_TRUE(AfxOleRegisterPropertyPageClass(nullptr, kPage, 2));
    const std::string key = "CLSID\\" + GuidToString(kPage);
    EXPECT_EQ(DefaultOf(key), "Test Page");
    EXPECT_EQ(DefaultOf(key + "\\InprocServer32"), ProgramPath());
    EXPECT_EQ(DefaultOf(key + "\\ProgID"), "<absent>");
    EXPECT_TRUE(AfxOleUnregisterClass(kPage, nullptr));
    EXPECT_EQ(DefaultOf(key), "<absent>");
}

TEST(Registration, TypeLibraryFailuresAreReported) {
    // This program carries no type library, and none is registered under the identifier.
    EXPECT_FALSE(AfxOleRegisterTypeLib(nullptr, kLib));
    EXPECT_FALSE(AfxOleUnregisterTypeLib(kLib));
}

TEST(Registration, FactoriesRegisterAndServeTheModulesClasses) {
    ASSERT_TRUE(COleObjectFactory::UpdateRegistryAll(TRUE));
    EXPECT_EQ(DefaultOf("AFXTEST.Control\\CLSID"), GuidToString(kControl));

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(AfxDllGetClassObject(kControl, IClassFactory::iid(), factory.put_void()), S_OK);
    ComPtr<IClassFactory> none;
    EXPECT_EQ(AfxDllGetClassObject(kPage, IClassFactory::iid(), none.put_void()), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE) << "a held factory keeps the module";

    ComPtr<IOleControl> control;
    ASSERT_EQ(factory->CreateInstance(nullptr, IOleControl::iid(), control.put_void()), S_OK);
    factory->LockServer(true);
    factory.reset();
    EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);
    control.reset();
    EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE) << "the lock is still held";
    AfxOleUnlockApp();
    EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);

    ASSERT_TRUE(COleObjectFactory::UpdateRegistryAll(FALSE));
    EXPECT_EQ(DefaultOf("AFXTEST.Control"), "<absent>");
}

}  // namespace
}  // namespace afxtest
