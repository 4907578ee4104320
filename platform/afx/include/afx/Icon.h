#pragma once
// Icons from ICON resources (PNG or ICO bytes). An HICON stays valid until DestroyIcon.
#include "sys/Types.h"

#pragma GCC visibility push(default)

struct AfxIcon;
using HICON = AfxIcon*;

// Null when the module has no such icon or its bytes are not a readable image.
HICON AfxLoadIcon(HMODULE module, int id);
void DestroyIcon(HICON icon);

#pragma GCC visibility pop
