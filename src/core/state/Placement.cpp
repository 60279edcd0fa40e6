// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/Placement.h"

// Works out where the main window opens. RestorePlacement starts from the default for the screen
// and overrides each measure separately, so a rejected width still leaves a stored left in force.
Placement DefaultPlacement(double screenWidth, double screenHeight)
{
    return {0.6 * screenWidth, 0.6 * screenHeight, 0.05 * screenWidth, 0.05 * screenHeight};
}

Placement RestorePlacement(std::optional<short> width, std::optional<short> height, std::optional<short> left,
                           std::optional<short> top, double screenWidth, double screenHeight)
{
    const Placement d = DefaultPlacement(screenWidth, screenHeight);
    Placement p = d;
    if (width && screenWidth > *width)
        p.width = *width;
    if (height && screenHeight > *height)
        p.height = *height;
    // 100 twips are under 7 pixels: a stored corner counts while more than that sliver of screen
    // lies beyond it.
    if (left && *left >= 0 && screenWidth - 100 > *left)
        p.left = *left;
    if (top && *top >= 0 && screenHeight - 100 > *top)
        p.top = *top;
    return p;
}
