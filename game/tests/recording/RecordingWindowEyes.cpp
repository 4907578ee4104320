// A Window-Eyes speech object that records instead of speaking, served by an in-process module
// that the tests register under the ProgID "GWSpeak.Speak" in their own registry. Each object
// tags its lines with its serial number, so a test sees when a new object replaced the old one.
#include "RecordingIds.h"
#include "SpeechLog.h"

#include <com/ClassFactory.h>
#include <com/DispatchObject.h>

namespace {

ComModule g_module;
int g_objects = 0;

const CLSID kClsid = MakeGuid(RecordingWindowEyesClsid);

class RecordingSpeak final : public DispatchObject<RecordingSpeak> {
public:
    explicit RecordingSpeak(ComModule& module) : DispatchObject(&module), m_serial(++g_objects) {
        Log("created");
    }
    ~RecordingSpeak() override { Log("released"); }

    static HRESULT Create(ComModule& module, const IID& iid, void** object) {
        return QueryNewObject(new RecordingSpeak(module), iid, object);
    }

    static const DispatchTable<RecordingSpeak>& DispatchMembers() {
        static const DispatchTable<RecordingSpeak> table = [] {
            DispatchTable<RecordingSpeak> t;
            t.Method("SpeakString", 1, VT_VOID, {VT_BSTR}, [](RecordingSpeak& self, DispatchCall& c) {
                self.Log("SpeakString " + c.args[0].bstrVal);
                return S_OK;
            });
            t.Method("Silence", 2, VT_VOID, {}, [](RecordingSpeak& self, DispatchCall&) {
                self.Log("Silence");
                return S_OK;
            });
            return t;
        }();
        return table;
    }

private:
    void Log(const std::string& what) const { AppendSpeechLog("WE" + std::to_string(m_serial) + " " + what); }

    int m_serial;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& clsid,
                                                                            const IID& iid, void** object) {
    return ClassFactory::Serve(g_module, clsid, iid, object, {{kClsid, &RecordingSpeak::Create}});
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return g_module.CanUnloadNow();
}
