// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Window menu's arrangements put the editor windows inside the main window's client
// area: Cascade offsets windows of a usable size from one another, Tile stacks them at full width
// from top to bottom. Rectangles in the client area's pixels, in the windows' stacking order.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Each window at least three fifths of the area in each direction; a new offset of step pixels per
// window, starting again at the top left corner when the area is used up.
QList<QRect> CascadeGeometry(QSize area, int count, int step);
// Full-width windows one below the other, the area's height shared out; the last takes what the
// division leaves.
QList<QRect> TileGeometry(QSize area, int count);
