#pragma once
// A menu as a list of items. Here it stands in for a window's system menu: the window manager
// owns the real one, so the dialog offers these items in its own context menu (Shift+F10 or the
// Menu key) and sends the chosen item's command to OnSysCommand.
#include <string>
#include <vector>
#include "sys/Types.h"

#pragma GCC visibility push(default)

constexpr UINT MF_STRING = 0x0;
constexpr UINT MF_SEPARATOR = 0x800;

class CMenu {
public:
    struct Item {
        UINT flags = MF_STRING;
        UINT id = 0;
        std::string text;  // "&" marks the access letter
    };

    bool AppendMenu(UINT flags, UINT id = 0, const std::string& text = {});
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};

#pragma GCC visibility pop
