// SPDX-License-Identifier: GPL-3.0-or-later
// A server page as the server would send it, for the preview: server-side includes processed as
// Apache's mod_include does (its legacy expressions), JSP and ASP code hidden, JSP includes put in
// place. Plain code: no widgets, no browser, no globals, so it may run on any thread. The directive
// and expression rules live in SsiPage and SsiExpression, the JSP and ASP hiding in JspPage, reading
// included files safely in ServerFiles.
#pragma once

#include "core/files/FileKinds.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct ServerPageInput {
    QByteArray text;        // the top document's bytes, in its own encoding (processing is byte-level)
    QString documentPath;   // the file the text belongs to; empty for an untitled document
    QString documentFolder; // its folder (the default folder for an untitled document)
    QStringList boundaries; // the folders the site root is never, nor above (SiteRoot.h)
    QStringList sites;      // the open sites: a page in one has it for its root
    QDateTime lastModified; // of the document (now for an unsaved one)
    ServerPageKind kind = ServerPageKind::None;
    bool everyPage = false; // included .html and .htm files are server-parsed too
    // The document's file breaks its lines with LF alone: the CR LF in text (the text box's) are
    // LF in the values of its directives, as the server reads them from the file.
    bool lineFeedsOnly = false;
    // The unsaved text of an included file open in an editor, by its canonical path; consulted
    // before the disk. May be empty. Called on the processing thread.
    std::function<std::optional<QByteArray>(const QString &canonicalPath)> openText;
};

// Output bytes [outputStart, outputStart + length) came from file at sourceStart: copied when
// verbatim, otherwise written in place of the directive or code that starts there.
struct ServerPageSegment {
    qsizetype outputStart = 0;
    qsizetype length = 0;
    QString file; // the canonical path; the documentPath (maybe empty) for the top document
    qsizetype sourceStart = 0;
    bool verbatim = true;
    bool operator==(const ServerPageSegment &) const = default;
};

// Something the server would only write in its error log, put where it came from: the directive at
// sourceStart of file (named as in the segments).
struct ServerPageNote {
    QString file;
    qsizetype sourceStart = 0;
    QString message;
    bool operator==(const ServerPageNote &) const = default;
};

// An include that gave the error text: the directive at sourceStart of file, and the value it named.
struct ServerPageFailure {
    QString file; // as in the segments
    qsizetype sourceStart = 0;
    QByteArray value;
    bool operator==(const ServerPageFailure &) const = default;
};

struct ServerPageOutput {
    QByteArray html;                   // what the server would send
    QStringList filesUsed;             // every file read or looked at, canonical, so the caller can watch them
    QString siteRoot;                  // empty for a page that has none: then every include gives the error text
    QList<ServerPageSegment> segments; // in output order, covering the whole output
    QList<ServerPageNote> notes;       // in the order met
    QList<ServerPageFailure> failedIncludes;
};

// Processes the page by its kind; a page of kind None comes back as it is. Never runs anything,
// never reads outside the site root, a hidden folder, a file that is not a regular file of a page
// type, more than 2 MB a file or 20 MB a page: such an include gives the error text instead.
// Pipes and devices are refused from their file information, never opened. Reentrant: each call
// has its own state, so calls may run on several threads at once. Takes time in proportion to the
// page and what it includes (server-side includes nest ten levels as on Apache, JSP includes 16;
// 8191 bytes a value, 4096 tokens an expression).
ServerPageOutput ProcessServerPage(const ServerPageInput &input);

// What a JSP or ASP expression in text content becomes: this, the expression escaped, then
// ServerPageMarkerEnd.
inline constexpr const char *ServerPageMarkerStart =
    "<span data-tagsmith-expr style=\"background:#fff2b3;color:#5c4b00;border:1px dotted #b39b2d;"
    "font:0.85em monospace;white-space:pre\">";
inline constexpr const char *ServerPageMarkerEnd = "</span>";

// The text put in place of a directive that fails, unless the page configures its own.
inline constexpr const char *ServerPageErrorText = "[an error occurred while processing this directive]";
