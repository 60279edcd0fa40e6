// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/EditorLayout.h"

// Splits the area in half with a gap of 2 between the panes: in mode "1" a width of 800 gives 0 to
// 399 and 401 to 800. An unknown mode moves neither pane.
PaneGeometry LayoutPanes(const QString &mode, double W, double H)
{
    if (mode == QLatin1String("0"))
        return {QRectF(0, 0, W, H), std::nullopt};
    if (mode == QLatin1String("1"))
        return {QRectF(0, 0, W / 2 - 1, H), QRectF(W / 2 + 1, 0, W / 2 - 1, H)};
    if (mode == QLatin1String("2"))
        return {QRectF(0, 0, W, H / 2 - 1), QRectF(0, H / 2 + 1, W, H / 2 - 1)};
    return {};
}
