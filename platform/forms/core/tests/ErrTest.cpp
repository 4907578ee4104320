#include "forms/Err.h"
#include "forms/Strings.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace forms {
namespace {

struct StatusCase {
    HRESULT status;
    long number;
    const char* description;
};

TEST(ErrFromHResult, MapsKnownStatusesAndShowsOthersAsNegativeNumbers) {
    const StatusCase cases[] = {
        {DISP_E_UNKNOWNNAME, 438, "Object doesn't support this property or method"},
        {DISP_E_TYPEMISMATCH, 13, "Type mismatch"},
        {DISP_E_OVERFLOW, 6, "Overflow"},
        {E_OUTOFMEMORY, 7, "Out of memory"},
        {DISP_E_BADPARAMCOUNT, 450, "Wrong number of arguments or invalid property assignment"},
        {DISP_E_MEMBERNOTFOUND, -2147352573, "Automation error"},
        {E_FAIL, -2147467259, "Automation error"},
    };
    for (const StatusCase& c : cases) {
        const Err err = Err::FromHResult(c.status);
        EXPECT_EQ(err.Number(), c.number) << HResultToHex(c.status);
        EXPECT_EQ(err.Description(), c.description) << HResultToHex(c.status);
    }
}

TEST(ErrFromHResult, TakesTheObjectsOwnErrorFromTheExceptionInformation) {
    EXCEPINFO withCode;
    withCode.wCode = 1001;
    withCode.bstrDescription = "The speech engine is busy";
    withCode.bstrSource = "GWSpeak";
    const Err own = Err::FromHResult(DISP_E_EXCEPTION, &withCode);
    EXPECT_EQ(own.Number(), 1001);
    EXPECT_EQ(own.Description(), "The speech engine is busy");
    EXPECT_EQ(own.Source(), "GWSpeak");

    EXCEPINFO withStatus;
    withStatus.scode = DISP_E_TYPEMISMATCH;
    const Err mapped = Err::FromHResult(DISP_E_EXCEPTION, &withStatus);
    EXPECT_EQ(mapped.Number(), 13);
    EXPECT_EQ(mapped.Description(), "Type mismatch");
}

TEST(ErrCurrent, TurnsTheHandledExceptionIntoARuntimeError) {
    auto current = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return Err::Current();
        }
        return Err(0);
    };
    EXPECT_EQ(current([] { Err::Raise(91); }).Description(),
              "Object variable or With block variable not set");
    EXPECT_EQ(current([] { throw std::bad_alloc(); }).Number(), 7);
    EXPECT_EQ(current([] { throw std::out_of_range("x"); }).Number(), 9);
    const Err other = current([] { throw std::runtime_error("disk on fire"); });
    EXPECT_EQ(other.Number(), 5);
    EXPECT_EQ(other.Description(), "disk on fire");
}

TEST(ErrObject, ClearResetsNumberAndTexts) {
    Err err(429, "", "CreateObject");
    EXPECT_EQ(err.Description(), "ActiveX component can't create object");
    err.Clear();
    EXPECT_EQ(err.Number(), 0);
    EXPECT_EQ(err.Description(), "");
    EXPECT_EQ(err.Source(), "");
}

TEST(Strings, StrReservesTheSignPlaceAndTrimRemovesBlanksOnly) {
    EXPECT_EQ("Roll number " + Str(Integer(3)), "Roll number  3");
    EXPECT_EQ(Str(-4L), "-4");
    EXPECT_EQ(CStr(Integer(25)), "25");
    EXPECT_EQ(Trim("  WE \t "), "WE \t");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(LTrim(" a "), "a ");
    EXPECT_EQ(RTrim(" a "), " a");
}

}  // namespace
}  // namespace forms
