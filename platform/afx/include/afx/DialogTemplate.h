#pragma once
// Dialog templates (DIALOG resources) in their text form:
//   DIALOG <x> <y> <w> <h>
//   STYLE <flag>...            POPUP CHILD CAPTION SYSMENU MODALFRAME CENTER
//   CAPTION "<text>"
//   FONT <points> "<face>"
//   <KIND> "<text>" <id> <x> <y> <w> <h> [<flag>...]
// KIND: LTEXT CTEXT RTEXT EDITTEXT PUSHBUTTON DEFPUSHBUTTON AUTOCHECKBOX ICON; flags TABSTOP
// BORDER AUTOHSCROLL READONLY MULTILINE NOTVISIBLE GROUP. `#` starts a comment; strings take the
// escapes \" and \\. Positions and sizes are dialog units.
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "sys/Types.h"

#pragma GCC visibility push(default)

enum class DialogItemKind { LText, CText, RText, EditText, PushButton, DefPushButton, AutoCheckBox, Icon };

// Item and dialog flags, combined as bits.
enum DialogFlag : unsigned {
    DF_TABSTOP = 0x1,
    DF_BORDER = 0x2,
    DF_AUTOHSCROLL = 0x4,
    DF_READONLY = 0x8,
    DF_MULTILINE = 0x10,
    DF_NOTVISIBLE = 0x20,
    DF_GROUP = 0x40,
    DS_POPUP = 0x100,
    DS_CHILD = 0x200,
    DS_CAPTION = 0x400,
    DS_SYSMENU = 0x800,
    DS_MODALFRAME = 0x1000,
    DS_CENTER = 0x2000,
};

struct DialogItemTemplate {
    DialogItemKind kind = DialogItemKind::LText;
    std::string text;
    int id = -1;
    RECT rect;  // dialog units: left, top, right, bottom
    unsigned flags = 0;
};

struct DialogTemplate {
    RECT rect;  // dialog units
    unsigned style = 0;
    std::string caption;
    int fontPoints = 8;
    std::string fontFace = "MS Sans Serif";
    std::vector<DialogItemTemplate> items;
};

// nullopt on a malformed template; `error` then names the line and the reason.
std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error = nullptr);
// DIALOG resource `id` of `module`.
std::optional<DialogTemplate> LoadDialogTemplate(HMODULE module, int id, std::string* error = nullptr);

#pragma GCC visibility pop
