// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/frmOptions.h"

#include "core/state/SettingsStore.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"

#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace
{
// The small pictures of the preview layouts: a text page and a rendered page, drawn once and
// copied into the places of the three layouts.
QPixmap textPicture(QSize size)
{
    QPixmap p(size);
    p.fill(Qt::white);
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    painter.setPen(QColor(90, 90, 90));
    // Line lengths vary by the remainder so the page looks like ragged text: at width 56, y = 5
    // gives 35 % 48 = 35 and y = 9 gives 63 % 48 = 15. The width must be more than 8, or the
    // divisor is no longer positive.
    for (int y = 5; y < size.height() - 3; y += 4)
        painter.drawLine(4, y, 4 + (y * 7) % (size.width() - 8), y);
    return p;
}

// A red heading bar over a blue block, both scaled from the size: 27 by 44 gives a bar 13 wide and
// a block 19 by 14.
QPixmap previewPicture(QSize size)
{
    QPixmap p(size);
    p.fill(QColor(230, 240, 255));
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    painter.fillRect(4, 4, size.width() / 2, 5, QColor(200, 0, 0));
    painter.fillRect(4, 12, size.width() - 8, size.height() / 3, QColor(80, 140, 200));
    return p;
}

// The folder list: Enter opens the highlighted folder, as a double-click does, and is the list's
// own; it presses no button of the dialog. It knows whether the user has moved about in it.
class FolderList : public QTreeView
{
public:
    explicit FolderList(QWidget *parent) : QTreeView(parent)
    {
        // The scroll bar sends actionTriggered for the user's actions but not when its value is
        // set by code, so the dialog's own scrollTo does not count as a move.
        connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_moved = true; });
    }
    bool moved() const { return m_moved; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Set before the base class runs, because Enter can emit activated from there and so
        // change the dialog's path.
        m_moved = true;
        QTreeView::keyPressEvent(event);
        // The base view leaves Enter unaccepted after activating the folder; it would then travel
        // up to the dialog, whose default button is OK.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_moved = true;
        QTreeView::mousePressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        m_moved = true;
        QTreeView::wheelEvent(event);
    }

private:
    bool m_moved = false;
};

// The mode has the same numbering as optSS and the stored split screen value: 0 text alone, 1 side
// by side, anything else one above the other. The halves leave a gap of 2 pixels: 27 + 2 + 27 = 56
// across and 21 + 2 + 21 = 44 down.
QLabel *layoutPicture(int mode, QWidget *parent)
{
    const QSize whole(56, 44);
    QPixmap p(whole);
    // A new pixmap has undefined content, and the gap between the halves is never painted, so it
    // must be cleared here.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    if (mode == 0) {
        painter.drawPixmap(0, 0, textPicture(whole));
    } else if (mode == 1) {
        painter.drawPixmap(0, 0, textPicture(QSize(27, 44)));
        painter.drawPixmap(29, 0, previewPicture(QSize(27, 44)));
    } else {
        painter.drawPixmap(0, 0, textPicture(QSize(56, 21)));
        painter.drawPixmap(0, 23, previewPicture(QSize(56, 21)));
    }
    auto *label = new QLabel(parent);
    label->setPixmap(p);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

// The order matters: both panels must exist before load sets their controls, and the size is
// measured last, with each panel shown in turn.
frmOptions::frmOptions(Program &program, QWidget *parent) : FixedDialog(parent), m_program(program)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    auto *layout = new QVBoxLayout(this);

    TabStrip = new QTabBar(this);
    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    TabStrip->addTab(QStringLiteral("Default Directory"));
    TabStrip->addTab(QStringLiteral("Other Options"));
    layout->addWidget(TabStrip);

    layout->addWidget(makeFolderPanel());
    layout->addWidget(makeOtherPanel());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *ok = makeButton(this, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton *cancel = makeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmOptions::onOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(TabStrip, &QTabBar::currentChanged, this, [this](int index) {
        picPanel[0]->setVisible(index == 0);
        picPanel[1]->setVisible(index == 1);
    });

    load(program.settings);
    // One size whichever panel shows: room for the larger of the two.
    picPanel[0]->hide();
    // A hidden panel takes no room in the layout, so this measures the dialog with the second
    // panel alone. The cached hint has to be dropped after each swap, or the earlier size would be
    // returned.
    layout->invalidate();
    const QSize otherSize = sizeHint();
    picPanel[0]->show();
    picPanel[1]->hide();
    layout->invalidate();
    setFixedSize(sizeHint().expandedTo(otherSize));
    // The tab bar has stood on its first tab since that was added, so this emits no
    // currentChanged; the show and hide calls above are what leave the right panel visible.
    TabStrip->setCurrentIndex(0);
    CentreOnScreen(this);
}

// Builds the list and its model but chooses no folder; load does that through setDirListPath once
// both panels exist.
QWidget *frmOptions::makeFolderPanel()
{
    picPanel[0] = new QWidget(this);
    picPanel[0]->setObjectName(QStringLiteral("picPanel0"));
    auto *folder = new QVBoxLayout(picPanel[0]);
    txtDir = new QLineEdit(picPanel[0]);
    txtDir->setObjectName(QStringLiteral("txtDir"));
    txtDir->setReadOnly(true);
    folder->addWidget(txtDir);
    m_folders = new QFileSystemModel(this);
    // Folders alone, without the "." and ".." entries; hidden folders are left out too, as
    // QDir::Hidden is not given.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QDir::rootPath());
    DirList = new FolderList(picPanel[0]);
    DirList->setObjectName(QStringLiteral("DirList"));
    DirList->setModel(m_folders);
    // Column 0 is the name; the model's further columns (size, type, date) are of no use for
    // choosing a folder.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        DirList->hideColumn(column);
    DirList->header()->hide();
    DirList->setMinimumSize(320, 220);
    // A double-click opens a folder (below); it must not then fold the folder it opened.
    DirList->setExpandsOnDoubleClick(false);
    folder->addWidget(DirList);
    // Opening a folder (double-click or Enter) makes it the list's path; a highlight does not.
    connect(DirList, &QTreeView::activated, this,
            [this](const QModelIndex &index) { setDirListPath(m_folders->filePath(index)); });
    // The folders are read in the background: folders that come in (and are sorted in later) above
    // the list's path push it down, out of sight, so the list is scrolled to it again, until the user
    // moves about in the list (it must not move under the pointer).
    const auto scrollSoon = [this] {
        // The cast holds because DirList is created as a FolderList above. The pending flag folds
        // a burst of model signals into one scroll.
        if (m_scrollPending || static_cast<FolderList *>(DirList)->moved())
            return;
        m_scrollPending = true;
        // A zero timer runs once control is back in the event loop, after the model has finished
        // the change it is signalling. With the dialog as context, the call is dropped if the
        // dialog is destroyed first.
        QTimer::singleShot(0, this, [this] {
            m_scrollPending = false;
            showDirListPath();
        });
    };
    // Rows matter here when they arrive in the list's path or in a folder above it. The added
    // slash keeps whole names apart: for "/home/user", "/home" matches as "/home/" while "/ho"
    // does not as "/ho/"; the root "/" already ends in one. An invalid parent, the model's top
    // level, counts as above.
    connect(m_folders, &QAbstractItemModel::rowsInserted, this, [this, scrollSoon](const QModelIndex &parent) {
        const QString folder = parent.isValid() ? m_folders->filePath(parent) : QString();
        if (folder.isEmpty() || m_dirPath == folder ||
            m_dirPath.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')))
            scrollSoon();
    });
    // Sorting moves rows without inserting any, so it needs its own trigger.
    connect(m_folders, &QAbstractItemModel::layoutChanged, this, scrollSoon);
    return picPanel[0];
}

QWidget *frmOptions::makeOtherPanel()
{
    picPanel[1] = new QWidget(this);
    picPanel[1]->setObjectName(QStringLiteral("picPanel1"));
    auto *other = new QVBoxLayout(picPanel[1]);
    auto *preview = new QGroupBox(QStringLiteral("Page Preview"), picPanel[1]);
    auto *previews = new QHBoxLayout(preview);
    const QString captions[3] = {QStringLiteral("None"), QStringLiteral("Split Screen Vertical"),
                                 QStringLiteral("Split Screen Horizontal")};
    for (int i = 0; i < 3; ++i) {
        auto *column = new QVBoxLayout;
        column->addWidget(layoutPicture(i, preview));
        auto *caption = new QLabel(captions[i], preview);
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(caption);
        // Radio buttons with the same parent exclude one another, so these three form one group.
        // The index is also the value that load reads and onOK stores, so the order of the
        // captions must not change.
        optSS[i] = new QRadioButton(preview);
        optSS[i]->setObjectName(QStringLiteral("optSS%1").arg(i));
        column->addWidget(optSS[i], 0, Qt::AlignHCenter);
        previews->addLayout(column);
    }
    other->addWidget(preview);
    // The tag case buttons need a parent of their own; sharing one with the optSS buttons would
    // let a choice here clear the layout choice.
    auto *tags = new QGroupBox(QStringLiteral("HTML Tags"), picPanel[1]);
    auto *tagLayout = new QHBoxLayout(tags);
    optUC = new QRadioButton(QStringLiteral("Uppercase"), tags);
    optUC->setObjectName(QStringLiteral("optUC"));
    optLC = new QRadioButton(QStringLiteral("Lowercase"), tags);
    optLC->setObjectName(QStringLiteral("optLC"));
    tagLayout->addWidget(optUC);
    tagLayout->addWidget(optLC);
    other->addWidget(tags);
    auto *text = new QHBoxLayout;
    chkColourMarkup = new QCheckBox(QStringLiteral("Colour the markup"), picPanel[1]);
    chkColourMarkup->setObjectName(QStringLiteral("chkColourMarkup"));
    chkLineNumbers = new QCheckBox(QStringLiteral("Show line numbers"), picPanel[1]);
    chkLineNumbers->setObjectName(QStringLiteral("chkLineNumbers"));
    chkFollowCaret = new QCheckBox(QStringLiteral("Preview follows the caret"), picPanel[1]);
    chkFollowCaret->setObjectName(QStringLiteral("chkFollowCaret"));
    text->addWidget(chkColourMarkup);
    text->addWidget(chkLineNumbers);
    text->addWidget(chkFollowCaret);
    other->addLayout(text);
    auto *server = new QHBoxLayout;
    chkServerPages = new QCheckBox(QStringLiteral("Process server pages"), picPanel[1]);
    chkServerPages->setObjectName(QStringLiteral("chkServerPages"));
    chkServerPagesEverywhere = new QCheckBox(QStringLiteral("...in every page"), picPanel[1]);
    chkServerPagesEverywhere->setObjectName(QStringLiteral("chkServerPagesEverywhere"));
    // The signal fires on a change of state only, so load sets the starting state itself.
    connect(chkServerPages, &QCheckBox::toggled, chkServerPagesEverywhere, &QWidget::setEnabled);
    server->addWidget(chkServerPages);
    server->addWidget(chkServerPagesEverywhere);
    chkCheckPage = new QCheckBox(QStringLiteral("Check the page"), picPanel[1]);
    chkCheckPage->setObjectName(QStringLiteral("chkCheckPage"));
    server->addWidget(chkCheckPage);
    server->addStretch();
    other->addLayout(server);
    chkCompleteTags = new QCheckBox(QStringLiteral("Complete and close tags as I type"), picPanel[1]);
    chkCompleteTags->setObjectName(QStringLiteral("chkCompleteTags"));
    other->addWidget(chkCompleteTags);
    return picPanel[1];
}

// Runs once, from the constructor. Later changes stay in the controls until onOK, so Cancel leaves
// the store as it was.
void frmOptions::load(const SettingsStore &s)
{
    setDirListPath(s.defaultDirectory());
    (s.lowercaseTags() ? optLC : optUC)->setChecked(true);
    // A stored value outside 0 to 2 leaves all three buttons unchecked, and onOK then keeps that
    // value unless the user picks a layout.
    const int mode = s.splitScreenIndex();
    if (mode >= 0 && mode <= 2)
        optSS[mode]->setChecked(true);
    chkColourMarkup->setChecked(s.colourMarkup());
    chkLineNumbers->setChecked(s.lineNumbers());
    chkFollowCaret->setChecked(s.followCaret());
    chkServerPages->setChecked(s.serverPages());
    chkServerPagesEverywhere->setChecked(s.serverPagesEverywhere());
    // With server pages stored as off, the box above was already unchecked and sent no toggled
    // signal, so without this line the dependent box would stay enabled.
    chkServerPagesEverywhere->setEnabled(chkServerPages->isChecked());
    chkCompleteTags->setChecked(s.completeTags());
    chkCheckPage->setChecked(s.checkPage());
}

// The one place where the path changes: from load, and when a folder is opened in the list. The
// member is set first because showDirListPath and the rowsInserted handler read it. Cleaning drops
// a trailing slash, which the handler's comparison relies on. For a path the model cannot find,
// the list has nothing to select, yet the text box shows the path and OK stores it.
void frmOptions::setDirListPath(const QString &path)
{
    m_dirPath = QDir::cleanPath(path);
    const QModelIndex index = m_folders->index(m_dirPath);
    DirList->setCurrentIndex(index);
    DirList->expand(index);
    showDirListPath();
    txtDir->setText(m_dirPath);
}

void frmOptions::showDirListPath()
{
    // The index is looked up afresh on each call, since rows shift as folders are read and sorted;
    // the path is what stays fixed.
    DirList->scrollTo(m_folders->index(m_dirPath));
}

void frmOptions::showEvent(QShowEvent *event)
{
    FixedDialog::showEvent(event);
    // Scrolled before the list had its size, the folder may stand outside it.
    showDirListPath();
}

// All options are stored before any window is told, because applyOptions is handed the store and
// not the dialog's controls.
void frmOptions::onOK()
{
    SettingsStore &s = m_program.settings;
    // The opened folder is stored, not one that is merely highlighted.
    s.StoreSetting(Key::Settings, Key::DefaultDirectory, m_dirPath);
    s.StoreSetting(Key::Settings, Key::Lowercase, BoolText(optLC->isChecked()));
    // Stays -1 when no layout is checked; the stored value is then left alone. The loop ends at
    // the first checked button.
    int mode = -1;
    for (int i = 0; i < 3 && mode < 0; ++i)
        if (optSS[i]->isChecked())
            mode = i;
    if (mode >= 0)
        s.StoreSetting(Key::Settings, Key::SplitScreen, QString::number(mode));
    s.StoreSetting(Key::Settings, Key::ColourMarkup, BoolText(chkColourMarkup->isChecked()));
    s.StoreSetting(Key::Settings, Key::LineNumbers, BoolText(chkLineNumbers->isChecked()));
    s.StoreSetting(Key::Settings, Key::FollowCaret, BoolText(chkFollowCaret->isChecked()));
    s.StoreSetting(Key::Settings, Key::ServerPages, BoolText(chkServerPages->isChecked()));
    s.StoreSetting(Key::Settings, Key::ServerPagesEverywhere, BoolText(chkServerPagesEverywhere->isChecked()));
    s.StoreSetting(Key::Settings, Key::CompleteTags, BoolText(chkCompleteTags->isChecked()));
    s.StoreSetting(Key::Settings, Key::CheckPage, BoolText(chkCheckPage->isChecked()));
    // Without a host there are no windows to update, and the options are still stored.
    if (m_program.host)
        for (frmNotePad *w : m_program.host->editors())
            w->applyOptions(s);
    // The argument is false for mode 0, no preview; both split layouts give true, and so does -1.
    if (frmNotePad *active = m_program.activeEditor()) {
        active->restartPreview(mode != 0);
    }
    accept();
}

// Blocks until the dialog closes. The dialog lives on the stack and keeps a reference to the
// program, which therefore has to outlive the call.
void frmOptions::showModal(Program &program, QWidget *parent)
{
    frmOptions dialog(program, parent);
    dialog.exec();
}
