// SPDX-License-Identifier: GPL-3.0-or-later
// How a file chosen with a Browse button is written into a page's markup: as an address relative
// to the folder the page is read from, so that the browser (and the preview, which resolves the
// page's addresses against the same folder) finds it. The dialogs that browse are in markup/.
#pragma once

#include <QString>

// The address of filePath as seen from a page in baseFolder (with or without its trailing "/"):
// the bare name for a file beside the page, "media/chime.wav" below it, "../img/a.gif" beside its
// folder. Each path segment is escaped as a URL path: "%", "#", "?", spaces, quotes, "&", "<", ">",
// backslashes and control characters become %XX escapes of their UTF-8 bytes; other characters,
// non-ASCII letters included, are kept as they are (a browser encodes them as UTF-8 itself, and an
// 8-bit page holds them as character references). With no base folder the escaped absolute path.
QString RelativeLink(const QString &filePath, const QString &baseFolder);

// One path segment escaped by the rule above.
QString EscapeLinkSegment(const QString &segment);
