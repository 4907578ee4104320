#include "com/DispatchObject.h"

#include "support/TestDoubles.h"

#include <gtest/gtest.h>

namespace {

constexpr DISPID kValue = 1;
constexpr DISPID kSerial = 2;
constexpr DISPID kSubtract = 3;
constexpr DISPID kExplode = 4;

// Subtract is not commutative, so argument order shows.
class Gadget final : public DispatchObject<Gadget> {
public:
    static const DispatchTable<Gadget>& DispatchMembers() {
        static const DispatchTable<Gadget> table = [] {
            DispatchTable<Gadget> t;
            t.Property(
                "Value", kValue, VT_I2,
                [](Gadget& g, DispatchCall& c) {
                    c.result = VARIANT::I2(g.value);
                    return S_OK;
                },
                [](Gadget& g, DispatchCall& c) {
                    g.value = c.args[0].iVal;
                    return S_OK;
                });
            t.Property("Serial", kSerial, VT_BSTR, [](Gadget&, DispatchCall& c) {
                c.result = VARIANT::Str("G-1");
                return S_OK;
            });
            t.Method("Subtract", kSubtract, VT_I4, {VT_I4, VT_I2}, [](Gadget&, DispatchCall& c) {
                c.result = VARIANT::I4(c.args[0].lVal - c.args[1].iVal);
                return S_OK;
            });
            t.Method("Explode", kExplode, VT_VOID, {VT_VARIANT},
                     [](Gadget&, DispatchCall& c) { return c.Raise(E_FAIL, "it blew up", "Gadget"); });
            return t;
        }();
        return table;
    }
    std::int16_t value = 0;
};

class DispatchTableTest : public ::testing::Test {
protected:
    ComPtr<Gadget> gadget = ComPtr<Gadget>(new Gadget);
    IDispatch* dispatch() { return gadget.get(); }
};

TEST_F(DispatchTableTest, FindsNamesWithoutRegardToCase) {
    for (const std::string name : {"Subtract", "subtract", "SUBTRACT"}) {
        DISPID id = 0;
        EXPECT_EQ(dispatch()->GetIDsOfNames(GUID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        EXPECT_EQ(id, kSubtract) << name;
    }
    const std::string unknown = "Add";
    DISPID id = 0;
    EXPECT_EQ(dispatch()->GetIDsOfNames(GUID_NULL, &unknown, 1, LOCALE_USER_DEFAULT, &id),
              DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST_F(DispatchTableTest, PutConvertsAndGetReturnsTheValue) {
    ASSERT_EQ(DispPutProperty(dispatch(), kValue, VARIANT::Str("9")), S_OK);
    EXPECT_EQ(gadget->value, 9);
    VARIANT got;
    ASSERT_EQ(DispGetProperty(dispatch(), kValue, &got), S_OK);
    EXPECT_EQ(got.vt, VT_I2);
    EXPECT_EQ(got.iVal, 9);
    // Script hosts read a property with a method call.
    VARIANT asMethod;
    ASSERT_EQ(DispInvoke(dispatch(), kValue, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &asMethod), S_OK);
    EXPECT_EQ(asMethod.iVal, 9);
}

TEST_F(DispatchTableTest, MethodsTakeArgumentsInNaturalOrderByIdAndByName) {
    VARIANT result;
    ASSERT_EQ(
        DispInvoke(dispatch(), kSubtract, DISPATCH_METHOD, {VARIANT::I4(10), VARIANT::Str("3")}, &result),
        S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 7);
    ASSERT_EQ(
        DispCallByName(dispatch(), "subTRACT", DISPATCH_METHOD, {VARIANT::I2(1), VARIANT::I2(5)}, &result),
        S_OK);
    EXPECT_EQ(result.lVal, -4);
    EXPECT_EQ(DispCallByName(dispatch(), "Multiply", DISPATCH_METHOD, {}, &result), DISP_E_UNKNOWNNAME);
}

struct BadCall {
    const char* what;
    DISPID id;
    WORD flags;
    std::vector<VARIANT> args;  // as passed, last argument first
    std::vector<DISPID> named;
    HRESULT hr;
    UINT argErr;
};

TEST_F(DispatchTableTest, RefusesBadCallsWithThePlatformsCodes) {
    constexpr UINT kUntouched = 99;
    const DISPID put = DISPID_PROPERTYPUT;
    const BadCall cases[] = {
        {"unknown identifier", 77, DISPATCH_METHOD, {}, {}, DISP_E_MEMBERNOTFOUND, kUntouched},
        {"too few arguments",
         kSubtract,
         DISPATCH_METHOD,
         {VARIANT::I4(1)},
         {},
         DISP_E_BADPARAMCOUNT,
         kUntouched},
        {"too many arguments",
         kSubtract,
         DISPATCH_METHOD,
         {VARIANT::I4(1), VARIANT::I4(1), VARIANT::I4(1)},
         {},
         DISP_E_BADPARAMCOUNT,
         kUntouched},
        {"second argument not a number",
         kSubtract,
         DISPATCH_METHOD,
         {VARIANT::Str("x"), VARIANT::I4(1)},
         {},
         DISP_E_TYPEMISMATCH,
         0},
        {"first argument not a number",
         kSubtract,
         DISPATCH_METHOD,
         {VARIANT::I4(1), VARIANT::Str("x")},
         {},
         DISP_E_TYPEMISMATCH,
         1},
        {"second argument too big for a short",
         kSubtract,
         DISPATCH_METHOD,
         {VARIANT::I4(70000), VARIANT::I4(1)},
         {},
         DISP_E_OVERFLOW,
         0},
        {"named arguments on a method",
         kSubtract,
         DISPATCH_METHOD,
         {VARIANT::I4(1), VARIANT::I4(1)},
         {put},
         DISP_E_NONAMEDARGS,
         kUntouched},
        {"put of a read-only property",
         kSerial,
         DISPATCH_PROPERTYPUT,
         {VARIANT::Str("x")},
         {put},
         DISP_E_MEMBERNOTFOUND,
         kUntouched},
        {"put without the named argument",
         kValue,
         DISPATCH_PROPERTYPUT,
         {VARIANT::I2(1)},
         {},
         DISP_E_PARAMNOTFOUND,
         kUntouched},
        {"put with two values",
         kValue,
         DISPATCH_PROPERTYPUT,
         {VARIANT::I2(1), VARIANT::I2(2)},
         {put},
         DISP_E_BADPARAMCOUNT,
         kUntouched},
        {"put of a value that is no number",
         kValue,
         DISPATCH_PROPERTYPUT,
         {VARIANT::Str("nine")},
         {put},
         DISP_E_TYPEMISMATCH,
         0},
        {"get with an argument",
         kValue,
         DISPATCH_PROPERTYGET,
         {VARIANT::I2(1)},
         {},
         DISP_E_BADPARAMCOUNT,
         kUntouched},
        {"method called as a property get",
         kSubtract,
         DISPATCH_PROPERTYGET,
         {},
         {},
         DISP_E_MEMBERNOTFOUND,
         kUntouched},
    };
    for (const BadCall& c : cases) {
        std::vector<VARIANT> args = c.args;
        std::vector<DISPID> named = c.named;
        DISPPARAMS params{args.data(), named.data(), static_cast<UINT>(args.size()),
                          static_cast<UINT>(named.size())};
        VARIANT result;
        UINT argErr = kUntouched;
        EXPECT_EQ(dispatch()->Invoke(c.id, GUID_NULL, 0, c.flags, &params, &result, nullptr, &argErr), c.hr)
            << c.what;
        EXPECT_EQ(argErr, c.argErr) << c.what;
        EXPECT_EQ(result.vt, VT_EMPTY) << c.what;
    }
    EXPECT_EQ(gadget->value, 0) << "a refused put changed the property";
}

TEST_F(DispatchTableTest, HandlerExceptionFillsExceptionInfo) {
    EXCEPINFO excep;
    EXPECT_EQ(DispInvoke(dispatch(), kExplode, DISPATCH_METHOD, {VARIANT::I2(1)}, nullptr, &excep),
              DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_FAIL);
    EXPECT_EQ(excep.bstrDescription, "it blew up");
    EXPECT_EQ(excep.bstrSource, "Gadget");
    // A caller that gives no exception information still learns of the failure.
    EXPECT_EQ(DispInvoke(dispatch(), kExplode, DISPATCH_METHOD, {VARIANT::I2(1)}), DISP_E_EXCEPTION);
}

TEST_F(DispatchTableTest, QueryInterfaceAnswersOnlyWhatTheObjectCarries) {
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(gadget->QueryInterface(IUnknown::iid(), unknown.put_void()), S_OK);
    ComPtr<IDispatch> viaUnknown;
    ASSERT_EQ(unknown->QueryInterface(IDispatch::iid(), viaUnknown.put_void()), S_OK);
    EXPECT_EQ(viaUnknown.get(), dispatch());
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(gadget->QueryInterface(IPlain::iid(), &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    UINT count = 7;
    EXPECT_EQ(dispatch()->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

}  // namespace
