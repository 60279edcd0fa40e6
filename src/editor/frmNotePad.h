// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window of one document: the text box Text1 and, beside or below it, the preview
// browser; its status bar, its two timers, and the menu bar the main window shows while it is active.
// The commands in its menus are the main window's actions (app/ActionSet), which act on the active
// editor window; this window knows none of them.
#pragma once

#include "core/files/DocumentName.h"
#include "core/text/TextFormat.h"
#include "editor/Program.h"

#include <QFuture>
#include <QList>
#include <QMdiSubWindow>
#include <QUrl>

#include <optional>

class TextBox;
class TaggedTimer;
class EditorStatusBar;
class QMenu;
class QAction;
class QWebEngineView;
class PreviewPane;
class ProblemList;

class frmNotePad : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit frmNotePad(Program &program, QWidget *parent = nullptr);
    ~frmNotePad() override;

    // The slot number as decimal text; the document table indexes by it.
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    int slot() const { return m_tag.toInt(); }

    // The caption is the document's name: "Untitled:n" or the full path.
    QString caption() const;
    void setCaption(const QString &caption);
    // How the document's file holds its text: set when it is read, kept for writing it back.
    const TextFormat &format() const { return m_format; }
    void setFormat(const TextFormat &format);
    // The file's bytes as they were read into the text box (just now), kept while no edit follows
    // when writing the text back would change them (lone CRs, mixed line breaks, no last break):
    // a save without an edit writes the file back byte for byte.
    void keepFileBytes(const QByteArray &bytes, const DocumentText &read);
    std::optional<QByteArray> unchangedFileBytes() const { return m_fileBytes; }

    // A document has a file path exactly when its caption contains ".".
    bool hasPath() const { return CaptionHasPath(caption()); }

    TextBox *Text1 = nullptr;
    QWebEngineView *browser = nullptr; // the preview pane
    // The bar over the preview that offers a folder as the page's site.
    class SiteNotice *siteNotice() const { return m_notice; }
    EditorStatusBar *StatusBar = nullptr;
    ProblemList *problems = nullptr;  // the page's problems, checked as the preview updates
    TaggedTimer *tmrUpdate = nullptr; // preview updates (and checks)
    TaggedTimer *tmrLine = nullptr;   // the line panel: one 10 ms tick after each caret move

    // The menus the main window shows while this window is active, in menu-bar order.
    const QList<QMenu *> &menus() const { return m_menus; }
    void setMenus(const QList<QMenu *> &menus);
    // An item of those menus or their submenus by object name, or none.
    QAction *action(const QString &objectName) const;

    // The options that shape the window's text box and checks (at its making, and at the Options
    // dialog's OK).
    void applyOptions(const SettingsStore &settings);
    // Places the text box and the preview for the stored preview mode.
    void layoutPanes();
    // Marks the document closed without asking again (the main window asked already).
    void closeApproved();

    // Gives the text box the focus when the focus is elsewhere in this window (its preview) and
    // this is the active window; a window the user has left is never activated from here.
    void returnFocusToText();

    // Updates the line and column panels from the caret.
    void updateLinePanel();
    // Asks for a line number and puts the caret at the start of that line (the Edit menu's Go To
    // Line, and a double-click on the line panel).
    void GoToLine();
    // Where the saved page would be: its own folder, or for an untitled page the default folder.
    // The preview and the links the dialogs write resolve addresses against it.
    QString previewFolder() const;
    // The preview update: writes the preview file and shows it in the browser. A big page's file
    // is written on a worker thread, and shown once written.
    void UpdatePreview();
    // A preview file being written on a worker thread is done with before the files go (the
    // window closes, the document is saved under another name); what it was written for is not
    // shown then.
    void finishPreviewWrite();
    bool previewBeingWritten() const { return m_writing.isRunning(); }
    // The next update sends the browser to the preview file afresh (after a save).
    void navigateNextUpdate();
    // The preview starts over: the next update comes soon and navigates; enabled unless the
    // preview is off (after Save As, and the Options dialog's OK).
    void restartPreview(bool enabled);
    // A file the preview uses changed (typed in, saved, changed by another program): the preview
    // is brought up to date at the pace of typing.
    void usedFileChanged();
    // Puts the caret at a byte of the text for the user, as a click there would: in view, and the
    // line panel following it.
    void placeCaretAtByte(qsizetype byte);

Q_SIGNALS:
    // An update has sent the browser to the preview file (navigated) or reloaded it.
    void previewUpdated(bool navigated);

protected:
    void closeEvent(QCloseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTextChanged();
    // What the page is made from; the unsaved style sheets and scripts of other windows only with
    // loadedFilesToo (the preview loads them; the check of a page that is no server page does not).
    struct PreviewSource previewSource(bool processOn, bool everyPage, bool loadedFilesToo = true) const;
    bool checksWanted() const;
    bool updatesWanted() const;
    void takeScriptError(const QString &message, int line, const QString &source);
    void checkPage();
    void goToLine(int panel);
    bool isPage() const;        // not a style sheet or a script
    bool previewWanted() const; // a page, and the preview not off
    // The rest of an update once the preview file is written from text.
    void showPreview(const QString &previewFile, const QByteArray &text, bool navigate, bool big);

    Program &m_program;
    QString m_tag;
    TextFormat m_format; // a new document: UTF-8, CR LF
    QWidget *m_client = nullptr;
    PreviewPane *m_preview = nullptr;
    class SiteNotice *m_notice = nullptr; // offers the site a page's paths point to
    QList<QMenu *> m_menus;
    bool m_closeApproved = false;
    bool m_followCaret = false;                  // the line panel follows the caret (after the first key or click)
    QString m_previewFile;                       // where the last update wrote the preview
    class PreviewDependencies *m_uses = nullptr; // the files the page uses, watched
    QString m_realPath, m_realPathOf;            // the document's file with links resolved, and the name it is of
    std::optional<QByteArray> m_fileBytes;       // see keepFileBytes
    class QuietStart *m_quiet = nullptr;         // when a big page's preview and check start
    bool m_quietNow = false;                     // the wait for a big page's update is over
    QFuture<QString> m_writing;                  // a big page's preview file being written
    int m_writes = 0;                            // counts the writes, so only the last one is shown
    bool m_writeAgain = false;                   // an update came while the file was being written
};
