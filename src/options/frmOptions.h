// SPDX-License-Identifier: GPL-3.0-or-later
// The Options dialog: the default folder, the case of generated tags, the preview layout and how
// the text shows (colours, line numbers), all kept in the settings store. OK stores them, restarts
// the active window's preview and shows every open window's text as chosen.
#pragma once

#include "desktop/FixedDialog.h"

struct Program;
class SettingsStore;
class QLineEdit;
class QTabBar;
class QTreeView;
class QRadioButton;
class QCheckBox;
class QFileSystemModel;

class frmOptions : public FixedDialog
{
    Q_OBJECT
public:
    frmOptions(Program &program, QWidget *parent = nullptr);
    static void showModal(Program &program, QWidget *parent);

    QTabBar *TabStrip = nullptr;
    QWidget *picPanel[2] = {nullptr, nullptr};
    QLineEdit *txtDir = nullptr;
    QTreeView *DirList = nullptr;
    QRadioButton *optSS[3] = {nullptr, nullptr, nullptr};
    QRadioButton *optUC = nullptr;
    QRadioButton *optLC = nullptr;
    QCheckBox *chkColourMarkup = nullptr;
    QCheckBox *chkLineNumbers = nullptr;
    QCheckBox *chkFollowCaret = nullptr;           // the preview shows the element at the caret
    QCheckBox *chkCompleteTags = nullptr;          // end tags and names offered as markup is typed
    QCheckBox *chkServerPages = nullptr;           // server pages previewed as their server sends them
    QCheckBox *chkServerPagesEverywhere = nullptr; // .html pages too
    QCheckBox *chkCheckPage = nullptr;             // the page's problems are looked for

    // The folder list's current path: the folder last opened in it.
    QString dirListPath() const { return m_dirPath; }
    void setDirListPath(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Panel 0, the default folder; panel 1, the preview layout, the tag case and the other options.
    QWidget *makeFolderPanel();
    QWidget *makeOtherPanel();
    // The controls set from the stored options.
    void load(const SettingsStore &s);
    void onOK();
    // Scrolls the folder list to its path.
    void showDirListPath();

    Program &m_program;
    QFileSystemModel *m_folders = nullptr;
    QString m_dirPath;
    bool m_scrollPending = false; // the list is about to be scrolled to its path
};
