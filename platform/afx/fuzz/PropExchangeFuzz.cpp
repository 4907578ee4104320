// Any bytes as a saved state: refused, or loaded property by property, never a crash.
#include "afx/PictureHolder.h"
#include "afx/PropExchange.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<CPropExchange> px = CPropExchange::ForLoading(std::vector<std::uint8_t>(data, data + size));
    if (!px) {
        return 0;
    }
    DWORD version = 0;
    px->ExchangeVersion(version, 0x00010000);
    short number = 0;
    BOOL flag = FALSE;
    OLE_COLOR color = 0;
    std::string text;
    CPictureHolder picture;
    CPictureHolder empty;
    empty.CreateEmpty();
    for (const char* name : {"Value", "AutoSize", "BackColor", "Enabled", "Picture1"}) {
        PX_Short(&*px, name, number, 1);
        PX_Bool(&*px, name, flag, FALSE);
        PX_Color(&*px, name, color, 0);
        PX_String(&*px, name, text, {});
        PX_Picture(&*px, name, picture, empty);
    }
    return 0;
}
