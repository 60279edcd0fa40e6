// SPDX-License-Identifier: GPL-3.0-or-later
// The View Page window frmBrowser: a document's saved file shown in a browser window of its own.
// The command that opens it (ViewPage, asking to save first) is with the other document commands.
#pragma once

#include <QDialog>
#include <QUrl>

class OutOfSightLoading;
struct Program;
class QWebEngineView;

class frmBrowser : public QDialog
{
    Q_OBJECT
public:
    frmBrowser(Program &program, QWidget *parent = nullptr);
    ~frmBrowser() override;
    QWebEngineView *browser = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Program &m_program;
    QUrl m_shown;           // what the page showed before it was discarded (minimised)
    bool m_bigPage = false; // built out of sight as it loads, as a big preview is
    OutOfSightLoading *m_outOfSight = nullptr;
};

// Closes the View Page window if it is open (a text change of any editor window does this).
void CloseViewPage(Program &program);
