#pragma once
// What an HICON points at.
#include "afx/Icon.h"

#include <QIcon>
#include <QPixmap>

struct AfxIcon {
    QPixmap pixmap;
};
