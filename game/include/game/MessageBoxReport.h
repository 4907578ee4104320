#pragma once
// The game's failure reports as message boxes: the common report of the main window and of the
// scoring functions, and ShowError, which the speech module and the reader window use.
#include <string>
#include <string_view>
#include "game/ErrorReport.h"

class MessageBoxReport final : public ErrorReport {
public:
    // "Error: " number, a blank, description and tag; information icon, OK, the game's title.
    void CommonReport(const forms::Err& error, std::string_view tag) override;

    // The description, one blank and the tag; OK only, no icon, the application title. When that
    // box cannot be shown, a box of the same form tells why, tagged " ShowError()".
    static void ShowError(const std::string& description, std::string_view tag);
};

// The title every question and common report carries.
inline constexpr std::string_view GameTitle = "Accessible Quintor";
