#pragma once
// The test module's one class: a few properties of the types controls use, methods with and
// without arguments, one that raises an exception, and an event interface fired on request.
#include "com/ConnectionPointImpl.h"
#include "com/DispatchObject.h"

class ComTest final : public DispatchObject<ComTest, IConnectionPointContainer> {
public:
    static HRESULT Create(ComModule& module, const IID& iid, void** object);
    static const DispatchTable<ComTest>& DispatchMembers();

    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override;

private:
    explicit ComTest(ComModule& module);

    std::int16_t m_value = 1;
    bool m_enabled = true;
    std::string m_caption;
    std::int32_t m_count = 0;  // successful Add calls since the last Reset
    OLE_COLOR m_backColor = 0x80000005;
    ComPtr<IDispatch> m_picture;
    ConnectionPointImpl m_events;
};
