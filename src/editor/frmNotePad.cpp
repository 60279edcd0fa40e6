#include "editor/frmNotePad.h"

#include "app/SettingsStore.h"
#include "app/frmAbout.h"
#include "app/frmMDI.h"
#include "documents/DocumentCommands.h"
#include "documents/RecentFiles.h"
#include "editor/EditCommands.h"
#include "editor/EditorLayout.h"
#include "editor/EditorStatusBar.h"
#include "editor/GoToLine.h"
#include "editor/PreviewPage.h"
#include "editor/TaggedTimer.h"
#include "editor/TextBox.h"
#include "editor/ViewPage.h"
#include "markup/Insertion.h"
#include "markup/JspMenu.h"
#include "markup/frmApplet.h"
#include "markup/frmColor.h"
#include "markup/frmSound.h"
#include "markup/frmTable.h"
#include "platform/Prompter.h"
#include "search/FindNext.h"
#include "search/SearchDialog.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFocusEvent>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QWebEngineView>

frmNotePad::frmNotePad(Program &program, QWidget *parent) : QMdiSubWindow(parent), m_program(program)
{
    setObjectName(QStringLiteral("frmNotePad"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    setAcceptDrops(true);
    if (program.mdi)
        setWindowIcon(program.mdi->windowIcon());

    // The client holds the panes at places of their own; the status bar sits along its bottom.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->installEventFilter(this);
    setWidget(m_client);

    InstallPreviewHandlers();
    browser = new QWebEngineView(m_client);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setPage(new SilentPage(browser));
    browser->setFocusPolicy(Qt::ClickFocus);
    connect(browser, &QWebEngineView::loadFinished, this, &frmNotePad::restorePreviewScroll);
    Text1 = new TextBox(m_client);
    Text1->raise(); // the text box lies above the browser
    StatusBar = new EditorStatusBar(m_client);

    tmrUpdate = new TaggedTimer(this);
    tmrUpdate->setObjectName(QStringLiteral("tmrUpdate"));
    tmrUpdate->setInterval(200);
    tmrLine = new TaggedTimer(this);
    tmrLine->setObjectName(QStringLiteral("tmrLine"));
    tmrLine->setInterval(10);

    createMenus();

    connect(Text1, &QsciScintilla::textChanged, this, &frmNotePad::onTextChanged);
    // The line panel follows the caret from the first key press or click on. Rather than poll for
    // the rest of the window's life, every caret, selection or text change arms tmrLine for one
    // tick, so an idle window costs nothing.
    tmrLine->setSingleShot(true);
    auto follow = [this] {
        m_followCaret = true;
        tmrLine->setEnabled(true);
    };
    auto caretMoved = [this] {
        if (m_followCaret)
            tmrLine->setEnabled(true);
    };
    connect(Text1, &TextBox::keyPressed, this, [this, follow] {
        follow();
        StatusBar->refreshLockStates();
    });
    connect(Text1, &TextBox::mouseClicked, this, follow);
    connect(Text1, &QsciScintilla::cursorPositionChanged, this, caretMoved);
    connect(Text1, &QsciScintilla::selectionChanged, this, caretMoved);
    connect(Text1, &QsciScintilla::textChanged, this, caretMoved);
    connect(Text1, &TextBox::focusGained, this, &frmNotePad::layoutPanes);
    connect(tmrLine, &QTimer::timeout, this, &frmNotePad::updateLinePanel);
    connect(tmrUpdate, &QTimer::timeout, this, &frmNotePad::UpdatePreview);
    connect(StatusBar, &EditorStatusBar::panelDoubleClicked, this, &frmNotePad::goToLine);

    auto openDropped = [this](const QList<QUrl> &files) { OpenDroppedFiles(m_program, files); };
    connect(Text1, &TextBox::filesDropped, this, openDropped);
    connect(this, &frmNotePad::filesDropped, this, openDropped);
    connect(StatusBar, &EditorStatusBar::filesDropped, this, openDropped);

    // Load: the next preview update navigates; the preview runs unless the mode is "None".
    tmrUpdate->Tag = QStringLiteral("1");
    tmrUpdate->setEnabled(m_program.settings.previewEnabled());
    Text1->emptyUndoBuffer();
}

frmNotePad::~frmNotePad()
{
    // A page destroyed with a preview probe pending answers it there and then: that has to happen
    // while this window is still whole, and the answer is dropped.
    m_destroying = true;
    delete browser;
    browser = nullptr;
}

QAction *frmNotePad::action(const QString &objectName) const
{
    for (QMenu *menu : m_menus)
        for (QAction *a : menu->findChildren<QAction *>(objectName))
            return a;
    return nullptr;
}

void frmNotePad::createMenus()
{
    QList<QKeySequence> ownKeys;
    auto addItem = [&](QMenu *menu, const char *name, const QString &caption, const QKeySequence &key, auto &&command) {
        QAction *a = new QAction(caption, menu);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        if (!key.isEmpty())
            ownKeys.append(key);
        connect(a, &QAction::triggered, this, command);
        menu->addAction(a);
        return a;
    };
    auto newMenu = [&](const char *name, const QString &caption) {
        QMenu *menu = new QMenu(caption, this);
        menu->setObjectName(QLatin1String(name));
        m_menus.append(menu);
        return menu;
    };
    Program &p = m_program;

    QMenu *file = newMenu("mnuFile", QStringLiteral("&File"));
    addItem(file, "mnuFileNew", QStringLiteral("&New..."), QKeySequence(Qt::CTRL | Qt::Key_N),
            [&p] { NewDocument(p); });
    addItem(file, "mnuFileOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
            [&p] { ShowOpenDialog(p); });
    addItem(file, "mnuFileClose", QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4), [this] { close(); });
    addItem(file, "mnuFileSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
            [&p] { SaveDocument(p); });
    addItem(file, "mnuFileSaveAs", QStringLiteral("Save &As..."), QKeySequence(), [&p] { SaveDocumentAs(p); });
    file->addSeparator();
    addItem(file, "mnuFileAbout", QStringLiteral("&About Tagsmith..."), QKeySequence(),
            [this] { frmAbout::showModal(this); });
    file->addSeparator();
    addItem(file, "mnuFileExit", QStringLiteral("E&xit"), QKeySequence(), [&p] {
        if (p.mdi)
            p.mdi->close();
    });
    m_recentFiles = new RecentFileItems(file, [&p](const QString &path) { OpenDocument(p, path); });

    m_editMenu = newMenu("mnuEdit", QStringLiteral("&Edit"));
    QAction *undo = nullptr;
    addItem(m_editMenu, "mnuEditCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
            [this] { Cut(Text1); });
    addItem(m_editMenu, "mnuEditCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
            [this] { Copy(Text1); });
    addItem(m_editMenu, "mnuEditPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
            [this] { Paste(Text1); });
    m_editMenu->addSeparator();
    undo = addItem(m_editMenu, "mnuEditUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                   [this] { Undo(Text1); });
    m_editMenu->addSeparator();
    addItem(m_editMenu, "mnuSearchFind", QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F),
            [&p] { ShowSearchDialog(p, SearchDialogKind::Find); });
    addItem(m_editMenu, "mnuSearchFindNext", QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3),
            [&p] { FindNextCommand(p); });
    addItem(m_editMenu, "mnuSearchReplace", QStringLiteral("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_R),
            [&p] { ShowSearchDialog(p, SearchDialogKind::Replace); });
    m_editMenu->addSeparator();
    addItem(m_editMenu, "mnuEditSelectAll", QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A),
            [this] { SelectAll(Text1); });
    // Undo is enabled exactly when there is something to undo, checked as the menu opens.
    connect(m_editMenu, &QMenu::aboutToShow, this, [this, undo] { undo->setEnabled(Text1->canUndo()); });
    connect(m_editMenu, &QMenu::aboutToHide, this, [undo] { undo->setEnabled(true); });

    QMenu *html = newMenu("mnuInsert", QStringLiteral("&HTML"));
    addItem(html, "mnuInsertLink", QStringLiteral("&Hyperlink"), QKeySequence(Qt::CTRL | Qt::Key_H),
            [&p] { InsertHyperlink(p); });
    addItem(html, "mnuInsertImage", QStringLiteral("&Image"), QKeySequence(Qt::CTRL | Qt::Key_I),
            [&p] { InsertImage(p); });
    addItem(html, "mnuInsertTable", QStringLiteral("&Table..."), QKeySequence(), [&p] { frmTable::showModal(p); });
    addItem(html, "mnuInsertSound", QStringLiteral("&Sound..."), QKeySequence(), [&p] { frmSound::showModal(p); });
    addItem(html, "mnuInsertColor", QStringLiteral("&Color..."), QKeySequence(), [&p] { InsertColor(p); });
    addItem(html, "mnuInsertSSI", QStringLiteral("S&erver-Side Include"), QKeySequence(),
            [this] { InsertServerSideInclude(Text1, m_program.settings); });
    addItem(html, "mnuInsertApplet", QStringLiteral("&Java Applet..."), QKeySequence(),
            [&p] { frmApplet::showModal(p); });

    BuildJspMenu(newMenu("mnuJSP", QStringLiteral("&JSP")), Text1, ownKeys);

    QMenu *tools = newMenu("mnuTools", QStringLiteral("&Tools"));
    addItem(tools, "mnuToolsViewPage", QStringLiteral("&View Page..."), QKeySequence(), [&p] { ViewPage(p); });
    addItem(tools, "mnuToolsOptions", QStringLiteral("&Options..."), QKeySequence(), [&p] {
        if (p.mdi)
            p.mdi->showOptions();
    });

    m_windowMenu = newMenu("mnuWindow", QStringLiteral("&Window"));
    addItem(m_windowMenu, "mnuWindowCascade", QStringLiteral("&Cascade"), QKeySequence(), [&p] {
        if (p.mdi)
            p.mdi->arrange(0);
    });
    addItem(m_windowMenu, "mnuWindowTile", QStringLiteral("&Tile"), QKeySequence(), [&p] {
        if (p.mdi)
            p.mdi->arrange(1);
    });
    addItem(m_windowMenu, "mnuWindowArrange", QStringLiteral("&Arrange Icons"), QKeySequence(), [&p] {
        if (p.mdi)
            p.mdi->arrange(3);
    });
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] {
        if (m_program.mdi)
            m_program.mdi->fillWindowList(m_windowMenu);
    });

    // The menus' own keys are theirs; QScintilla must not take them for its commands.
    Text1->releaseKeys(ownKeys);
}

void frmNotePad::layoutPanes()
{
    const double W = m_client->width();
    const double H = m_client->height() - StatusBar->height();
    const PaneGeometry g = LayoutPanes(m_program.settings.splitScreenText(), W, H);
    // A negative size (a tiny or minimised window) leaves the pane where it was.
    auto place = [](QWidget *w, const std::optional<QRectF> &r) {
        if (r && r->width() >= 0 && r->height() >= 0)
            w->setGeometry(r->toRect());
    };
    place(Text1, g.text);
    place(browser, g.browser);
}

void frmNotePad::closeApproved()
{
    m_closeApproved = true;
}

void frmNotePad::updateLinePanel()
{
    StatusBar->setLineText(QStringLiteral("Line %1").arg(Text1->caretLine() + 1));
}

void frmNotePad::UpdatePreview()
{
    const bool navigate = tmrUpdate->Tag.toInt() == 1;
    if (navigate)
        tmrUpdate->setInterval(2000);
    const QString previewFile = PreviewFilePath(caption(), Tag());
    const QString header = PreviewHeader(previewFile);
    {
        // A preview file that cannot be written is not reported; the browser shows what is there.
        QFile file(previewFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(header.toLatin1() + "\r\n" + Text1->bytes() + "\r\n");
    }
    if (navigate)
        tmrUpdate->Tag = QStringLiteral("0");
    if (browser->url().isEmpty()) {
        // Nothing shown yet: nothing to ask the page, which starts up with this first load.
        showPreview(true, previewFile, std::nullopt);
    } else {
        // The page reports its first node and its scroll position; then it is navigated or reloaded.
        static const QString probe = QStringLiteral(
            "(function(){var n=document.firstChild;"
            "return [n&&n.nodeType===8?'<!--'+n.data+'-->':null,window.scrollX||0,window.scrollY||0];})()");
        QPointer<frmNotePad> self(this);
        browser->page()->runJavaScript(probe, [self, navigate, previewFile, header](const QVariant &result) {
            if (!self || self->m_destroying)
                return;
            const QVariantList values = result.toList();
            const bool shown = values.value(0).toString() == header;
            const QPointF scroll(values.value(1).toDouble(), values.value(2).toDouble());
            self->showPreview(navigate || !shown, previewFile, shown ? std::optional<QPointF>(scroll) : std::nullopt);
        });
    }
    tmrUpdate->setEnabled(false);
    Text1->setFocus();
}

void frmNotePad::showPreview(bool navigate, const QString &previewFile, std::optional<QPointF> scroll)
{
    // The page keeps its place across updates of the same document, navigations included;
    // another document (after Save As) starts at the top.
    if (previewFile != m_previewScrollFile) {
        m_previewScroll = QPointF();
        m_previewScrollFile = previewFile;
    }
    if (scroll)
        m_previewScroll = *scroll;
    MarkLoading(browser);
    if (navigate)
        browser->load(PreviewUrl(previewFile));
    else
        browser->page()->triggerAction(QWebEnginePage::Reload);
    Q_EMIT previewUpdated(navigate);
}

void frmNotePad::restorePreviewScroll(bool ok)
{
    if (!ok || m_previewScroll.isNull() || PreviewFileOf(browser->url()) != m_previewScrollFile)
        return;
    browser->page()->runJavaScript(
        QStringLiteral("window.scrollTo(%1,%2)").arg(m_previewScroll.x()).arg(m_previewScroll.y()));
}

void frmNotePad::onTextChanged()
{
    m_program.documents.state(slot()).IsModified = true;
    CloseViewPage(m_program);
    // Enabling a counting timer changes nothing, so the settings file is read only when the count
    // would start: once per update while typing, not on every keystroke.
    if (!tmrUpdate->isEnabled() && m_program.settings.previewEnabled())
        tmrUpdate->setEnabled(true);
}

void frmNotePad::goToLine(int panel)
{
    if (panel != 1)
        return;
    const QString answer = m_program.prompter.inputBox(QStringLiteral("Go to Line #:"), QStringLiteral("Go To..."));
    const auto position = GoToLinePosition(Text1->allText(), answer);
    if (!position)
        return;
    Text1->setSelStart(*position);
    Text1->ensureCursorVisible();
    updateLinePanel();
}

void frmNotePad::closeEvent(QCloseEvent *event)
{
    if (!m_closeApproved && !CloseRequest(m_program, this)) {
        event->ignore();
        return;
    }
    // No update may write the preview file again once the window goes, and the page must be done
    // loading before it is destroyed.
    tmrUpdate->stop();
    tmrLine->stop();
    SettlePage(browser);
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        DocumentClosed(m_program, slot(), caption());
}

void frmNotePad::focusInEvent(QFocusEvent *event)
{
    QMdiSubWindow::focusInEvent(event);
    Text1->setFocus();
}

void frmNotePad::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void frmNotePad::dropEvent(QDropEvent *event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        Q_EMIT filesDropped(event->mimeData()->urls());
    }
}

bool frmNotePad::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize) {
        const QSize size = m_client->size();
        const int barHeight = StatusBar->sizeHint().height();
        StatusBar->setGeometry(0, size.height() - barHeight, size.width(), barHeight);
        layoutPanes();
    }
    return QMdiSubWindow::eventFilter(watched, event);
}
