// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/SiteNotice.h"

#include "core/server/SiteAddress.h"
#include "core/server/SiteRoot.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWebEngineView>

// Puts a one-line bar over the top of a web view and decides, page by page, whether it shows. Each
// call of check() works out an offer from the page's text and folder, and either fills and shows
// the bar or empties and hides it. The buttons act on the folder that call stored, while the
// context menu uses the page's folder, offer or not. Open sites, boundaries and declined folders
// are read from the shared Program.
SiteNotice::SiteNotice(Program &program, QWebEngineView *view) : QFrame(view), m_program(program), m_view(view)
{
    setObjectName(QStringLiteral("barSite"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblSite"));
    // The text holds an address taken from the page, so it must not be read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setForegroundRole(QPalette::ToolTipText);
    layout->addWidget(m_text, 1);
    auto *open = new QPushButton(QStringLiteral("Open Site"), this);
    open->setObjectName(QStringLiteral("cmdOpenSite"));
    auto *later = new QPushButton(QStringLiteral("Not Now"), this);
    later->setObjectName(QStringLiteral("cmdNotNow"));
    layout->addWidget(open);
    layout->addWidget(later);
    connect(open, &QPushButton::clicked, this, [this] {
        // Copied first, since check() rewrites m_folder and opening a site may lead to another
        // check.
        const QString folder = m_folder;
        hide();
        if (m_program.host)
            m_program.host->openSite(folder);
    });
    // The folder is remembered, not the page, so other pages that would offer the same folder stay
    // quiet too.
    connect(later, &QPushButton::clicked, this, [this] {
        m_program.declinedSites << m_folder;
        hide();
    });
    // No layout holds the bar inside the view, so it has to follow the view's width by watching
    // its resizes.
    view->installEventFilter(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &SiteNotice::showMenu);
    hide();
}

void SiteNotice::check(const QByteArray &utf8, const QString &pageFolder)
{
    // Kept even when nothing is offered, because showMenu() describes this folder's root.
    m_pageFolder = pageFolder;
    std::optional<SiteOffer> offer;
    if (!pageFolder.isEmpty() && !OpenSiteOf(pageFolder, m_program.openSites)) {
        // The page's first megabyte names what a site is about; a huge page is not read whole for it.
        offer = OfferedSite(NamedAddresses(utf8.left(1 << 20)), pageFolder, m_program.siteRootOf(pageFolder),
                            m_program.boundaries);
        if (offer && (m_program.declinedSites.contains(offer->folder) ||
                      !SiteRefusal(offer->folder, m_program.boundaries).isEmpty()))
            offer.reset();
    }
    if (!offer) {
        m_folder.clear();
        hide();
        return;
    }
    m_folder = offer->folder;
    m_text->setText(QStringLiteral("This page's ") + offer->asked + QStringLiteral(" is in ") +
                    ShownFolder(offer->folder) + QStringLiteral(". Open that folder as the site?"));
    // Resizes are ignored while the bar is hidden, so its width may be out of date by now.
    place();
    show();
    raise();
}

bool SiteNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

void SiteNotice::place()
{
    setGeometry(0, 0, m_view->width(), sizeHint().height());
}

void SiteNotice::showMenu(const QPoint &at)
{
    QMenu *menu = m_view->createStandardContextMenu();
    // popup() returns at once, so the menu must delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!m_pageFolder.isEmpty()) {
        menu->addSeparator();
        QAction *root = menu->addAction(RootDescription(m_pageFolder, m_program.boundaries, m_program.openSites));
        root->setObjectName(QStringLiteral("mnuPreviewRoot"));
        root->setEnabled(false);
    }
    menu->popup(m_view->mapToGlobal(at));
}
