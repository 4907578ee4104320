#pragma once
// Variants with the types the system passes through dispatch interfaces. A VARIANT owns its
// string and holds a reference on a dispatch or unknown pointer; copies add a reference.
#include <cstdint>
#include <string>
#include "com/Unknown.h"

#pragma GCC visibility push(default)

struct IDispatch;

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using DISPID = std::int32_t;
using LCID = std::uint32_t;
using OLE_COLOR = std::uint32_t;  // 0x00BBGGRR, or 0x80000000 | system colour index

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R4 = 4;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_VARIANT = 12;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_UI4 = 19;
constexpr VARTYPE VT_VOID = 24;
constexpr VARTYPE VT_HRESULT = 25;
constexpr VARTYPE VT_USERDEFINED = 29;  // in type descriptions only (OLE_COLOR, picture types)

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    union {
        std::int16_t iVal;
        std::int32_t lVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        std::uint8_t bVal;
        std::uint32_t ulVal;
        IDispatch* pdispVal;
        IUnknown* punkVal;
    };
    std::string bstrVal;  // VT_BSTR: UTF-8 text

    VARIANT() : lVal(0) {}
    VARIANT(const VARIANT& other);
    VARIANT(VARIANT&& other) noexcept;
    VARIANT& operator=(const VARIANT& other);
    VARIANT& operator=(VARIANT&& other) noexcept;
    ~VARIANT();

    static VARIANT I2(std::int16_t v);
    static VARIANT I4(std::int32_t v);
    static VARIANT R4(float v);
    static VARIANT Bool(bool v);
    static VARIANT Str(std::string v);
    static VARIANT Dispatch(IDispatch* v);  // adds a reference
    static VARIANT Unknown(IUnknown* v);    // adds a reference
    static VARIANT Error(HRESULT v);
    static VARIANT Color(OLE_COLOR v);  // VT_I4 holding the colour bits
};

// Releases what the variant holds and makes it VT_EMPTY.
HRESULT VariantClear(VARIANT* v);
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);

// Conversions between the types above: numbers between each other (out of range:
// DISP_E_OVERFLOW), strings to and from numbers and booleans ("9" -> VT_I2 9, "True"/"False",
// numbers rounded to even), booleans as -1/0; anything else DISP_E_TYPEMISMATCH. dest may equal src.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, std::uint16_t flags, VARTYPE vt);

#pragma GCC visibility pop
