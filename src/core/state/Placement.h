// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's placement rules, in twips (15 to a pixel): stored measures are checked against
// the screen, and anything that would put the window off the screen falls back to a default.
#pragma once

#include <optional>

struct Placement {
    double width = 0, height = 0, left = 0, top = 0; // twips
};

constexpr double TwipsPerPixel = 15.0;

// The default placement for a screen: 60 % of it, 5 % from the top left corner.
Placement DefaultPlacement(double screenWidth, double screenHeight);

// Stored measures as read (nothing when missing or not a 16-bit number), checked against the screen.
Placement RestorePlacement(std::optional<short> width, std::optional<short> height, std::optional<short> left,
                           std::optional<short> top, double screenWidth, double screenHeight);
