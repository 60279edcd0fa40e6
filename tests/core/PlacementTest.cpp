// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/Placement.h"

#include <gtest/gtest.h>

// Screen of 1280 × 1024 pixels: 19200 × 15360 twips.
TEST(Placement, StoredMeasuresCheckedAgainstTheScreen)
{
    // A pixel is 15 twips here: 1280 × 15 is 19200 and 1024 × 15 is 15360.
    const double sw = 19200, sh = 15360;
    using S = std::optional<short>;
    // Each measure is judged by itself, and a bad or absent one is replaced without touching the
    // others. The replacements are 60% of the screen for the size, 11520 by 9216, and 5% for the
    // position, 960 and 768. A position must be at least 0 and below the screen's measure less
    // 100, so a left of 19099 is kept and 19100 is not.
    struct Case {
        const char *name;
        S w, h, l, t;
        Placement expected;
    } cases[] = {
        {"nothing stored", {}, {}, {}, {}, {11520, 9216, 960, 768}},
        {"all stored and fitting", 9000, 6000, 300, 450, {9000, 6000, 300, 450}},
        {"width equal to the screen", 19200, 6000, 300, 450, {11520, 6000, 300, 450}},
        {"height beyond the screen", 9000, 20000, 300, 450, {9000, 9216, 300, 450}},
        {"left negative", 9000, 6000, -15, 450, {9000, 6000, 960, 450}},
        {"left at screen width less 100", 9000, 6000, 19100, 450, {9000, 6000, 960, 450}},
        {"left just inside", 9000, 6000, 19099, 450, {9000, 6000, 19099, 450}},
        {"top at screen height less 100", 9000, 6000, 300, 15260, {9000, 6000, 300, 768}},
        {"zero left and top kept", 9000, 6000, 0, 0, {9000, 6000, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Placement p = RestorePlacement(c.w, c.h, c.l, c.t, sw, sh);
        EXPECT_DOUBLE_EQ(p.width, c.expected.width);
        EXPECT_DOUBLE_EQ(p.height, c.expected.height);
        EXPECT_DOUBLE_EQ(p.left, c.expected.left);
        EXPECT_DOUBLE_EQ(p.top, c.expected.top);
    }
}
