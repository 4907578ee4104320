/*
 * Checks late-bound calls on automation objects and run-time binding of library functions, above
 * all which error number and text each failure turns into. Recorder supplies the object side
 * through a dispatch table, and Object reaches its members by name or by identifier. RaisedBy
 * turns a thrown Err into a return value, so that a test can look at its number and description
 * together. The Declare tests need forms_declare_module to be loadable at run time and
 * forms_missing_library to be absent.
 */
#include "com/DispatchObject.h"
#include "forms/Declare.h"
#include "forms/Err.h"
#include "forms/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace forms {
namespace {

// A small automation object: one method that records, one that raises, one property.
class Recorder final : public DispatchObject<Recorder> {
public:
    static const DispatchTable<Recorder>& DispatchMembers() {
        // Built once, at the first call, and shared by all instances, so the handlers capture
        // nothing and get their instance as self.
        static const DispatchTable<Recorder> table =
            DispatchTable<Recorder>()
                .Method("SpeakString", 1, VT_VOID, {VT_BSTR},
                        [](Recorder& self, DispatchCall& call) {
                            self.spoken.push_back(call.args[0].bstrVal);
                            return S_OK;
                        })
                .Method("Silence", 2, VT_VOID, {},
                        [](Recorder&, DispatchCall& call) {
                            // This text travels with the failure code and comes out as the
                            // description of the Err that the caller catches.
                            return call.Raise(E_FAIL, "no speech engine", "Recorder");
                        })
                .Property(
                    "Rate", 3, VT_I2,
                    [](Recorder& self, DispatchCall& call) {
                        call.result = VARIANT::I2(self.rate);
                        return S_OK;
                    },
                    [](Recorder& self, DispatchCall& call) {
                        self.rate = call.args[0].iVal;
                        return S_OK;
                    });
        return table;
    }

    std::vector<std::string> spoken;
    std::int16_t rate = 5;
};

// Number 0 stands for "no throw", so a call that unexpectedly succeeds fails the number check.
// Exceptions of other types pass through.
template <class Call>
Err RaisedBy(Call call) {
    try {
        call();
    } catch (const Err& err) {
        return err;
    }
    return Err(0, "nothing raised");
}

TEST(ObjectCalls, ReachTheObjectByNameInAnyCaseAndByDispatchIdentifier) {
    auto* recorder = new Recorder;
    Object object{ComPtr<IDispatch>(recorder)};
    // The lower-case name finds SpeakString, the same member that identifier 1 reaches in the next
    // call, so both strings land in one list.
    object.Call("speakstring", {VARIANT::Str("Your dice ")});
    object.CallId(1, {VARIANT::Str("")});
    object.Let("Rate", VARIANT::I2(9));
    EXPECT_EQ(object.GetId(3).iVal, 9);
    EXPECT_EQ(recorder->spoken, (std::vector<std::string>{"Your dice ", ""}));
}

TEST(ObjectCalls, RaiseRuntimeErrorsForFailures) {
    Object object{ComPtr<IDispatch>(new Recorder)};
    const Err unknown = RaisedBy([&] { object.Call("Speak"); });
    EXPECT_EQ(unknown.Number(), 438);
    EXPECT_EQ(unknown.Description(), "Object doesn't support this property or method");

    const Err raised = RaisedBy([&] { object.Call("Silence"); });
    EXPECT_EQ(raised.Number(), static_cast<long>(E_FAIL));
    EXPECT_EQ(raised.Description(), "no speech engine");

    const Err badId = RaisedBy([&] { object.CallId(77); });
    EXPECT_EQ(badId.Number(), -2147352573);

    // An Object that was never set and one that has been reset behave alike: a call raises 91.
    Object nothing;
    EXPECT_EQ(RaisedBy([&] { nothing.Call("Silence"); }).Number(), 91);
    object.Reset();
    EXPECT_EQ(RaisedBy([&] { object.GetId(3); }).Number(), 91);
}

TEST(CreateObject, RaisesCantCreateObjectForAnUnregisteredProgId) {
    const Err err = RaisedBy([] { CreateObject("GWSpeak.Speak"); });
    EXPECT_EQ(err.Number(), 429);
    EXPECT_EQ(err.Description(), "ActiveX component can't create object");
}

TEST(Declare, BindsAtTheFirstCallAndStaysBound) {
    Declare<int(int, int)> add("forms_declare_module", "FormsTestAdd");
    EXPECT_FALSE(add.Bound());
    EXPECT_EQ(add(2, 40), 42);
    EXPECT_TRUE(add.Bound());
}

TEST(Declare, RaisesFileNotFoundAndEntryPointNotFound) {
    // Construction doesn't look for the library, so a wrong name raises only at the call and
    // leaves the declaration unbound.
    Declare<int(const char*, int)> say("forms_missing_library", "JFWSayString");
    const Err missingLibrary = RaisedBy([&] { say("hello", 0); });
    EXPECT_EQ(missingLibrary.Number(), 53);
    EXPECT_EQ(missingLibrary.Description(), "File not found: forms_missing_library");
    EXPECT_FALSE(say.Bound());

    Declare<int()> stop("forms_declare_module", "JFWStopSpeech");
    const Err missingEntry = RaisedBy([&] { stop(); });
    EXPECT_EQ(missingEntry.Number(), 453);
    EXPECT_EQ(missingEntry.Description(), "Can't find DLL entry point JFWStopSpeech in forms_declare_module");
}

}  // namespace
}  // namespace forms
