#include "com/Variant.h"

#include "support/TestDoubles.h"

#include <gtest/gtest.h>

namespace {

// The object counts one reference of the test's own; each holding variant adds one.
TEST(Variant, CopiesAddAndClearsReleaseReferences) {
    ComPtr<RecordingSink> sink = ComPtr<RecordingSink>(new RecordingSink);
    ASSERT_EQ(sink->RefCount(), 1u);
    {
        VARIANT held = VARIANT::Dispatch(sink.get());
        EXPECT_EQ(sink->RefCount(), 2u);
        VARIANT copy = held;
        EXPECT_EQ(sink->RefCount(), 3u);
        VARIANT moved = std::move(copy);
        EXPECT_EQ(sink->RefCount(), 3u);
        EXPECT_EQ(copy.vt, VT_EMPTY);  // NOLINT(bugprone-use-after-move): the emptied source is the point
        moved = VARIANT::I2(4);        // assignment releases what was held
        EXPECT_EQ(sink->RefCount(), 2u);
        const VARIANT& same = held;
        held = same;  // self-assignment keeps the one reference
        EXPECT_EQ(sink->RefCount(), 2u);
        VariantClear(&held);
        EXPECT_EQ(held.vt, VT_EMPTY);
        EXPECT_EQ(sink->RefCount(), 1u);
        held = VARIANT::Dispatch(sink.get());
    }
    EXPECT_EQ(sink->RefCount(), 1u);
}

struct Conversion {
    const char* what;
    VARIANT from;
    VARTYPE to;
    HRESULT hr;
    VARIANT expected;
};

::testing::AssertionResult SameValue(const VARIANT& a, const VARIANT& b) {
    if (a.vt != b.vt) {
        return ::testing::AssertionFailure() << "vt " << a.vt << " vs " << b.vt;
    }
    bool same = true;
    switch (a.vt) {
    case VT_I2: same = a.iVal == b.iVal; break;
    case VT_I4: same = a.lVal == b.lVal; break;
    case VT_R4: same = a.fltVal == b.fltVal; break;
    case VT_R8: same = a.dblVal == b.dblVal; break;
    case VT_BOOL: same = a.boolVal == b.boolVal; break;
    case VT_UI1: same = a.bVal == b.bVal; break;
    case VT_BSTR: same = a.bstrVal == b.bstrVal; break;
    default: break;
    }
    if (!same) {
        return ::testing::AssertionFailure() << "values differ (text \"" << a.bstrVal << "\" vs \""
                                             << b.bstrVal << "\", i4 " << a.lVal << " vs " << b.lVal << ")";
    }
    return ::testing::AssertionSuccess();
}

VARIANT R8(double v) {
    VARIANT r;
    r.vt = VT_R8;
    r.dblVal = v;
    return r;
}

VARIANT Null() {
    VARIANT r;
    r.vt = VT_NULL;
    return r;
}

VARIANT UI1(std::uint8_t v) {
    VARIANT r;
    r.vt = VT_UI1;
    r.bVal = v;
    return r;
}

TEST(Variant, ChangeTypeFollowsThePlatformsRules) {
    const VARIANT none;
    const Conversion cases[] = {
        {"digit text to short", VARIANT::Str("9"), VT_I2, S_OK, VARIANT::I2(9)},
        {"blanks around a number", VARIANT::Str(" -12 "), VT_I4, S_OK, VARIANT::I4(-12)},
        {"exponent text", VARIANT::Str("1e3"), VT_I2, S_OK, VARIANT::I2(1000)},
        {"fraction text rounds to even", VARIANT::Str("2.5"), VT_I2, S_OK, VARIANT::I2(2)},
        {"letters", VARIANT::Str("abc"), VT_I2, DISP_E_TYPEMISMATCH, none},
        {"empty text", VARIANT::Str(""), VT_I2, DISP_E_TYPEMISMATCH, none},
        {"hex text is not a number", VARIANT::Str("0x10"), VT_I4, DISP_E_TYPEMISMATCH, none},
        {"text beyond short", VARIANT::Str("40000"), VT_I2, DISP_E_OVERFLOW, none},
        {"long beyond short", VARIANT::I4(32768), VT_I2, DISP_E_OVERFLOW, none},
        {"long at the short limit", VARIANT::I4(-32768), VT_I2, S_OK, VARIANT::I2(-32768)},
        {"negative to byte", VARIANT::I4(-1), VT_UI1, DISP_E_OVERFLOW, none},
        {"byte to short", UI1(200), VT_I2, S_OK, VARIANT::I2(200)},
        {"double beyond float", R8(1e40), VT_R4, DISP_E_OVERFLOW, none},
        {"half rounds down to even", VARIANT::R4(2.5f), VT_I2, S_OK, VARIANT::I2(2)},
        {"half rounds up to even", VARIANT::R4(3.5f), VT_I2, S_OK, VARIANT::I2(4)},
        {"negative half to even", VARIANT::R4(-2.5f), VT_I4, S_OK, VARIANT::I4(-2)},
        {"true is -1", VARIANT::Bool(true), VT_I2, S_OK, VARIANT::I2(-1)},
        {"false is 0", VARIANT::Bool(false), VT_I4, S_OK, VARIANT::I4(0)},
        {"nonzero is true", VARIANT::I2(5), VT_BOOL, S_OK, VARIANT::Bool(true)},
        {"zero is false", VARIANT::I2(0), VT_BOOL, S_OK, VARIANT::Bool(false)},
        {"True text", VARIANT::Str("True"), VT_BOOL, S_OK, VARIANT::Bool(true)},
        {"false text any case", VARIANT::Str("fAlSe"), VT_BOOL, S_OK, VARIANT::Bool(false)},
        {"numeric text to boolean", VARIANT::Str("0"), VT_BOOL, S_OK, VARIANT::Bool(false)},
        {"other text to boolean", VARIANT::Str("yes"), VT_BOOL, DISP_E_TYPEMISMATCH, none},
        {"short to text", VARIANT::I2(-7), VT_BSTR, S_OK, VARIANT::Str("-7")},
        {"float to text", VARIANT::R4(1.5f), VT_BSTR, S_OK, VARIANT::Str("1.5")},
        {"boolean to text", VARIANT::Bool(true), VT_BSTR, S_OK, VARIANT::Str("True")},
        {"colour bits to text", VARIANT::Color(0x80000005), VT_BSTR, S_OK, VARIANT::Str("-2147483643")},
        {"empty to number", none, VT_I4, S_OK, VARIANT::I4(0)},
        {"empty to text", none, VT_BSTR, S_OK, VARIANT::Str("")},
        {"null has no value", Null(), VT_I2, DISP_E_TYPEMISMATCH, none},
        {"error code has no value", VARIANT::Error(E_FAIL), VT_I4, DISP_E_TYPEMISMATCH, none},
        {"no such target", VARIANT::I2(1), VT_VOID, DISP_E_BADVARTYPE, none},
    };
    for (const Conversion& c : cases) {
        VARIANT out = VARIANT::Str("untouched");
        const HRESULT hr = VariantChangeType(&out, &c.from, 0, c.to);
        EXPECT_EQ(hr, c.hr) << c.what;
        if (SUCCEEDED(c.hr)) {
            EXPECT_TRUE(SameValue(out, c.expected)) << c.what;
        } else {
            EXPECT_TRUE(SameValue(out, VARIANT::Str("untouched")))
                << c.what << ": a failure changed the output";
        }
    }
}

TEST(Variant, ChangeTypeInPlace) {
    VARIANT v = VARIANT::Str("42");
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I2), S_OK);
    EXPECT_TRUE(SameValue(v, VARIANT::I2(42)));
}

TEST(Variant, ReferencesConvertThroughQueryInterface) {
    ComPtr<RecordingSink> sink = ComPtr<RecordingSink>(new RecordingSink);
    const VARIANT unknown = VARIANT::Unknown(sink.get());
    VARIANT dispatch;
    ASSERT_EQ(VariantChangeType(&dispatch, &unknown, 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(dispatch.vt, VT_DISPATCH);
    EXPECT_EQ(static_cast<IDispatch*>(sink.get()), dispatch.pdispVal);
    EXPECT_EQ(sink->RefCount(), 3u);

    ComPtr<PlainObject> plain = ComPtr<PlainObject>(new PlainObject);
    const VARIANT noDispatch = VARIANT::Unknown(plain.get());
    EXPECT_EQ(VariantChangeType(&dispatch, &noDispatch, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&dispatch, &unknown, 0, VT_I4), DISP_E_TYPEMISMATCH);
    const VARIANT number = VARIANT::I4(3);
    EXPECT_EQ(VariantChangeType(&dispatch, &number, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
}

}  // namespace
