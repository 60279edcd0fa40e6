// SPDX-License-Identifier: GPL-3.0-or-later
// The applet element the Applet dialog inserts, built from the dialog's values; the dialog is frmApplet.
#pragma once

#include <QString>
#include <QStringList>

enum class TagCase;

// The alignment list, in its order; the first item leaves the attribute out.
QStringList AppletAlignments();

struct AppletChoice {
    QString source;
    QString codebase;
    QString archive;
    QString message; // shown by browsers without Java; inserted as typed
    QString width = QStringLiteral("200");
    QString height = QStringLiteral("200");
    QString hspace;
    QString vspace;
    QString align = AppletAlignments().first();
};

// One line without a line end: attributes in the order code, codebase, archive, align, width,
// height, hspace, vspace; only the tag parts follow the tag case.
QString AppletLine(TagCase tagCase, const AppletChoice &choice);
