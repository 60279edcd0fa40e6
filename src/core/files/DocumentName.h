// SPDX-License-Identifier: GPL-3.0-or-later
// A document's name is its window caption: "Untitled:" and its slot number for a new document,
// the full path of its file otherwise. These rules decide by the caption alone.
#pragma once

#include <QString>

// "Untitled:3" for slot 3.
QString UntitledCaption(int slot);
// A document has a file path exactly when its caption contains ".".
bool CaptionHasPath(const QString &caption);
// The folder of a caption up to and including its last "/" among all its characters but the last
// one, or the empty text when there is none (an untitled document).
QString CaptionFolder(const QString &caption);

// What a document holds, by its name's ending: a page (and what is not known), a style sheet
// (".css") or a script (".js"). Style sheets and scripts are coloured as such and show no preview.
enum class DocumentKind { Page, StyleSheet, Script };
DocumentKind DocumentKindOf(const QString &caption);
