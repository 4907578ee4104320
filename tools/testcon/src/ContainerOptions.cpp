/*
 * Turns the argument list into a ContainerOptions value in one pass from left to right, stopping
 * at the first argument it cannot use. The helpers check placements and colours strictly, so a
 * number with anything left over is refused rather than cut short. Failure travels up as nullopt,
 * and only Parse puts it into words for the user.
 */
#include "ContainerOptions.h"

#include <charconv>

namespace {

// The whole text must be a number: from_chars stops at the first foreign character, so "12px" ends
// before the end and is refused. Empty text and a leading space or plus sign fail too, while a
// minus sign is accepted. *value may have been changed even when the result is false.
bool parseInt(const std::string& text, int* value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end;
}

// "CLASS", "CLASS@X,Y" or "CLASS@X,Y,WxH".
std::optional<Placement> parsePlacement(const std::string& text) {
    Placement placement;
    const auto at = text.rfind('@');
    // Without an "@" the position is npos and substr takes the whole text as the class.
    placement.classId = text.substr(0, at);
    if (placement.classId.empty()) {
        return std::nullopt;
    }
    if (at == std::string::npos) {
        return placement;
    }
    const std::string where = text.substr(at + 1);
    const auto comma1 = where.find(',');
    // With no first comma the search starts at npos and finds nothing, so comma2 is npos as well.
    const auto comma2 = where.find(',', comma1 == std::string::npos ? comma1 : comma1 + 1);
    const std::string size = comma2 == std::string::npos ? "" : where.substr(comma2 + 1);
    // For "CLASS@20,30,86x103" the commas are at 2 and 5, so x is "20", y is the two characters
    // "30" and size is "86x103". Without a second comma the length is huge and substr cuts it at
    // the end of the text.
    if (comma1 == std::string::npos || !parseInt(where.substr(0, comma1), &placement.x) ||
        !parseInt(where.substr(comma1 + 1, comma2 - comma1 - 1), &placement.y)) {
        return std::nullopt;
    }
    // Once the second comma is there a size must follow, so "20,30," is refused. Both sides must
    // be positive because 0 already means the control's own size.
    if (comma2 != std::string::npos) {
        const auto by = size.find('x');
        if (by == std::string::npos || !parseInt(size.substr(0, by), &placement.width) ||
            !parseInt(size.substr(by + 1), &placement.height) || placement.width <= 0 ||
            placement.height <= 0) {
            return std::nullopt;
        }
    }
    return placement;
}

std::optional<unsigned> parseColour(std::string text) {
    if (!text.empty() && text[0] == '#') {
        text.erase(0, 1);
    }
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
    // The length test demands all six digits, so "FFF" is refused, and the end test catches
    // "0x1234", where reading stops at the "x". "#C0C0C0" gives 0xC0C0C0.
    if (text.size() != 6 || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

const char* ContainerOptions::Usage() {
    return "usage: testcon [--design] [--background RRGGBB] [--control CLASS[@X,Y[,WxH]]]...\n"
           "               [--screenshot FILE]\n"
           "  CLASS is a ProgID or a braced class identifier; X, Y, W and H are pixels.\n";
}

std::optional<ContainerOptions> ContainerOptions::Parse(const std::vector<std::string>& args,
                                                        std::string* error) {
    ContainerOptions line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that lacks its value matches none of the branches that need one and ends in
        // the last branch, hence "unknown or incomplete" there.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--design") {
            line.mode = ContainerMode::Design;
        } else if (arg == "--background" && hasValue) {
            // The index moves on to the value here, so args[i] in the message below is the value
            // and not the option. A repeated --background replaces the earlier one, while each
            // --control adds another.
            line.background = parseColour(args[++i]);
            if (!line.background) {
                *error = "--background wants a colour as RRGGBB, not \"" + args[i] + "\"";
                return std::nullopt;
            }
        } else if (arg == "--control" && hasValue) {
            const auto placement = parsePlacement(args[++i]);
            if (!placement) {
                *error = "--control wants CLASS[@X,Y[,WxH]], not \"" + args[i] + "\"";
                return std::nullopt;
            }
            line.controls.push_back(*placement);
        } else if (arg == "--screenshot" && hasValue) {
            line.screenshot = args[++i];
        } else {
            *error = "unknown or incomplete option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return line;
}
