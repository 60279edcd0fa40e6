// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/frmBrowser.h"

#include "core/state/SettingsStore.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/preview/EngineSetup.h"
#include "editor/preview/PageLifetime.h"
#include "editor/preview/PreviewPane.h"
#include "editor/preview/PreviewServer.h"

#include <QEvent>
#include <QFileInfo>
#include <QWebEngineView>

frmBrowser::frmBrowser(Program &program, QWidget *parent) : QDialog(parent), m_program(program)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Loading..."));
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    if (program.host && program.host->dialogParent())
        setWindowIcon(program.host->dialogParent()->windowIcon());
    InstallPreviewHandlers();
    SetServerPageOptions(program.settings.serverPages(), program.settings.serverPagesEverywhere());
    browser = new QWebEngineView(this);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setPage(new SilentPage(browser));
    browser->move(4, 4);
    // The caption follows the page's name once it has loaded: its title, or for a page without one
    // its file's name. The engine names an untitled page by its address, which for a local page is
    // the preview scheme's own and means nothing to the user.
    connect(browser, &QWebEngineView::loadFinished, this, [this] {
        const QUrl shown = browser->url();
        const QUrl address = LocalAddress(shown);
        const QString title = browser->title();
        const bool untitled =
            title.isEmpty() || (address != shown && title.startsWith(shown.scheme() + QLatin1Char(':')));
        if (!untitled)
            setWindowTitle(title);
        else
            setWindowTitle(address.fileName().isEmpty() ? address.toString() : address.fileName());
    });
    program.viewPageWindow = this;
    MarkLoading(browser);
    // A big page is built out of sight and drawn once it has loaded, as in the preview.
    const QUrl address(program.ViewPageURL);
    m_bigPage = address.isLocalFile() && QFileInfo(address.toLocalFile()).size() >= PreviewPane::StandInSize;
    m_outOfSight = new OutOfSightLoading(browser);
    m_outOfSight->arm(m_bigPage);
    // The page the user opens here loads from its own site, as a preview does.
    browser->load(PageUrl(address));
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

void frmBrowser::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Minimised, nobody sees the page: it is discarded, and loaded again (where the user had gone
    // in it) as the window comes back.
    if (isMinimized()) {
        if (!browser->url().isEmpty())
            m_shown = browser->url();
        DiscardPage(browser);
    } else if (HoldPage(browser) && !m_shown.isEmpty()) {
        MarkLoading(browser);
        m_outOfSight->arm(m_bigPage);
        browser->load(m_shown);
    }
}

void frmBrowser::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    browser->resize(width() - 7, height() - 7);
}

void CloseViewPage(Program &program)
{
    if (!program.ViewPageOpen)
        return;
    if (program.viewPageWindow)
        program.viewPageWindow->close();
    program.ViewPageOpen = false;
}
