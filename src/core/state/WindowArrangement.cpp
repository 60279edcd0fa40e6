// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/WindowArrangement.h"

#include <algorithm>

// Computes window rectangles from the area and the window count alone; nothing is moved here. Both
// functions return an empty list for no windows or an empty area, which also keeps the divisions
// away from zero.
QList<QRect> CascadeGeometry(QSize area, int count, int step)
{
    QList<QRect> result;
    if (count <= 0 || area.isEmpty())
        return result;
    step = std::max(step, 1);
    // For 1000 by 600, 3 windows and step 30 the size is 940 by 540; with 20 windows it stops at
    // 600 by 360, and the tenth starts at the corner again.
    auto extent = [&](int length) { return std::max(length * 3 / 5, length - (count - 1) * step); };
    const QSize size(extent(area.width()), extent(area.height()));
    // How many offsets fit before a window would stand out of the area.
    const int fit = 1 + std::min((area.width() - size.width()) / step, (area.height() - size.height()) / step);
    for (int i = 0; i < count; ++i) {
        const int offset = (i % fit) * step;
        result.append(QRect(QPoint(offset, offset), size));
    }
    return result;
}

QList<QRect> TileGeometry(QSize area, int count)
{
    QList<QRect> result;
    if (count <= 0 || area.isEmpty())
        return result;
    const int height = area.height() / count;
    for (int i = 0; i < count; ++i) {
        const int top = i * height;
        // A height of 100 for three windows gives 33, 33 and 34.
        const int bottom = i + 1 == count ? area.height() : top + height;
        result.append(QRect(0, top, area.width(), bottom - top));
    }
    return result;
}
