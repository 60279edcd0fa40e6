// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorHost.h"

#include "editor/frmNotePad.h"

#include <QFileInfo>

// Returns the first open window whose file is the given one, passing over windows without a path.
frmNotePad *EditorHost::editorFor(const QString &path) const
{
    if (path.isEmpty())
        return nullptr;
    const QString real = QFileInfo(path).canonicalFilePath();
    for (frmNotePad *w : editors()) {
        const QString caption = w->caption();
        if (!w->hasPath())
            continue;
        // A missing file's canonical path is empty; without the check, two different missing files
        // would match.
        if (caption == path || (!real.isEmpty() && QFileInfo(caption).canonicalFilePath() == real))
            return w;
    }
    return nullptr;
}
