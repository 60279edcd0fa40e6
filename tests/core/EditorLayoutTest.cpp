// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/EditorLayout.h"

#include <gtest/gtest.h>

// Checks how LayoutPanes divides a W by H area between the text and an optional browser pane. Mode
// "1" puts them side by side and "2" one above the other.
TEST(EditorLayout, PanesForEachPreviewMode)
{
    using R = std::optional<QRectF>;
    struct Case {
        const char *mode;
        double W, H;
        QRectF text;
        // The panes leave a gap of 2 between them: (601 - 2) / 2 = 299.5 each, so the second
        // starts at 301.5. nullopt means no browser pane at all.
        R browser;
    } cases[] = {
        {"0", 600, 400, QRectF(0, 0, 600, 400), std::nullopt},
        {"1", 601, 400, QRectF(0, 0, 299.5, 400), QRectF(301.5, 0, 299.5, 400)},
        {"2", 600, 401, QRectF(0, 0, 600, 199.5), QRectF(0, 201.5, 600, 199.5)},
        // Values written by hand that name no layout: the text alone, as for "0".
        {"3", 600, 400, QRectF(0, 0, 600, 400), std::nullopt},
        {"", 601, 401, QRectF(0, 0, 601, 401), std::nullopt},
        {" 1", 600, 400, QRectF(0, 0, 600, 400), std::nullopt},
        {"-1", 600, 400, QRectF(0, 0, 600, 400), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        const PaneGeometry g = LayoutPanes(QLatin1String(c.mode), c.W, c.H);
        EXPECT_EQ(g.text, c.text);
        EXPECT_EQ(g.browser, c.browser);
    }
}
