// Class activation end to end: the test module registered by the real regsvr program into this
// test's registry, created, called, listened to and unloaded; and each reason activation fails.
#include "com/Activation.h"
#include "com/ConnectionPoint.h"
#include "module/ComTestIds.h"
#include "registry/Registry.h"
#include "support/TestDoubles.h"
#include "sys/Errors.h"
#include "testsupport/MountedFolders.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

void SetClassModule(const CLSID& clsid, const std::string& module) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, "CLSID\\" + GuidToString(clsid) + "\\InprocServer32",
                             KEY_WRITE, key.Out()),
              static_cast<LONG>(ERROR_SUCCESS));
    ASSERT_EQ(RegSetString(key.Get(), "", module), static_cast<LONG>(ERROR_SUCCESS));
}

class Activation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const ProgramResult run = RunProgram(BinPath("regsvr"), {BinPath("pavcomtest.so")});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    static void TearDownTestSuite() {
        CoFreeUnusedLibraries();
        const ProgramResult run = RunProgram(BinPath("regsvr"), {"/u", "/s", BinPath("pavcomtest.so")});
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }

    static ComPtr<IDispatch> Create() {
        ComPtr<IDispatch> object;
        EXPECT_EQ(CoCreateInstanceAs(ClsidComTest(), &object), S_OK) << GetLastErrorText();
        return object;
    }
};

TEST_F(Activation, CreatesByClassIdentifierAndByProgId) {
    EXPECT_TRUE(Create());
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(kComTestProgId, &clsid), S_OK);
    EXPECT_EQ(clsid, ClsidComTest());
    ComPtr<IDispatch> object;
    ASSERT_EQ(CoCreateInstanceAs(clsid, &object), S_OK);
    std::string progId;
    ASSERT_EQ(ProgIDFromCLSID(clsid, &progId), S_OK);
    EXPECT_EQ(progId, kComTestProgId);
    // ProgIDs are registry names, so letter case does not matter; a braced identifier is accepted.
    ASSERT_EQ(CLSIDFromProgID("pavcomtest.comtest", &clsid), S_OK);
    EXPECT_EQ(clsid, ClsidComTest());
    ASSERT_EQ(CLSIDFromProgID(GuidToString(ClsidComTest()), &clsid), S_OK);
    EXPECT_EQ(CLSIDFromProgID("PavComTest.Nothing", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(clsid, GUID_NULL);
    EXPECT_EQ(ProgIDFromCLSID(MakeGuid("{5A0C7E20-0000-4000-8000-0000000000FF}"), &progId),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(progId, "");
}

TEST_F(Activation, CallsByNameAndByDispatchIdentifier) {
    ComPtr<IDispatch> object = Create();
    ASSERT_TRUE(object);
    VARIANT result;
    ASSERT_EQ(
        DispCallByName(object.get(), "add", DISPATCH_METHOD, {VARIANT::I4(2), VARIANT::Str("40")}, &result),
        S_OK);
    EXPECT_EQ(result.lVal, 42);
    ASSERT_EQ(
        DispInvoke(object.get(), kDispidAdd, DISPATCH_METHOD, {VARIANT::I4(-1), VARIANT::I4(1)}, &result),
        S_OK);
    EXPECT_EQ(result.lVal, 0);
    ASSERT_EQ(DispGetProperty(object.get(), kDispidCount, &result), S_OK);
    EXPECT_EQ(result.lVal, 2);
    ASSERT_EQ(DispPutProperty(object.get(), DISPID_ENABLED, VARIANT::Bool(false)), S_OK);
    ASSERT_EQ(DispCallByName(object.get(), "Enabled", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_FALSE);
}

TEST_F(Activation, ReportsBadCallsOfTheModulesObject) {
    ComPtr<IDispatch> object = Create();
    ASSERT_TRUE(object);
    EXPECT_EQ(DispInvoke(object.get(), 999, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(DispInvoke(object.get(), kDispidAdd, DISPATCH_METHOD, {VARIANT::I4(1)}), DISP_E_BADPARAMCOUNT);
    std::vector<VARIANT> reversed = {VARIANT::I4(1), VARIANT::Str("one")};  // Add("one", 1)
    DISPPARAMS params{reversed.data(), nullptr, 2, 0};
    UINT argErr = 99;
    EXPECT_EQ(object->Invoke(kDispidAdd, GUID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, &argErr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 1u);
    EXCEPINFO excep;
    EXPECT_EQ(DispInvoke(object.get(), kDispidFail, DISPATCH_METHOD, {VARIANT::Str("boom")}, nullptr, &excep),
              DISP_E_EXCEPTION);
    EXPECT_EQ(excep.bstrDescription, "boom");
    EXPECT_EQ(excep.bstrSource, kComTestProgId);
    EXPECT_EQ(DispPutProperty(object.get(), kDispidCount, VARIANT::I4(5)), DISP_E_MEMBERNOTFOUND);
}

TEST_F(Activation, FiresEventsToAnAdvisedSink) {
    ComPtr<IDispatch> object = Create();
    ASSERT_TRUE(object);
    auto container = object.as<IConnectionPointContainer>();
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IidComTestEvents(), point.put()), S_OK);
    EXPECT_EQ(container->FindConnectionPoint(IidComTestDispatch(), point.put()), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(container->FindConnectionPoint(IidComTestEvents(), point.put()), S_OK);
    ComPtr<RecordingSink> sink = ComPtr<RecordingSink>(new RecordingSink);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);

    ASSERT_EQ(DispCallByName(object.get(), "Fire", DISPATCH_METHOD, {VARIANT::Bool(false), VARIANT::I2(7)}),
              S_OK);
    ASSERT_EQ(sink->calls.size(), 1u);
    EXPECT_EQ(sink->calls[0].id, kDispidPing);
    ASSERT_EQ(sink->calls[0].args.size(), 2u);
    EXPECT_EQ(sink->calls[0].args[0].boolVal, VARIANT_FALSE);
    EXPECT_EQ(sink->calls[0].args[1].iVal, 7);

    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    DispCallByName(object.get(), "Fire", DISPATCH_METHOD, {VARIANT::Bool(true), VARIANT::I2(1)});
    EXPECT_EQ(sink->calls.size(), 1u);
}

TEST_F(Activation, UnloadsTheModuleOnlyWhenIdle) {
    CoFreeUnusedLibraries();
    const std::size_t before = CoLoadedModuleCount();
    ComPtr<IDispatch> object = Create();
    ASSERT_TRUE(object);
    EXPECT_EQ(CoLoadedModuleCount(), before + 1);
    ComPtr<IDispatch> second = Create();
    EXPECT_EQ(CoLoadedModuleCount(), before + 1) << "a module is loaded once";

    CoFreeUnusedLibraries();
    EXPECT_EQ(CoLoadedModuleCount(), before + 1) << "unloaded while objects of it are alive";
    object.reset();
    second.reset();

    // A class factory held by a client keeps its module too.
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(ClsidComTest(), CLSCTX_INPROC_SERVER, nullptr, IClassFactory::iid(),
                               factory.put_void()),
              S_OK);
    CoFreeUnusedLibraries();
    EXPECT_EQ(CoLoadedModuleCount(), before + 1) << "unloaded while a factory of it is held";
    ASSERT_EQ(factory->LockServer(true), S_OK);
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_EQ(CoLoadedModuleCount(), before + 1) << "unloaded while a server lock is held";

    // The lock is released through a new factory, then nothing holds the module.
    ASSERT_EQ(CoGetClassObject(ClsidComTest(), CLSCTX_INPROC_SERVER, nullptr, IClassFactory::iid(),
                               factory.put_void()),
              S_OK);
    factory->LockServer(false);
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_EQ(CoLoadedModuleCount(), before);

    // A later activation loads it again.
    EXPECT_TRUE(Create());
    EXPECT_EQ(CoLoadedModuleCount(), before + 1);
}

struct Failure {
    const char* what;
    CLSID clsid;
    std::string module;  // registered as the class's module; empty: not registered at all
    HRESULT hr;
    std::string textPart;
};

TEST_F(Activation, EachFailureHasItsOwnStatusAndNamesClassAndModule) {
    const std::string missing = SandboxPath("missing-module.so");
    const std::string noEntry = BinPath("pavcomnoentry.so");
    const Failure cases[] = {
        {"class not registered", MakeGuid("{5A0C7E20-0000-4000-8000-000000000001}"), "", REGDB_E_CLASSNOTREG,
         "not registered"},
        {"module missing", MakeGuid("{5A0C7E20-0000-4000-8000-000000000002}"), missing, CO_E_DLLNOTFOUND,
         missing},
        {"no DllGetClassObject", MakeGuid("{5A0C7E20-0000-4000-8000-000000000003}"), noEntry, CO_E_ERRORINDLL,
         "DllGetClassObject"},
        {"module does not serve the class", MakeGuid("{5A0C7E20-0000-4000-8000-000000000004}"),
         BinPath("pavcomtest.so"), CLASS_E_CLASSNOTAVAILABLE, "pavcomtest.so"},
    };
    for (const Failure& f : cases) {
        if (!f.module.empty()) {
            SetClassModule(f.clsid, f.module);
        }
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoCreateInstance(f.clsid, nullptr, CLSCTX_INPROC_SERVER, IDispatch::iid(), &object), f.hr)
            << f.what;
        EXPECT_EQ(object, nullptr) << f.what;
        const std::string text = GetLastErrorText();
        EXPECT_NE(text.find(GuidToString(f.clsid)), std::string::npos) << f.what << ": " << text;
        EXPECT_NE(text.find(f.textPart), std::string::npos) << f.what << ": " << text;
    }
}

// A failed activation is the thread's last error, with its HRESULT as the code; a call that
// succeeds after it leaves it as it was, as every platform call does.
TEST_F(Activation, AFailureIsTheThreadsLastErrorUntilTheNextFailure) {
    const CLSID unknown = MakeGuid("{5A0C7E20-0000-4000-8000-0000000000FF}");
    void* object = nullptr;
    ASSERT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IDispatch::iid(), &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(GetLastError(), 0x80040154u);
    const std::string text = GetLastErrorText();
    EXPECT_NE(text.find("(0x80040154)"), std::string::npos) << text;
    EXPECT_TRUE(Create());
    EXPECT_EQ(GetLastErrorText(), text);
}

TEST_F(Activation, ObjectRefusesAggregationAndUnknownInterfaces) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(ClsidComTest(), CLSCTX_ALL, nullptr, IClassFactory::iid(), factory.put_void()),
              S_OK);
    ComPtr<PlainObject> outer = ComPtr<PlainObject>(new PlainObject);
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(outer.get(), IUnknown::iid(), &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(ClsidComTest(), nullptr, CLSCTX_INPROC_SERVER, IPlain::iid(), &object),
              E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

// The programs started here use the registry in `folder` instead of the test's own.
class OtherRegistry {
public:
    explicit OtherRegistry(const std::string& folder) : m_own(std::getenv("PAV_REGISTRY")) {
        std::filesystem::remove_all(folder);
        setenv("PAV_REGISTRY", folder.c_str(), 1);
    }
    ~OtherRegistry() { setenv("PAV_REGISTRY", m_own.c_str(), 1); }

private:
    std::string m_own;
};

TEST(ActivationRegistry, AClassRegisteredOnAReadOnlyRegistryIsFound) {
    const std::string folder = SandboxPath("read-only-registry");
    OtherRegistry registry(folder);
    const ProgramResult registered = RunProgram(BinPath("regsvr"), {"/s", BinPath("pavcomtest.so")});
    ASSERT_EQ(registered.exitCode, 0) << registered.output;
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.made()) {
        GTEST_SKIP() << readOnly.why();
    }
    const ProgramResult created = RunProgram(BinPath("com_activate_probe"), {kComTestProgId});
    EXPECT_EQ(created.exitCode, 0) << created.output;
    EXPECT_EQ(created.output, "created\n");
}

// Only a missing registration is "not registered"; a registry that cannot be read says why.
TEST(ActivationRegistry, ARegistryFailureIsPassedThroughAsItIs) {
    const std::string folder = SandboxPath("broken-registry");
    OtherRegistry registry(folder);
    std::filesystem::create_directories(folder + "/HKLM.db-wal");
    // By ProgID, and by class identifier (which needs no ProgID lookup).
    for (const std::string& name : {std::string(kComTestProgId), GuidToString(ClsidComTest())}) {
        const ProgramResult created = RunProgram(BinPath("com_activate_probe"), {name});
        EXPECT_EQ(created.exitCode, 1);
        EXPECT_EQ(created.output.rfind("0x80040150 ", 0), 0u) << created.output;
        EXPECT_NE(
            created.output.find(folder + "/HKLM.db-wal cannot be used: it is a folder, not a regular file"),
            std::string::npos)
            << created.output;
        EXPECT_EQ(created.output.find("not registered"), std::string::npos) << created.output;
    }
}

}  // namespace
