// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/EditorLayout.h"

PaneGeometry LayoutPanes(const QString &mode, double W, double H)
{
    if (mode == QLatin1String("1"))
        return {QRectF(0, 0, W / 2 - 1, H), QRectF(W / 2 + 1, 0, W / 2 - 1, H)};
    if (mode == QLatin1String("2"))
        return {QRectF(0, 0, W, H / 2 - 1), QRectF(0, H / 2 + 1, W, H / 2 - 1)};
    // "0", and any value written by hand that names no layout: the text alone, over the whole area,
    // rather than a text box left at some default size in a corner.
    return {QRectF(0, 0, W, H), std::nullopt};
}
