#pragma once
// How a game procedure reports a failure it caught. The windows supply the message boxes; the
// rules only say which procedure failed and why.
#include <forms/Err.h>
#include <string_view>

class ErrorReport {
public:
    virtual ~ErrorReport() = default;
    // The common report: "Error: " number, a blank, the description and the tag (" in Name()").
    virtual void CommonReport(const forms::Err& error, std::string_view tag) = 0;

protected:
    ErrorReport() = default;
    ErrorReport(const ErrorReport&) = default;
    ErrorReport& operator=(const ErrorReport&) = default;
};

// Runs `body`; a failure inside it gets the common report under `tag` and the result 0.
template <class Body>
auto Reported(ErrorReport& report, std::string_view tag, Body body) -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        report.CommonReport(forms::Err::Current(), tag);
        return decltype(body())();
    }
}
