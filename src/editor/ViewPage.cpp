/*
 * Shows the active document's saved file in an application-modal browser window. ViewPage has
 * unsaved changes saved first, leaves the address and the open flag in Program, then waits in
 * exec; the window's constructor loads the address from there. Closing, by the user or through
 * CloseViewPage, ends that wait, and the destructor clears the flag.
 */
#include "editor/ViewPage.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "documents/DocumentCommands.h"
#include "editor/PreviewPage.h"
#include "editor/frmNotePad.h"
#include "platform/Prompter.h"

#include <QWebEngineView>

frmBrowser::frmBrowser(Program &program, QWidget *parent) : QDialog(parent), m_program(program)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Loading..."));
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    if (program.mdi)
        setWindowIcon(program.mdi->windowIcon());
    InstallPreviewHandlers();
    browser = new QWebEngineView(this);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setPage(new SilentPage(browser));
    browser->move(4, 4);
    // The caption follows the page's name once it has loaded: its title, or its address.
    connect(browser, &QWebEngineView::loadFinished, this, [this] {
        const QString title = browser->title();
        setWindowTitle(title.isEmpty() ? browser->url().toString() : title);
    });
    program.viewPageWindow = this;
    MarkLoading(browser);
    browser->load(QUrl(program.ViewPageURL));
}

frmBrowser::~frmBrowser()
{
    m_program.ViewPageOpen = false;
}

void frmBrowser::hideEvent(QHideEvent *event)
{
    // Closed by the user, by Escape or by a text change: the page must be done loading first.
    SettlePage(browser);
    QDialog::hideEvent(event);
}

void frmBrowser::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // With the view placed at (4, 4), a client of 800 by 600 gives it 793 by 593, which leaves 3
    // pixels free at the right and bottom.
    browser->resize(width() - 7, height() - 7);
}

void ViewPage(Program &program)
{
    frmNotePad *a = program.mdi ? program.mdi->activeEditor() : nullptr;
    if (!a)
        return;
    if (program.documents.state(a->slot()).IsModified) {
        const Answer answer = program.prompter.message(
            QStringLiteral("Before you can view this page, the file must be saved.\r\nSave file now?"), Buttons::YesNo,
            Icon::Question);
        if (answer != Answer::Yes)
            return;
        SaveDocument(program);
        // The state is read again because SaveDocument reports nothing here: still modified means
        // nothing current to show.
        if (program.documents.state(a->slot()).IsModified)
            return;
    }
    // An address made from the path, so that blanks, "#" and "%" in it name the file.
    program.ViewPageURL =
        a->hasPath() ? QUrl::fromLocalFile(a->caption()).toString() : QStringLiteral("file://") + a->caption();
    program.ViewPageOpen = true;
    // The window has no parent. With WA_DeleteOnClose set, exec deletes it before returning, so
    // the pointer must not be used afterwards.
    auto *window = new frmBrowser(program);
    window->showMaximized();
    window->exec();
}

void CloseViewPage(Program &program)
{
    if (!program.ViewPageOpen)
        return;
    if (program.viewPageWindow)
        program.viewPageWindow->close();
    // Cleared at once, since the destructor runs only when exec unwinds; a further call before
    // then returns early.
    program.ViewPageOpen = false;
}
