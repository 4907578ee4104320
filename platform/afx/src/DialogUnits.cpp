/*
 * Supplies the dialog font and converts template units to pixels, a horizontal unit being a
 * quarter of the average letter width and a vertical one an eighth of the font's height.
 */
#include "afx/DialogUnits.h"

#include "gdi/Gdi.h"

#include <QFont>
#include <QFontMetrics>

QFont AfxDialogFont(int points) {
    QFont font(QStringLiteral("Sans Serif"), points);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

DialogBaseUnits AfxDialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters' average, rounded: 370 / 26 = 14, (14 + 1) / 2 = 7.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

RECT AfxMapDialogRect(const RECT& units, const DialogBaseUnits& base) {
    return {MulDiv(units.left, base.cx, 4), MulDiv(units.top, base.cy, 8), MulDiv(units.right, base.cx, 4),
            MulDiv(units.bottom, base.cy, 8)};
}
