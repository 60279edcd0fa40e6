// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmMDI.h"

#include "app/ActionSet.h"
#include "app/ProblemsPanel.h"
#include "app/SiteCheckPanel.h"
#include "app/SitePanel.h"
#include "core/server/SiteRoot.h"
#include "core/state/AttentionFlash.h"
#include "core/state/Placement.h"
#include "core/state/SettingsStore.h"
#include "core/state/WindowArrangement.h"
#include "desktop/WindowAttention.h"
#include "documents/DocumentCommands.h"
#include "documents/SiteCommands.h"
#include "editor/DiskWatch.h"
#include "editor/EditorStatusBar.h"
#include "editor/Program.h"
#include "editor/RecoveryKeeper.h"
#include "editor/TaggedTimer.h"
#include "editor/frmNotePad.h"
#include "editor/preview/EngineSetup.h"
#include "editor/text/FileDropFilter.h"
#include "editor/text/TextBox.h"
#include "platform/Folders.h"
#include "search/FindInSite.h"
#include "search/SearchCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QOpenGLWidget>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

frmMDI::frmMDI(Program &program) : m_program(program)
{
    program.host = this;
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Tagsmith"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tagsmith.svg")));

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("client"));
    m_area->setBackground(palette().brush(QPalette::Dark)); // the application-workspace colour
    m_drops = new FileDropFilter(this);
    m_drops->watch(m_area->viewport());
    connect(m_drops, &FileDropFilter::filesDropped, this,
            [this](const QList<QUrl> &files) { OpenDroppedFiles(m_program, files); });
    setCentralWidget(m_area);
    m_problems = new ProblemsPanel(program, this);
    addDockWidget(Qt::BottomDockWidgetArea, m_problems);
    LoadOpenSites(program);
    m_site = new SitePanel(program, this);
    addDockWidget(Qt::LeftDockWidgetArea, m_site);
    m_find = new FindResultsPanel(program, this);
    addDockWidget(Qt::BottomDockWidgetArea, m_find);
    tabifyDockWidget(m_problems, m_find);
    m_check = new SiteCheckPanel(program, this);
    addDockWidget(Qt::BottomDockWidgetArea, m_check);
    tabifyDockWidget(m_find, m_check);
    m_site->setCheckFolder([this](const QString &folder) { ShowCheckSite(m_program, m_check, folder); });
    m_site->setFindInFolder([this](const QString &folder) { ShowFindInSite(m_program, m_find, folder); });
    connect(m_area, &QMdiArea::subWindowActivated, this, &frmMDI::onSubWindowActivated);

    m_recovery = new RecoveryKeeper(program, this);
    program.recovery = m_recovery;
    m_disk = new DiskWatch(program, this);
    program.disk = m_disk;
    connect(m_recovery, &RecoveryKeeper::failed, this, [this](const QString &reason) {
        m_program.prompter.message(QStringLiteral("Tagsmith cannot keep recovery copies of unsaved documents (") +
                                       reason +
                                       QStringLiteral(").\r\nIf the program ends unexpectedly, unsaved changes "
                                                      "will be lost."),
                                   Buttons::OK, Icon::Exclamation);
    });
    m_actions = new ActionSet(program, *this);
    updateMenus();
    createToolbar();
    // The toolbar and the recent files follow the documents: enabled while one is open.
    connect(&program.documents, &DocumentTable::slotOpened, this, &frmMDI::refreshActions);
    connect(&program.documents, &DocumentTable::slotClosed, this, &frmMDI::onDocumentClosed);
    connect(&program.documents, &DocumentTable::modifiedChanged, this, [this](int slot, bool modified) {
        if (frmNotePad *w = editor(slot))
            w->setWindowModified(modified);
        m_site->documentsChanged();
    });
    // The Site panel marks the open documents; a window's name is set after its slot opens.
    connect(&program.documents, &DocumentTable::slotOpened, this,
            [this] { QTimer::singleShot(0, m_site, &SitePanel::documentsChanged); });
    connect(&program.documents, &DocumentTable::slotClosed, this,
            [this] { QTimer::singleShot(0, m_site, &SitePanel::documentsChanged); });
    prepareForBrowserPanes();

    tmrOpen = new TaggedTimer(this);
    tmrOpen->setObjectName(QStringLiteral("tmrOpen"));
    tmrOpen->setInterval(500);
    connect(tmrOpen, &QTimer::timeout, this, &frmMDI::onOpenTick);
    tmrFlash = new TaggedTimer(this);
    tmrFlash->setObjectName(QStringLiteral("tmrFlash"));
    tmrFlash->setInterval(500);
    tmrFlash->Tag = QStringLiteral("0");
    connect(tmrFlash, &QTimer::timeout, this, &frmMDI::onFlashTick);

    // Load: each step goes on when the one before failed.
    restorePlacement();
    // The Site panel's place and width as the user left them; shown while a site is open.
    restoreState(QByteArray::fromBase64(program.settings.LoadSetting(Key::Settings, Key::SitePanel).toLatin1()));
    m_problems->hide();
    m_find->hide();
    m_check->hide();
    m_site->hide();
    m_site->sitesChanged();
    const QString folder = program.settings.defaultDirectory();
    QDir::setCurrent(folder);
    program.CMDialog1.initDir = folder;
    refreshActions();
    program.ViewPageOpen = false;
    program.ChosenColor.clear();
    Folders::createTempFolder();
    tmrOpen->start();
    tmrFlash->start();
    // A second start writes its file into the settings: noticed as it is written rather than at
    // the next tick. The tick stays, for a folder that cannot be watched.
    auto *handOff = new QFileSystemWatcher(this);
    handOff->addPath(QFileInfo(program.settings.path()).absolutePath());
    connect(handOff, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (tmrOpen->isActive())
            QTimer::singleShot(0, this, &frmMDI::onOpenTick);
    });
}

frmMDI::~frmMDI()
{
    // Destroying the base widget closes the editor windows, and the area then reports the active
    // one changing: by that time this object is gone, so it must hear nothing more.
    m_area->disconnect(this);
    m_program.documents.disconnect(this);
    if (m_program.host == this)
        m_program.host = nullptr;
    if (m_program.recovery == m_recovery)
        m_program.recovery = nullptr;
    if (m_program.disk == m_disk)
        m_program.disk = nullptr;
}

void frmMDI::prepareForBrowserPanes()
{
    // A browser pane draws through OpenGL; the first one shown in a window drawn otherwise makes
    // the window system window anew, and the window manager then forgets it was maximised. A
    // hidden OpenGL child from the start gives the main window the right kind of surface at once.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") || !EngineDrawsWithOpenGL())
        return;
    auto *surface = new QOpenGLWidget(this);
    surface->setObjectName(QStringLiteral("glSurface"));
    surface->setGeometry(0, 0, 1, 1);
    surface->hide();
}

void frmMDI::createToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(24, 24));
    m_drops->watch(m_toolbar);
    m_actions->fillToolbar(m_toolbar);
}

QAction *frmMDI::toolbarButton(int index) const
{
    return m_actions->toolbarButton(index);
}

RecentFileItems *frmMDI::recentFiles() const
{
    return m_actions->recentFiles();
}

void frmMDI::refreshActions()
{
    m_actions->refresh();
}

void frmMDI::sitesChanged()
{
    m_site->sitesChanged();
    m_site->documentsChanged();
}

bool frmMDI::openSite(const QString &folder)
{
    return OpenSite(m_program, folder);
}

void frmMDI::showModifiedMark()
{
    // The title shows the active document's name, with "*" while it is modified. When a window
    // closes, the area puts the next one's name in but leaves the mark as the closed one had it,
    // after the next window was activated: the mark is set again once the close is over.
    QMdiSubWindow *window = m_area->currentSubWindow();
    setWindowModified(window && window->isWindowModified());
}

void frmMDI::onDocumentClosed()
{
    QTimer::singleShot(0, this, &frmMDI::showModifiedMark);
    refreshActions();
    if (!m_program.documents.AnyDocumentOpen())
        CloseSearchDialogs(m_program);
}

frmNotePad *frmMDI::activeEditor() const
{
    return qobject_cast<frmNotePad *>(m_area->currentSubWindow());
}

void frmMDI::activateEditor(frmNotePad *window)
{
    if (!window)
        return;
    m_area->setActiveSubWindow(window);
    window->Text1->setFocus();
}

frmNotePad *frmMDI::openFile(const QString &path)
{
    if (frmNotePad *open = editorFor(path)) {
        activateEditor(open);
        return open;
    }
    OpenChosenFile(m_program, path);
    return editorFor(path);
}

QList<frmNotePad *> frmMDI::editors() const
{
    QList<frmNotePad *> result;
    for (int slot : m_program.documents.openSlots())
        if (frmNotePad *w = editor(slot))
            result.append(w);
    return result;
}

frmNotePad *frmMDI::editor(int slot) const
{
    return m_program.documents.isOpen(slot) ? m_editors.value(slot).data() : nullptr;
}

frmNotePad *frmMDI::createEditor(int slot)
{
    auto *w = new frmNotePad(m_program);
    m_editors.insert(slot, w);
    w->setMenus(m_actions->editorMenus());
    for (QWidget *target : {static_cast<QWidget *>(w), static_cast<QWidget *>(w->StatusBar), w->Text1->viewport()})
        m_drops->watch(target);
    QMdiSubWindow *frame = m_area->addSubWindow(w);
    // The frame's own menu closes on Ctrl+F4 and Ctrl+W too; two owners of a key make it do
    // nothing at all, and the File menu's Close (which asks about unsaved changes) owns them.
    if (QMenu *menu = frame->systemMenu())
        for (QAction *a : menu->actions())
            a->setShortcuts({});
    return w;
}

bool frmMDI::closeRequest(frmNotePad *window)
{
    return CloseRequest(m_program, window);
}

void frmMDI::editorClosed(frmNotePad *window)
{
    m_recovery->discard(window->slot());
    window->finishPreviewWrite();
    DocumentClosed(m_program, window->slot(), window->caption());
}

void frmMDI::onSubWindowActivated(QMdiSubWindow *window)
{
    updateMenus();
    showModifiedMark();
    m_problems->follow(qobject_cast<frmNotePad *>(window));
    if (auto *page = qobject_cast<frmNotePad *>(window); page && page->hasPath())
        m_site->follow(OpenSiteOf(page->previewFolder(), m_program.openSites).value_or(QString()));
    // Whatever brought this window to the front (a key, the Window menu, a click, a window closed
    // before it), the next key goes to its text.
    auto *editor = qobject_cast<frmNotePad *>(window);
    if (editor && !editor->Text1->hasFocus())
        editor->Text1->setFocus();
    // Another program may have changed its file while the window was behind (or the whole
    // program was): looked at once the activation is over.
    if (editor)
        QTimer::singleShot(0, m_disk, [disk = m_disk, w = QPointer<frmNotePad>(editor)] {
            if (w)
                disk->check(w);
        });
}

void frmMDI::updateMenus()
{
    // With no editor window left the main window's own menus come back; while one is active, its
    // menus stand in the menu bar. A passing deactivation (a dialog opening) changes nothing.
    QList<QMenu *> wanted = m_actions->mainMenus();
    if (frmNotePad *w = qobject_cast<frmNotePad *>(m_area->activeSubWindow()))
        wanted = w->menus();
    else if (!m_area->subWindowList().isEmpty())
        return;
    QMenuBar *bar = menuBar();
    QList<QAction *> current = bar->actions();
    bool same = current.size() == wanted.size();
    for (int i = 0; same && i < wanted.size(); ++i)
        same = current[i] == wanted[i]->menuAction();
    if (same)
        return;
    bar->clear();
    for (QMenu *menu : wanted)
        bar->addMenu(menu);
}

void frmMDI::cascade()
{
    arrange([this](int count) {
        const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, m_area);
        return CascadeGeometry(m_area->viewport()->size(), count, titleBar + 4);
    });
}

void frmMDI::tile()
{
    arrange([this](int count) { return TileGeometry(m_area->viewport()->size(), count); });
}

void frmMDI::arrange(const std::function<QList<QRect>(int)> &places)
{
    // In stacking order, so the active window, on top, stays on top and active.
    QMdiSubWindow *active = m_area->activeSubWindow();
    const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::StackingOrder);
    const QList<QRect> rects = places(int(windows.size()));
    for (int i = 0; i < windows.size() && i < rects.size(); ++i) {
        if (windows[i]->isMaximized() || windows[i]->isMinimized())
            windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
    }
    if (active)
        m_area->setActiveSubWindow(active);
}

void frmMDI::arrangeIcons()
{
    // Line the minimised windows up along the bottom edge.
    int x = 0;
    for (QMdiSubWindow *w : m_area->subWindowList()) {
        if (!w->isMinimized())
            continue;
        w->move(x, m_area->viewport()->height() - w->height());
        x += w->width();
    }
}

void frmMDI::bringToTop()
{
    // A minimised window comes back as it was before: maximised stays maximised.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void frmMDI::restorePlacement()
{
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
    const double sw = screen.width() * TwipsPerPixel, sh = screen.height() * TwipsPerPixel;
    const Placement d = DefaultPlacement(sw, sh);
    const SettingsStore &s = m_program.settings;
    auto measure = [&s](const QString &key, double fallback) -> std::optional<short> {
        const QString text = s.LoadSetting(Key::Settings, key, QString::number(fallback));
        if (auto v = ParseWholeNumber(text, -32768, 32767))
            return short(*v);
        return std::nullopt;
    };
    const Placement p = RestorePlacement(measure(Key::WindowWidth, d.width), measure(Key::WindowHeight, d.height),
                                         measure(Key::WindowLeft, d.left), measure(Key::WindowTop, d.top), sw, sh);
    resize(int(p.width / TwipsPerPixel), int(p.height / TwipsPerPixel));
    move(int(p.left / TwipsPerPixel), int(p.top / TwipsPerPixel));
    if (s.loadBool(Key::Settings, Key::WindowState, true))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMDI::savePlacement()
{
    SettingsStore &s = m_program.settings;
    const bool notNormal = isMaximized() || isMinimized();
    s.StoreSetting(Key::Settings, Key::WindowState, BoolText(notNormal));
    s.StoreSetting(Key::Settings, Key::SitePanel, QString::fromLatin1(saveState().toBase64()));
    if (notNormal)
        return;
    s.StoreSetting(Key::Settings, Key::WindowHeight, QString::number(height() * TwipsPerPixel));
    s.StoreSetting(Key::Settings, Key::WindowWidth, QString::number(width() * TwipsPerPixel));
    s.StoreSetting(Key::Settings, Key::WindowLeft, QString::number(x() * TwipsPerPixel));
    s.StoreSetting(Key::Settings, Key::WindowTop, QString::number(y() * TwipsPerPixel));
}

void frmMDI::closeEvent(QCloseEvent *event)
{
    // Every editor window is asked first; one Cancel keeps everything open.
    const auto windows = editors();
    for (frmNotePad *w : windows) {
        if (!CloseRequest(m_program, w)) {
            event->ignore();
            return;
        }
    }
    for (frmNotePad *w : windows) {
        w->closeApproved();
        w->close();
    }
    if (m_program.documents.AnyDocumentOpen()) {
        event->ignore();
        return;
    }
    m_recovery->discardAll();
    unload();
    event->accept();
    QApplication::quit();
}

void frmMDI::unload()
{
    savePlacement();
    m_program.settings.StoreSetting(Key::AppInstance, Key::LastHandle, QStringLiteral("0"));
    m_program.settings.StoreSetting(Key::AppInstance, Key::FlashWindow, BoolText(false));
    Folders::removeTempFolder();
    tmrOpen->stop();
    tmrFlash->stop();
}

void frmMDI::endWithoutAsking()
{
    // The recovery copies stand in for the questions Exit would ask; everything else goes as at
    // an exit: the preview files, the temporary folder, the placement and the hand-off values.
    m_recovery->writeAll();
    m_recovery->keepEverything();
    for (frmNotePad *w : editors()) {
        w->closeApproved();
        w->close();
    }
    unload();
    QApplication::quit();
}

void frmMDI::commitData(QSessionManager &manager)
{
    // The desktop session is ending: asked as File Exit asks, when the session lets us ask.
    if (manager.allowsInteraction()) {
        for (frmNotePad *w : editors()) {
            if (!CloseRequest(m_program, w)) {
                manager.cancel();
                manager.release();
                return;
            }
        }
        manager.release();
    }
    m_recovery->writeAll();
}

void frmMDI::onOpenTick()
{
    if (m_opening)
        return; // the same file must not open twice while a message of the first opening shows
    const QString path = m_program.settings.LoadSetting(Key::AppInstance, Key::FileToOpen);
    if (path.isEmpty())
        return;
    // The slot is freed before the file opens: the next start need not wait for this one's preview.
    m_program.settings.StoreSetting(Key::AppInstance, Key::FileToOpen, QString());
    m_opening = true;
    OpenDocument(m_program, path);
    bringToTop();
    m_opening = false;
}

void frmMDI::onFlashTick()
{
    if (!m_program.settings.loadBool(Key::AppInstance, Key::FlashWindow, false))
        return;
    const int counter = tmrFlash->Tag.toInt();
    if (counter == 0)
        bringToTop();
    // Set on this window whether or not it is active by now: the window manager shows it or not.
    const FlashStep step = NextFlashStep(counter);
    tmrFlash->Tag = QString::number(step.counter);
    SetWindowAttention(this, step.attention);
    if (step.finished)
        m_program.settings.StoreSetting(Key::AppInstance, Key::FlashWindow, BoolText(false));
}
