// SPDX-License-Identifier: GPL-3.0-or-later
// Where the text box and the preview go in an editor window for each preview mode. Halves are
// real numbers; the toolkit rounds them to whole pixels.
#pragma once

#include <QRectF>
#include <QString>
#include <optional>

struct PaneGeometry {
    QRectF text;
    std::optional<QRectF> browser; // nothing: leave the preview where it is, under the text box
};

// W and H: the client width and the client height above the status bar. "1" and "2" split the
// area; "0" and every other value give the text box the whole area.
PaneGeometry LayoutPanes(const QString &mode, double W, double H);
