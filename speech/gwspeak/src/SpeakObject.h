#pragma once
// The automation object "GWSpeak.Speak": SpeakString (text) queues the text after what is being
// spoken and returns at once; Silence stops it and drops the queue. Called by name through
// its dispatch interface.
#include "com/ComModule.h"
#include "com/DispatchObject.h"

class SpeakObject final : public DispatchObject<SpeakObject> {
public:
    static const CLSID& clsid();
    static constexpr const char* progId = "GWSpeak.Speak";

    static HRESULT Create(ComModule& module, const IID& iid, void** object);
    static const DispatchTable<SpeakObject>& DispatchMembers();

private:
    explicit SpeakObject(ComModule& module) : DispatchObject<SpeakObject>(&module) {}
    HRESULT SpeakString(DispatchCall& call);
    HRESULT Silence(DispatchCall& call);
};
