// "GWSpeak.Speak" as the game reaches it: registered with regsvr, created by ProgID, called by
// name. This machine has no audio device: the calls still succeed and say so once.
#include "com/Activation.h"
#include "com/Dispatch.h"
#include "sys/Errors.h"
#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

class SpeakObject : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(RunProgram(BinPath("regsvr"), {"/s", BinPath("gwspeak.so")}).exitCode, 0);
        CoInitialize(nullptr);
    }
};

TEST_F(SpeakObject, IsCreatedByProgIdAndSpeaksAndSilencesByName) {
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID("GWSpeak.Speak", &clsid), S_OK);
    ComPtr<IDispatch> speech;
    ASSERT_EQ(CoCreateInstanceAs(clsid, &speech), S_OK) << GetLastErrorText();

    testing::internal::CaptureStderr();
    VARIANT result;
    EXPECT_EQ(
        DispCallByName(speech.get(), "SpeakString", DISPATCH_METHOD, {VARIANT::Str("Your dice ")}, &result),
        S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    EXPECT_EQ(DispCallByName(speech.get(), "speakstring", DISPATCH_METHOD, {VARIANT::Str("Score ")}), S_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(DispCallByName(speech.get(), "Silence", DISPATCH_METHOD, {}), S_OK);
    const std::string errors = testing::internal::GetCapturedStderr();
    if (errors.find("no audio device") != std::string::npos) {
        EXPECT_EQ(errors.find("no audio device"), errors.rfind("no audio device")) << errors;
    }
}

TEST_F(SpeakObject, RefusesCallsItDoesNotKnow) {
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID("GWSpeak.Speak", &clsid), S_OK);
    ComPtr<IDispatch> speech;
    ASSERT_EQ(CoCreateInstanceAs(clsid, &speech), S_OK);
    EXPECT_EQ(DispCallByName(speech.get(), "Shout", DISPATCH_METHOD, {}), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(DispCallByName(speech.get(), "SpeakString", DISPATCH_METHOD, {}), DISP_E_BADPARAMCOUNT);
}

}  // namespace
