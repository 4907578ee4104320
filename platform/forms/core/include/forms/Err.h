#pragma once
// The runtime error object. Runtime procedures throw it; game procedures catch it and report
// Number() and Description(). It never crosses a module boundary (com calls return status codes).
#include <exception>
#include <string>
#include "com/Dispatch.h"

namespace forms {

class Err : public std::exception {
public:
    // An empty description takes the runtime's standard text for the number.
    explicit Err(long number, std::string description = {}, std::string source = {});

    long Number() const { return m_number; }
    const std::string& Description() const { return m_description; }
    const std::string& Source() const { return m_source; }
    // Back to "no error": number 0, empty texts.
    void Clear();
    const char* what() const noexcept override { return m_description.c_str(); }

    [[noreturn]] static void Raise(long number, std::string description = {}, std::string source = {});

    // The runtime's text for a number ("Overflow" for 6, ...); unknown numbers get
    // "Application-defined or object-defined error".
    static std::string StandardDescription(long number);

    // The error a failed automation call raises: known status codes map to runtime numbers
    // (DISP_E_UNKNOWNNAME 438, DISP_E_TYPEMISMATCH 13, DISP_E_OVERFLOW 6, ...); DISP_E_EXCEPTION
    // takes the object's own number and text from `excep`; any other code becomes its value as a
    // negative number with the description "Automation error".
    static Err FromHResult(HRESULT hr, const EXCEPINFO* excep = nullptr);

    // Inside a catch block: the exception being handled as a runtime error (an Err as it is,
    // std::bad_alloc as 7, std::out_of_range as 9, std::overflow_error as 6, any other as 5 with
    // its own text).
    static Err Current();

private:
    long m_number;
    std::string m_description;
    std::string m_source;
};

// Runtime error numbers the runtime raises.
constexpr long vbErrInvalidProcedureCall = 5;
constexpr long vbErrOverflow = 6;
constexpr long vbErrOutOfMemory = 7;
constexpr long vbErrSubscriptOutOfRange = 9;
constexpr long vbErrDivisionByZero = 11;
constexpr long vbErrTypeMismatch = 13;
constexpr long vbErrLoadingDll = 48;
constexpr long vbErrFileNotFound = 53;
constexpr long vbErrObjectNotSet = 91;
constexpr long vbErrComponentNotRegistered = 339;
constexpr long vbErrInvalidPropertyValue = 380;
constexpr long vbErrInvalidPropertyArrayIndex = 381;
constexpr long vbErrCantCreateObject = 429;
constexpr long vbErrObjectDoesntSupport = 438;
constexpr long vbErrEntryPointNotFound = 453;

}  // namespace forms
