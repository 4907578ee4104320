#include "ComTest.h"

#include "ComTestIds.h"

ComTest::ComTest(ComModule& module) : DispatchObject(&module), m_events(*Identity(), IidComTestEvents()) {}

HRESULT ComTest::Create(ComModule& module, const IID& iid, void** object) {
    return QueryNewObject(new ComTest(module), iid, object);
}

const DispatchTable<ComTest>& ComTest::DispatchMembers() {
    static const DispatchTable<ComTest> table = [] {
        DispatchTable<ComTest> t;
        t.Property(
            "Value", kDispidValue, VT_I2,
            [](ComTest& self, DispatchCall& call) {
                call.result = VARIANT::I2(self.m_value);
                return S_OK;
            },
            [](ComTest& self, DispatchCall& call) {
                self.m_value = call.args[0].iVal;
                return S_OK;
            });
        t.Property(
            "Enabled", DISPID_ENABLED, VT_BOOL,
            [](ComTest& self, DispatchCall& call) {
                call.result = VARIANT::Bool(self.m_enabled);
                return S_OK;
            },
            [](ComTest& self, DispatchCall& call) {
                self.m_enabled = call.args[0].boolVal != 0;
                return S_OK;
            });
        t.Property(
            "Caption", kDispidCaption, VT_BSTR,
            [](ComTest& self, DispatchCall& call) {
                call.result = VARIANT::Str(self.m_caption);
                return S_OK;
            },
            [](ComTest& self, DispatchCall& call) {
                self.m_caption = call.args[0].bstrVal;
                return S_OK;
            });
        t.Property("Count", kDispidCount, VT_I4, [](ComTest& self, DispatchCall& call) {
            call.result = VARIANT::I4(self.m_count);
            return S_OK;
        });
        t.Property(
            "BackColor", DISPID_BACKCOLOR, VT_I4,
            [](ComTest& self, DispatchCall& call) {
                call.result = VARIANT::Color(self.m_backColor);
                return S_OK;
            },
            [](ComTest& self, DispatchCall& call) {
                self.m_backColor = static_cast<OLE_COLOR>(call.args[0].lVal);
                return S_OK;
            });
        t.Property(
            "Picture", kDispidPicture, VT_DISPATCH,
            [](ComTest& self, DispatchCall& call) {
                call.result = VARIANT::Dispatch(self.m_picture.get());
                return S_OK;
            },
            [](ComTest& self, DispatchCall& call) {
                self.m_picture = ComPtr<IDispatch>(call.args[0].pdispVal);
                return S_OK;
            });
        t.Method("Add", kDispidAdd, VT_I4, {VT_I4, VT_I4}, [](ComTest& self, DispatchCall& call) {
            const std::int64_t sum = std::int64_t{call.args[0].lVal} + call.args[1].lVal;
            if (sum != static_cast<std::int32_t>(sum)) {
                return call.Raise(DISP_E_OVERFLOW, "Add: the sum does not fit in 32 bits", kComTestProgId);
            }
            ++self.m_count;
            call.result = VARIANT::I4(static_cast<std::int32_t>(sum));
            return S_OK;
        });
        t.Method("Fire", kDispidFire, VT_VOID, {VT_BOOL, VT_I2}, [](ComTest& self, DispatchCall& call) {
            return self.m_events.Fire(kDispidPing, call.args);
        });
        t.Method("Fail", kDispidFail, VT_VOID, {VT_BSTR}, [](ComTest&, DispatchCall& call) {
            return call.Raise(E_FAIL, call.args[0].bstrVal, kComTestProgId);
        });
        t.Method("Reset", kDispidReset, VT_VOID, {}, [](ComTest& self, DispatchCall&) {
            self.m_value = 1;
            self.m_count = 0;
            return S_OK;
        });
        return t;
    }();
    return table;
}

HRESULT ComTest::FindConnectionPoint(const IID& iid, IConnectionPoint** point) {
    if (!point) {
        return E_POINTER;
    }
    *point = nullptr;
    if (iid != IidComTestEvents()) {
        return CONNECT_E_NOCONNECTION;
    }
    *point = &m_events;
    m_events.AddRef();
    return S_OK;
}
