#include "app/frmMDI.h"

#include "app/Placement.h"
#include "app/SettingsStore.h"
#include "app/frmAbout.h"
#include "documents/DocumentCommands.h"
#include "documents/RecentFiles.h"
#include "editor/EditCommands.h"
#include "editor/TaggedTimer.h"
#include "editor/TextBox.h"
#include "editor/ViewPage.h"
#include "editor/frmNotePad.h"
#include "markup/Insertion.h"
#include "markup/frmApplet.h"
#include "markup/frmColor.h"
#include "markup/frmPgProp.h"
#include "markup/frmSound.h"
#include "markup/frmTable.h"
#include "options/frmOptions.h"
#include "platform/Folders.h"
#include "search/SearchDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QOpenGLWidget>
#include <QScreen>
#include <QToolBar>
#include <QWindow>

frmMDI::frmMDI(Program &program) : m_program(program)
{
    program.mdi = this;
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Tagsmith"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tagsmith.svg")));

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("client"));
    m_area->setBackground(palette().brush(QPalette::Dark)); // the application-workspace colour
    m_area->viewport()->setAcceptDrops(true);
    m_area->viewport()->installEventFilter(this);
    setCentralWidget(m_area);
    connect(m_area, &QMdiArea::subWindowActivated, this, &frmMDI::updateMenus);

    createActions();
    createToolbar();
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
    const QString folder = program.settings.defaultDirectory();
    QDir::setCurrent(folder);
    CMDialog1.initDir = folder;
    RefreshRecentFileMenus(program);
    program.ViewPageOpen = false;
    program.ChosenColor.clear();
    Folders::createTempFolder();
    tmrOpen->start();
    tmrFlash->start();
}

frmMDI::~frmMDI()
{
    // Destroying the base widget closes the editor windows, and the area then reports the active
    // one changing: by that time this object is gone, so it must hear nothing more.
    m_area->disconnect(this);
    if (m_program.mdi == this)
        m_program.mdi = nullptr;
}

void frmMDI::prepareForBrowserPanes()
{
    // A browser pane draws through OpenGL; the first one shown in a window drawn otherwise makes
    // the window system window anew, and the window manager then forgets it was maximised. A
    // hidden OpenGL child from the start gives the main window the right kind of surface at once.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    auto *surface = new QOpenGLWidget(this);
    surface->setObjectName(QStringLiteral("glSurface"));
    surface->setGeometry(0, 0, 1, 1);
    surface->hide();
}

void frmMDI::createActions()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction *a = file->addAction(QStringLiteral("&New..."), QKeySequence(Qt::CTRL | Qt::Key_N), this,
                                 [this] { NewDocument(m_program); });
    a->setObjectName(QStringLiteral("mnuFileNew"));
    a = file->addAction(QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                        [this] { ShowOpenDialog(m_program); });
    a->setObjectName(QStringLiteral("mnuFileOpen"));
    file->addSeparator();
    a = file->addAction(QStringLiteral("&About Tagsmith..."), this, [this] { frmAbout::showModal(this); });
    a->setObjectName(QStringLiteral("mnuFileAbout"));
    file->addSeparator();
    a = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    a->setObjectName(QStringLiteral("mnuFileExit"));
    m_recentFiles = new RecentFileItems(file, [this](const QString &path) { OpenDocument(m_program, path); });

    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    a = tools->addAction(QStringLiteral("&Options..."), this, &frmMDI::showOptions);
    a->setObjectName(QStringLiteral("mnuToolsOptions"));
    m_ownMenus = {file, tools};
}

void frmMDI::createToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setAcceptDrops(true);
    m_toolbar->installEventFilter(this);

    auto editor = [this] { return activeEditor(); };
    auto text = [editor] { return editor() ? editor()->Text1 : nullptr; };
    auto button = [this](const char *icon, const QString &tip, auto &&click) {
        QAction *a = m_toolbar->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))), tip);
        a->setObjectName(QStringLiteral("Button%1").arg(m_buttons.size() + 1));
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, click);
        m_buttons.append(a);
    };
    auto separator = [this] {
        QAction *s = m_toolbar->addSeparator();
        s->setObjectName(QStringLiteral("Button%1").arg(m_buttons.size() + 1));
        m_buttons.append(s);
    };
    Program &p = m_program;
    button("new", QStringLiteral("New"), [&p] { NewDocument(p); });
    button("open", QStringLiteral("Open"), [&p] { ShowOpenDialog(p); });
    button("save", QStringLiteral("Save"), [&p] { SaveDocument(p); });
    button("saveas", QStringLiteral("Save As"), [&p] { SaveDocumentAs(p); });
    button("close", QStringLiteral("Close"), [editor] {
        if (frmNotePad *w = editor())
            w->close();
    });
    separator();
    button("find", QString(), [&p] { ShowSearchDialog(p, SearchDialogKind::Find); });
    separator();
    button("cut", QStringLiteral("Cut"), [text] { Cut(text()); });
    button("copy", QStringLiteral("Copy"), [text] { Copy(text()); });
    button("paste", QStringLiteral("Paste"), [text] { Paste(text()); });
    separator();
    button("viewpage", QStringLiteral("View Page"), [&p] { ViewPage(p); });
    separator();
    button("hyperlink", QStringLiteral("Insert Hyperlink"), [&p] { InsertHyperlink(p); });
    button("image", QStringLiteral("Insert Image"), [&p] { InsertImage(p); });
    button("table", QStringLiteral("Insert Table"), [&p] { frmTable::showModal(p); });
    button("sound", QStringLiteral("Insert Sound"), [&p] { frmSound::showModal(p); });
    button("color", QStringLiteral("Insert Color"), [&p] { InsertColor(p); });
    button("applet", QStringLiteral("Insert Java Applet"), [&p] { frmApplet::showModal(p); });
    enableDocumentButtons(false);
}

QAction *frmMDI::toolbarButton(int index) const
{
    return index >= 1 && index <= m_buttons.size() ? m_buttons[index - 1] : nullptr;
}

void frmMDI::enableDocumentButtons(bool enabled)
{
    for (int i = 3; i <= m_buttons.size(); ++i)
        m_buttons[i - 1]->setEnabled(enabled);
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

frmNotePad *frmMDI::createEditorWindow(int slot)
{
    auto *w = new frmNotePad(m_program);
    m_program.documents.setWindow(slot, w);
    m_area->addSubWindow(w);
    return w;
}

void frmMDI::updateMenus()
{
    // With no editor window left the main window's own menus come back; while one is active, its
    // menus stand in the menu bar. A passing deactivation (a dialog opening) changes nothing.
    QList<QMenu *> wanted = m_ownMenus;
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

void frmMDI::arrange(int code)
{
    switch (code) {
    case 0:
        m_area->cascadeSubWindows();
        break;
    case 1:
        m_area->tileSubWindows();
        break;
    case 3: {
        // Line the minimised windows up along the bottom edge.
        int x = 0;
        for (QMdiSubWindow *w : m_area->subWindowList()) {
            if (!w->isMinimized())
                continue;
            w->move(x, m_area->viewport()->height() - w->height());
            x += w->width();
        }
        break;
    }
    default:
        break;
    }
}

void frmMDI::fillWindowList(QMenu *windowMenu)
{
    for (QAction *a : windowMenu->actions())
        if (a->property("windowListEntry").toBool())
            windowMenu->removeAction(a), a->deleteLater();
    const auto windows = m_program.documents.openWindows();
    if (windows.isEmpty())
        return;
    QAction *separator = windowMenu->addSeparator();
    separator->setProperty("windowListEntry", true);
    int number = 1;
    for (frmNotePad *w : windows) {
        QAction *a = windowMenu->addAction(QStringLiteral("&%1 ").arg(number++) +
                                           QString(w->caption()).replace(QLatin1Char('&'), QLatin1String("&&")));
        a->setProperty("windowListEntry", true);
        a->setCheckable(true);
        a->setChecked(w == activeEditor());
        QPointer<frmNotePad> target = w;
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                activateEditor(target);
        });
    }
}

void frmMDI::showOptions()
{
    frmOptions::showModal(m_program, this);
}

void frmMDI::showNewPageDialog(frmNotePad *window)
{
    frmPgProp::showModal(m_program, window);
}

void frmMDI::closeSearchDialogs()
{
    if (searchDialog)
        searchDialog->close();
}

void frmMDI::bringToTop()
{
    if (isMinimized())
        showNormal();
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
    const auto windows = m_program.documents.openWindows();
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
    savePlacement();
    m_program.settings.StoreSetting(Key::AppInstance, Key::LastHandle, QStringLiteral("0"));
    m_program.settings.StoreSetting(Key::AppInstance, Key::FlashWindow, BoolText(false));
    Folders::removeTempFolder();
    tmrOpen->stop();
    tmrFlash->stop();
    event->accept();
    QApplication::quit();
}

bool frmMDI::eventFilter(QObject *watched, QEvent *event)
{
    const bool dropTarget = watched == m_area->viewport() || watched == m_toolbar;
    if (dropTarget && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
    }
    if (dropTarget && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData()->hasUrls()) {
            drop->acceptProposedAction();
            OpenDroppedFiles(m_program, drop->mimeData()->urls());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMDI::onOpenTick()
{
    if (m_opening)
        return; // the same file must not open twice while a message of the first opening shows
    const QString path = m_program.settings.LoadSetting(Key::AppInstance, Key::FileToOpen);
    if (path.isEmpty())
        return;
    m_opening = true;
    OpenDocument(m_program, path);
    bringToTop();
    m_program.settings.StoreSetting(Key::AppInstance, Key::FileToOpen, QString());
    m_opening = false;
}

void frmMDI::onFlashTick()
{
    if (!m_program.settings.loadBool(Key::AppInstance, Key::FlashWindow, false))
        return;
    const int counter = tmrFlash->Tag.toInt();
    if (counter < 6) {
        if (counter == 0)
            bringToTop();
        tmrFlash->Tag = QString::number(counter + 1);
        // Odd ticks switch the attention state on for one interval, even ticks leave it off. The
        // window's own alert, since QApplication::alert passes over the active window.
        if (counter % 2 == 0 && windowHandle())
            windowHandle()->alert(450);
    } else {
        tmrFlash->Tag = QStringLiteral("0");
        if (windowHandle())
            windowHandle()->alert(1); // back to the normal look
        m_program.settings.StoreSetting(Key::AppInstance, Key::FlashWindow, BoolText(false));
    }
}
