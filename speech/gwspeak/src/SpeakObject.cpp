#include "SpeakObject.h"

#include "SpeechEngine.h"

namespace {
constexpr DISPID kSpeakString = 1;
constexpr DISPID kSilence = 2;
}  // namespace

const CLSID& SpeakObject::clsid() {
    static const CLSID id = MakeGuid("{6C1B4F52-3E7A-4D2B-9A51-2F0C8E5D7A31}");
    return id;
}

HRESULT SpeakObject::Create(ComModule& module, const IID& iid, void** object) {
    return QueryNewObject(new SpeakObject(module), iid, object);
}

const DispatchTable<SpeakObject>& SpeakObject::DispatchMembers() {
    static const DispatchTable<SpeakObject> table = [] {
        DispatchTable<SpeakObject> t;
        t.Method("SpeakString", kSpeakString, VT_BOOL, {VT_BSTR},
                 [](SpeakObject& self, DispatchCall& call) { return self.SpeakString(call); });
        t.Method("Silence", kSilence, VT_BOOL, {},
                 [](SpeakObject& self, DispatchCall& call) { return self.Silence(call); });
        return t;
    }();
    return table;
}

HRESULT SpeakObject::SpeakString(DispatchCall& call) {
    call.result = VARIANT::Bool(SpeechEngine::instance().speak(call.args[0].bstrVal));
    return S_OK;
}

HRESULT SpeakObject::Silence(DispatchCall& call) {
    call.result = VARIANT::Bool(SpeechEngine::instance().silence());
    return S_OK;
}
