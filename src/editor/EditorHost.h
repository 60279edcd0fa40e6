// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands and the editor windows need of the main window, which implements it: the
// editor windows it holds and the active one, making and activating them, and bringing its
// actions up to date. Nothing below app/ knows the main window itself.
#pragma once

#include <QList>

class frmNotePad;
class QString;
class QWidget;

class EditorHost
{
public:
    virtual ~EditorHost() = default;

    // The active editor window (kept while a dialog or another program has the focus), or none.
    virtual frmNotePad *activeEditor() const = 0;
    // The open documents' editor windows in slot order.
    virtual QList<frmNotePad *> editors() const = 0;
    // The editor window of an open slot, or none.
    virtual frmNotePad *editor(int slot) const = 0;
    // The open window of a file, or none: one file has one window, whatever link or other spelling
    // of its path leads to it (real paths are compared; a file not on disk by the path as given).
    frmNotePad *editorFor(const QString &path) const;
    // A fresh editor window for the slot, not yet shown.
    virtual frmNotePad *createEditor(int slot) = 0;
    // Makes the window the active one and gives its text box the focus.
    virtual void activateEditor(frmNotePad *window) = 0;
    // The window of a file, made active: its open window (found whatever link leads to the file),
    // or a new one as File Open opens it; none when it cannot be opened (the user was told why).
    virtual frmNotePad *openFile(const QString &path) = 0;
    // Brings the actions (enabling, recent files) up to date with the documents and the settings.
    virtual void refreshActions() = 0;
    // The open sites changed (the Site panel follows).
    virtual void sitesChanged() {}
    // Opens a folder as a site (File > Open Site), or says why it cannot be one (false).
    virtual bool openSite(const QString &folder) = 0;
    // The window dialogs stand over.
    virtual QWidget *dialogParent() = 0;
    // Closes the main window, asking every editor window first (File Exit).
    virtual void exitProgram() = 0;

    // An editor window's close request (false refuses the close) and its closing.
    virtual bool closeRequest(frmNotePad *window) = 0;
    virtual void editorClosed(frmNotePad *window) = 0;
};
