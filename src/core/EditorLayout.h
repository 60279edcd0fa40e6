// SPDX-License-Identifier: GPL-3.0-or-later
// Where the text box and the preview go in an editor window for each preview mode. Halves are
// real numbers; the toolkit rounds them to whole pixels.
#pragma once

#include <QRectF>
#include <QString>
#include <optional>

struct PaneGeometry {
    std::optional<QRectF> text;    // nothing: leave the text box where it is
    std::optional<QRectF> browser; // nothing: leave the preview where it is
};

// W and H: the client width and the client height above the status bar.
PaneGeometry LayoutPanes(const QString &mode, double W, double H);
