// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/frmNotePad.h"

#include "core/check/MarkupCheck.h"
#include "core/files/DocumentName.h"
#include "core/files/RecoveryCopy.h"
#include "core/preview/PreviewPlan.h"
#include "core/server/ServerPage.h"
#include "core/state/EditorLayout.h"
#include "core/state/SettingsStore.h"
#include "core/text/GoToLine.h"
#include "editor/EditorHost.h"
#include "editor/EditorStatusBar.h"
#include "editor/RecoveryKeeper.h"
#include "editor/SiteLinks.h"
#include "editor/TaggedTimer.h"
#include "editor/preview/PageChannel.h"
#include "editor/preview/PreviewDependencies.h"
#include "editor/preview/PreviewFollower.h"
#include "editor/preview/PreviewPane.h"
#include "editor/preview/PreviewServer.h"
#include "editor/preview/QuietStart.h"
#include "editor/preview/SiteNotice.h"
#include "editor/preview/frmBrowser.h"
#include "editor/problems/ProblemChecker.h"
#include "editor/problems/ProblemList.h"
#include "editor/text/MarkupColouring.h"
#include "editor/text/MarkupCompletion.h"
#include "editor/text/TextBox.h"
#include "platform/Folders.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPromise>
#include <QResizeEvent>
#include <QThreadPool>
#include <QWebEngineView>

#include <memory>
#include <utility>

frmNotePad::frmNotePad(Program &program, QWidget *parent) : QMdiSubWindow(parent), m_program(program)
{
    setObjectName(QStringLiteral("frmNotePad"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCaption(QStringLiteral("Untitled"));
    if (program.host && program.host->dialogParent())
        setWindowIcon(program.host->dialogParent()->windowIcon());

    // The client holds the panes at places of their own; the status bar sits along its bottom.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->installEventFilter(this);
    setWidget(m_client);

    m_preview = new PreviewPane(m_client);
    browser = m_preview->view();
    m_notice = new SiteNotice(program, browser);
    connect(m_preview, &PreviewPane::shown, this, &frmNotePad::previewUpdated);
    m_uses = new PreviewDependencies(m_preview, this);
    connect(m_uses, &PreviewDependencies::changed, this, &frmNotePad::usedFileChanged);
    Text1 = new TextBox(m_client);
    Text1->completion().setPageFolder([this] { return previewFolder(); });
    Text1->completion().setSiteRoot([this] { return m_program.siteRootOf(previewFolder()); });
    Text1->completion().setPageFile([this] { return hasPath() ? caption() : QString(); });
    Text1->raise(); // the text box lies above the browser
    StatusBar = new EditorStatusBar(m_client);
    problems = new ProblemList(Text1, StatusBar, this);
    m_quiet = new QuietStart(Text1, m_preview, this);
    new SiteLinks(program, this);
    problems->checker()->setCommand(program.checkerProgram);
    applyOptions(program.settings);
    connect(m_preview, &PreviewPane::scriptError, this, &frmNotePad::takeScriptError);
    auto *follower = new PreviewFollower(Text1, m_preview, program.settings, this); // the preview and the caret in step
    connect(follower, &PreviewFollower::includedTagPicked, this, [this](const QString &file, qsizetype offset) {
        if (frmNotePad *w = m_program.host ? m_program.host->openFile(file) : nullptr)
            w->placeCaretAtByte(offset);
    });
    setFormat(m_format);

    tmrUpdate = new TaggedTimer(this);
    tmrUpdate->setObjectName(QStringLiteral("tmrUpdate"));
    tmrUpdate->setInterval(PreviewPlan::FirstInterval);
    tmrLine = new TaggedTimer(this);
    tmrLine->setObjectName(QStringLiteral("tmrLine"));
    tmrLine->setInterval(10);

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
        StatusBar->refreshLockStatesSoon();
    });
    connect(Text1, &TextBox::mouseClicked, this, follow);
    // Another editor window was in front while the locks changed.
    connect(this, &QMdiSubWindow::aboutToActivate, StatusBar, &EditorStatusBar::refreshLockStates);
    connect(Text1, &QsciScintilla::cursorPositionChanged, this, caretMoved);
    connect(Text1, &QsciScintilla::selectionChanged, this, caretMoved);
    connect(Text1, &QsciScintilla::textChanged, this, caretMoved);
    connect(Text1, &TextBox::focusGained, this, &frmNotePad::layoutPanes);
    connect(tmrLine, &QTimer::timeout, this, &frmNotePad::updateLinePanel);
    connect(tmrUpdate, &QTimer::timeout, this, &frmNotePad::UpdatePreview);
    connect(StatusBar, &EditorStatusBar::panelDoubleClicked, this, &frmNotePad::goToLine);

    // Load: the next preview update navigates; updates run for the preview (unless the mode is
    // "None") and for the page's check.
    tmrUpdate->Tag = QStringLiteral("1");
    tmrUpdate->setEnabled(updatesWanted());
    Text1->emptyUndoBuffer();
}

frmNotePad::~frmNotePad()
{
    // A page destroyed with a preview probe pending answers it there and then: that has to happen
    // while this window is still whole, and the answer is dropped.
    m_preview->detach();
    delete browser;
    browser = nullptr;
}

namespace
{
// Every item of the menus and of their submenus, in menu order.
QList<QAction *> menuItems(const QList<QMenu *> &menus)
{
    QList<QAction *> items;
    QList<QMenu *> pending = menus;
    while (!pending.isEmpty()) {
        for (QAction *a : pending.takeFirst()->actions()) {
            items.append(a);
            if (a->menu())
                pending.append(a->menu());
        }
    }
    return items;
}
} // namespace

void frmNotePad::setMenus(const QList<QMenu *> &menus)
{
    m_menus = menus;
    // The menus' own keys are theirs; QScintilla must not take them for its commands.
    QList<QKeySequence> keys;
    for (QAction *a : menuItems(menus))
        keys.append(a->shortcuts()); // a second key (Redo's Ctrl+Shift+Z) is the menu's too
    Text1->releaseKeys(keys);
}

QAction *frmNotePad::action(const QString &objectName) const
{
    for (QAction *a : menuItems(m_menus))
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

void frmNotePad::applyOptions(const SettingsStore &settings)
{
    Text1->colouring().applyOptions(settings);
    Text1->completion().applyOptions(settings);
    if (!settings.checkPage())
        problems->clear();
}

void frmNotePad::keepFileBytes(const QByteArray &bytes, const DocumentText &read)
{
    m_fileBytes.reset();
    if (!WritesBackAsRead(bytes, read))
        m_fileBytes = bytes; // shared, not copied
}

void frmNotePad::setFormat(const TextFormat &format)
{
    m_format = format;
    Text1->setEncoding(format.encoding);
    StatusBar->setFormatText(format.encoding.name() + QStringLiteral(", ") + LineBreakName(format.breaks));
}

void frmNotePad::navigateNextUpdate()
{
    tmrUpdate->Tag = QStringLiteral("1");
}

void frmNotePad::restartPreview(bool enabled)
{
    tmrUpdate->Tag = QStringLiteral("1");
    tmrUpdate->setInterval(PreviewPlan::FirstInterval);
    tmrUpdate->setEnabled((enabled && isPage()) || checksWanted());
}

bool frmNotePad::isPage() const
{
    return Text1->colouring().kind() == DocumentKind::Page;
}

bool frmNotePad::previewWanted() const
{
    return isPage() && m_program.settings.previewEnabled();
}

void frmNotePad::layoutPanes()
{
    const double W = m_client->width();
    const double H = m_client->height() - StatusBar->height();
    // A style sheet or a script takes the whole window, as a page does with no preview.
    const PaneGeometry g = LayoutPanes(isPage() ? m_program.settings.splitScreenText() : QStringLiteral("0"), W, H);
    // A negative size (a tiny or minimised window) leaves the pane where it was.
    auto place = [](QWidget *w, const std::optional<QRectF> &r) {
        if (r && r->width() >= 0 && r->height() >= 0)
            w->setGeometry(r->toRect());
    };
    place(Text1, std::optional<QRectF>(g.text));
    place(browser, g.browser);
    m_preview->setInLayout(g.browser.has_value());
}

void frmNotePad::closeApproved()
{
    m_closeApproved = true;
}

void frmNotePad::updateLinePanel()
{
    StatusBar->setLineText(QStringLiteral("Line %1").arg(Text1->caretLine() + 1));
    StatusBar->setColumnText(QStringLiteral("Col %1").arg(Text1->caretColumn() + 1));
}

void frmNotePad::takeScriptError(const QString &message, int line, const QString &source)
{
    // The page's own scripts have the document's lines; a script file of its own, that file's.
    PageProblem problem;
    problem.severity = ProblemSeverity::Error;
    problem.message = message;
    const QUrl address(source);
    if (PreviewFileOf(address) == m_previewFile) {
        const SourceLine at = PreviewSourceLine(m_previewFile, line);
        problem.file = at.file;
        problem.line = at.line;
    } else {
        const QUrl local = LocalAddress(address);
        problem.file = local.isLocalFile() ? local.toLocalFile() : source;
        problem.line = line;
    }
    problems->addScriptError(problem);
}

bool frmNotePad::checksWanted() const
{
    return isPage() && !m_program.checkerProgram.isEmpty() && m_program.settings.checkPage();
}

bool frmNotePad::updatesWanted() const
{
    return previewWanted() || checksWanted();
}

void frmNotePad::checkPage()
{
    if (!checksWanted() || !IsCheckedFile(Folders::fileNameOf(caption()))) {
        problems->clear();
        return;
    }
    // The page is checked as the preview shows it: a server page as its server would send it.
    PreviewSource shown =
        previewSource(m_program.settings.serverPages(), m_program.settings.serverPagesEverywhere(), false);
    PageCheckSource source;
    source.documentFolder = previewFolder();
    source.documentPath = shown.documentPath;
    source.kind = shown.kind;
    source.everyPage = shown.everyPage;
    source.lineFeedsOnly = shown.lineFeedsOnly;
    source.sites = m_program.openSites;
    source.openTexts = std::move(shown.openTexts);
    problems->check(Text1->bytes(), source);
}

void frmNotePad::UpdatePreview()
{
    // A big page's preview and check wait until its text is shown and the window idle, and then
    // run one after the other (QuietStart).
    const bool big = Text1->byteLength() >= QuietStart::Size;
    if (big && !std::exchange(m_quietNow, false)) {
        tmrUpdate->setEnabled(false);
        m_quiet->whenIdle([this] {
            m_quietNow = true;
            UpdatePreview();
        });
        return;
    }
    // The page is checked on the preview's rhythm, with the preview off too.
    if (!big || !previewWanted())
        checkPage();
    if (!previewWanted()) {
        tmrUpdate->setInterval(PreviewPlan::LaterInterval);
        tmrUpdate->setEnabled(false);
        return;
    }
    // One file is written at a time: an update that comes meanwhile follows the write.
    if (m_writing.isRunning()) {
        m_writeAgain = true;
        tmrUpdate->setEnabled(false);
        return;
    }
    problems->clearScriptErrors();
    const bool navigate = tmrUpdate->Tag.toInt() == 1;
    if (navigate) {
        tmrUpdate->setInterval(PreviewPlan::LaterInterval);
        tmrUpdate->Tag = QStringLiteral("0");
    }
    if (!big) {
        // A preview file that cannot be written is not reported; the browser shows what is there.
        const QByteArray text = Text1->bytes();
        showPreview(WritePreviewFile(caption(), Tag(), text, m_format.encoding), text, navigate, false);
        return;
    }
    // Writing megabytes costs the window tens of milliseconds: done aside, on a copy of the text.
    tmrUpdate->setEnabled(false);
    auto promise = std::make_shared<QPromise<QString>>();
    m_writing = promise->future();
    promise->start();
    const int write = ++m_writes;
    QPointer<frmNotePad> self(this);
    QThreadPool::globalInstance()->start([promise, self, write, navigate, caption = caption(), tag = Tag(),
                                          text = Text1->bytes(), encoding = m_format.encoding] {
        const QString file = WritePreviewFile(caption, tag, text, encoding);
        promise->addResult(file);
        promise->finish();
        QMetaObject::invokeMethod(qApp, [self, write, navigate, file, text] {
            if (!self || write != self->m_writes)
                return;
            self->showPreview(file, text, navigate, true);
            if (std::exchange(self->m_writeAgain, false))
                self->tmrUpdate->setEnabled(true);
        });
    });
}

void frmNotePad::finishPreviewWrite()
{
    m_writing.waitForFinished();
    ++m_writes;
    m_writeAgain = false;
}

void frmNotePad::showPreview(const QString &previewFile, const QByteArray &text, bool navigate, bool big)
{
    const QString header = PreviewHeader(previewFile);
    if (navigate)
        m_notice->check(hasPath() ? text : QByteArray(), hasPath() ? previewFolder() : QString());
    if (previewFile != m_previewFile)
        Recovery::NotePreviewFile(previewFile);
    m_previewFile = previewFile;
    m_uses->setPreviewFile(previewFile);
    const bool processOn = m_program.settings.serverPages();
    const bool everyPage = m_program.settings.serverPagesEverywhere();
    SetServerPageOptions(processOn, everyPage);
    // The page tells the preview apart by its first node, the header as the browser reads it.
    m_preview->show(previewFile,
                    PreviewUrl(previewFile, previewFolder(), m_format.encoding, previewSource(processOn, everyPage)),
                    navigate, PreviewHeaderAsRead(header, m_format.encoding));
    if (big)
        m_quiet->afterLoad([this] { checkPage(); });
    tmrUpdate->setEnabled(false);
    returnFocusToText();
}

PreviewSource frmNotePad::previewSource(bool processOn, bool everyPage, bool loadedFilesToo) const
{
    PreviewSource source;
    source.documentPath = hasPath() ? caption() : QString();
    source.everyPage = everyPage;
    source.lineFeedsOnly = m_format.breaks == LineBreakStyle::Lf;
    source.kind = ServerPageKindOf(Folders::fileNameOf(caption()), processOn, everyPage);
    if (!m_program.host)
        return source;
    // What another window holds unsaved is what its file will hold: the includes take it, and so do
    // the style sheets and scripts of any page.
    for (frmNotePad *w : m_program.host->editors()) {
        if (w == this || !w->hasPath() || !m_program.documents.state(w->slot()).IsModified)
            continue;
        if (source.kind == ServerPageKind::None && (w->isPage() || !loadedFilesToo))
            continue;
        const QString path = QFileInfo(w->caption()).canonicalFilePath();
        if (!path.isEmpty())
            source.openTexts.insert(path, WriteDocumentText(w->Text1->bytes(), w->format()));
    }
    return source;
}

void frmNotePad::placeCaretAtByte(qsizetype byte)
{
    Text1->setSelStart(Text1->fromByte(int(qMin<qsizetype>(byte, Text1->byteLength()))));
    Text1->ensureCursorVisible();
    m_followCaret = true;
    tmrLine->setEnabled(true);
}

void frmNotePad::usedFileChanged()
{
    m_preview->refreshResources();
    if (!tmrUpdate->isEnabled() && previewWanted())
        tmrUpdate->setEnabled(true);
}

void frmNotePad::returnFocusToText()
{
    if (m_program.activeEditor() != this)
        return;
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != Text1 && isAncestorOf(focus))
        Text1->setFocus();
}

QString frmNotePad::previewFolder() const
{
    return hasPath() ? CaptionFolder(caption()) : m_program.settings.defaultDirectory();
}

QString frmNotePad::caption() const
{
    // The title ends in the modified mark's place holder; a literal "[*]" in a path is doubled.
    QString title = windowTitle();
    if (title.endsWith(QLatin1String("[*]")))
        title.chop(3);
    return title.replace(QLatin1String("[*][*]"), QLatin1String("[*]"));
}

void frmNotePad::setCaption(const QString &caption)
{
    // A modified document shows "*" after its name, here and in the main window's title.
    setWindowTitle(QString(caption).replace(QLatin1String("[*]"), QLatin1String("[*][*]")) + QLatin1String("[*]"));
    // Save As under another ending changes what the document is.
    const DocumentKind kind = DocumentKindOf(caption);
    if (Text1 && kind != Text1->colouring().kind()) {
        Text1->colouring().setKind(kind);
        Text1->completion().setMarkup(kind == DocumentKind::Page);
        if (kind != DocumentKind::Page) {
            problems->clear();
            tmrUpdate->setEnabled(false);
        }
        layoutPanes();
    }
}

void frmNotePad::onTextChanged()
{
    m_fileBytes.reset();
    m_program.documents.setModified(slot(), true);
    if (m_program.recovery)
        m_program.recovery->changed(this);
    CloseViewPage(m_program);
    // The previews that include this file show its text as it is typed.
    if (hasPath() && m_program.host) {
        for (frmNotePad *w : m_program.host->editors()) {
            if (w == this || !w->m_uses->usesAny())
                continue;
            // Looked up once per name, not on every key.
            if (m_realPathOf != caption()) {
                m_realPathOf = caption();
                m_realPath = QFileInfo(caption()).canonicalFilePath();
            }
            w->m_uses->fileTyped(m_realPath);
        }
    }
    // Enabling a counting timer changes nothing, so the settings file is read only when the count
    // would start: once per update while typing, not on every keystroke.
    if (!tmrUpdate->isEnabled() && updatesWanted())
        tmrUpdate->setEnabled(true);
}

void frmNotePad::goToLine(int panel)
{
    if (panel == 1)
        GoToLine();
}

void frmNotePad::GoToLine()
{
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
    if (!m_closeApproved && m_program.host && !m_program.host->closeRequest(this)) {
        event->ignore();
        return;
    }
    // No update may write the preview file again once the window goes, and the page must be done
    // loading before it is destroyed.
    tmrUpdate->stop();
    tmrLine->stop();
    m_quiet->cancel();
    m_preview->settle();
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && m_program.host)
        m_program.host->editorClosed(this);
}

void frmNotePad::focusInEvent(QFocusEvent *event)
{
    QMdiSubWindow::focusInEvent(event);
    Text1->setFocus();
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
