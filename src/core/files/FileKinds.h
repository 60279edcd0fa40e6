// SPDX-License-Identifier: GPL-3.0-or-later
// What the program makes of a file by the ending of its name, in one table that every place asks:
// which files are web pages (checked, previewed, offered by the Open dialog), which are server pages
// and of what kind, which the preview serves as HTML whatever the MIME database calls them, which
// an include may read, and which are style sheets, scripts and images. Endings are matched without
// regard to letter case, as Apache's mod_mime matches them.
#pragma once

#include <QString>

enum class ServerPageKind { None, Ssi, Jsp, Asp };

struct FileKind {
    const char *ending;                           // without the dot, in lower case
    bool page = false;                            // a web page: checked and previewed as one
    ServerPageKind server = ServerPageKind::None; // processed as such a server page
    bool ssiOnEveryPage = false;                  // processed for includes when every page is to be
    bool servedAsHtml = false;                    // shown as text/html although the MIME database says otherwise
    bool includable = false;                      // an include may read it
    bool offeredToOpen = false;                   // listed by the Open dialog's "Web Page Files"
    bool styleSheet = false;
    bool script = false;
    bool image = false;
};

// The row of the file name's ending; nullptr for an ending the table does not hold (or none).
const FileKind *FileKindOf(const QString &fileName);

bool IsPageFile(const QString &fileName);
// A page, or a file whose name has no dot at all (an untitled document's empty name included),
// whose markup is checked as a page's; style sheets, scripts and other text are not.
bool IsCheckedFile(const QString &fileName);
bool IsIncludableFile(const QString &fileName);
bool IsServedAsHtml(const QString &fileName);
bool IsImageFile(const QString &fileName);
bool IsStyleSheetFile(const QString &fileName);
bool IsScriptFile(const QString &fileName);

// The kind of a page by its file name: SSI for .shtml .shtm .stm (and .html .htm when everyPage),
// JSP for .jsp .jspf, ASP for .asp; None for everything else and for every page when processOn is off.
ServerPageKind ServerPageKindOf(const QString &fileName, bool processOn, bool everyPage);

// The Open and Save As dialogs' filters, in the form the file dialogs take.
QString OpenDialogFilter();
