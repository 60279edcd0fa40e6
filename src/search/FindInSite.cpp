// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/FindInSite.h"

#include "core/server/SiteRoot.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"
#include "platform/Prompter.h"
#include "search/ResultsTree.h"
#include "search/SiteSearchRun.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
// Asks what to look for in a site's folder, runs the search and lists the hits in a dockable tree.
// ShowFindInSite settles the folder, shows the dialog and passes its query to the panel, whose
// search() replaces the earlier run and connects the new one to addFile() and finish(). The
// matches travel on as data in the rows: these roles are written by addFile(), read by paint() for
// the bold text, and read by activate() to select the match in an editor. Plain Qt::UserRole holds
// the shown line, so the values here start one above it.
enum Role { FileRole = Qt::UserRole + 1, LineRole, StartRole, LengthRole, MarkupRole };

// A match row: its line's text with the match in bold, drawn as rich text.
class MatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Rows without markup, such as file headings and the line on skipped files, go to the base
    // class. A match row is drawn in two layers: the style paints an item with no text, then the
    // rich text goes on top.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString markup = index.data(MarkupRole).toString();
        if (markup.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // With the text left in, the style would draw the plain line beneath the marked-up one.
        item.text.clear();
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        QTextDocument text;
        text.setDefaultFont(item.font);
        text.setDocumentMargin(0);
        text.setHtml(markup);
        painter->save();
        const QRect area = item.rect.adjusted(4, 0, 0, 0);
        // Centres the text in the row's height: a row 20 high with text 16 high starts it 2 lower.
        painter->translate(area.left(), area.top() + (area.height() - text.size().height()) / 2);
        QAbstractTextDocumentLayout::PaintContext context;
        // The text document knows nothing of the row's selection, so the colour that suits it is
        // passed in.
        context.palette.setColor(QPalette::Text, item.state & QStyle::State_Selected
                                                     ? item.palette.color(QPalette::HighlightedText)
                                                     : item.palette.color(QPalette::Text));
        // The painter has been moved already, so the clip starts at 0, 0. It keeps a long line
        // from running past the row's right edge.
        painter->setClipRect(QRect(0, 0, area.width(), area.height()));
        text.documentLayout()->draw(painter, context);
        painter->restore();
    }
};

// Cuts the line in three around the match: for "see cat now" with start 4 and length 3, the parts
// are "see ", "cat" and " now". Each is escaped, so that tags in a page's source show as text.
QString MatchMarkup(const SiteMatch &m)
{
    const QString before = m.lineText.left(m.start), hit = m.lineText.mid(m.start, m.length),
                  after = m.lineText.mid(m.start + m.length);
    // Escaping comes before the spaces are replaced, or the ampersand of each inserted entity
    // would be escaped too. Non-breaking spaces keep indentation and runs of spaces, which HTML
    // would fold into one.
    return QStringLiteral("%1: ").arg(m.line) +
           before.toHtmlEscaped().replace(QLatin1Char(' '), QLatin1String("&nbsp;")) + QStringLiteral("<b>") +
           hit.toHtmlEscaped() + QStringLiteral("</b>") +
           after.toHtmlEscaped().replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
}
} // namespace

FindInSiteDialog::FindInSiteDialog(const QString &folder, QWidget *parent) : QDialog(parent), m_folder(folder)
{
    setObjectName(QStringLiteral("frmFindInSite"));
    setWindowTitle(QStringLiteral("Find in Site"));
    auto *form = new QFormLayout;
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    form->addRow(QStringLiteral("Fi&nd what:"), txtFind);
    txtFilter = new QLineEdit(DefaultSiteFilter(), this);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    form->addRow(QStringLiteral("In &files:"), txtFilter);
    // The folder is shown but cannot be edited here; plain text format keeps a name that looks
    // like HTML from being rendered.
    auto *where = new QLabel(QDir::toNativeSeparators(folder), this);
    where->setObjectName(QStringLiteral("lblFolder"));
    where->setTextFormat(Qt::PlainText);
    form->addRow(QStringLiteral("In folder:"), where);
    chkCase = new QCheckBox(QStringLiteral("Match &case"), this);
    chkCase->setObjectName(QStringLiteral("chkCase"));
    chkWhole = new QCheckBox(QStringLiteral("&Whole word"), this);
    chkWhole->setObjectName(QStringLiteral("chkWhole"));
    chkRegex = new QCheckBox(QStringLiteral("&Regular expression"), this);
    chkRegex->setObjectName(QStringLiteral("chkRegex"));
    auto *options = new QHBoxLayout;
    options->addWidget(chkCase);
    options->addWidget(chkWhole);
    options->addWidget(chkRegex);
    options->addStretch();
    auto *buttons = new QDialogButtonBox(this);
    cmdFind = buttons->addButton(QStringLiteral("&Find"), QDialogButtonBox::AcceptRole);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    // Enter in one of the text fields then starts the search.
    cmdFind->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addWidget(buttons);
    // The height comes from the finished layout, so this has to follow the adding of the rows and
    // buttons.
    resize(520, sizeHint().height());
}

// Reads the fields as they stand at the call and checks nothing: a query that does not compile is
// turned down later, in FindResultsPanel::search().
SiteSearchQuery FindInSiteDialog::query() const
{
    SiteSearchQuery q;
    q.text = txtFind->text();
    q.matchCase = chkCase->isChecked();
    q.wholeWord = chkWhole->isChecked();
    q.regularExpression = chkRegex->isChecked();
    q.patterns = FilterPatterns(txtFilter->text());
    return q;
}

// The panel starts hidden with Stop disabled; search() shows it and enables the button, and
// finish() disables it again.
FindResultsPanel::FindResultsPanel(Program &program, QWidget *parent)
    : QDockWidget(QStringLiteral("Find in Site"), parent), m_program(program)
{
    setObjectName(QStringLiteral("dockFindResults"));
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    m_status = new QLabel(box);
    m_status->setObjectName(QStringLiteral("lblFindStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_stop = new QPushButton(QStringLiteral("&Stop"), box);
    m_stop->setObjectName(QStringLiteral("cmdStop"));
    m_stop->setEnabled(false);
    top->addWidget(m_status, 1);
    top->addWidget(m_stop);
    layout->addLayout(top);
    m_tree = new ResultsTree(box);
    m_tree->setObjectName(QStringLiteral("treeFindResults"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    // A view does not own its delegate, so the tree is made its parent to have it deleted along
    // with it.
    m_tree->setItemDelegate(new MatchDelegate(m_tree));
    layout->addWidget(m_tree);
    setWidget(box);
    connect(m_stop, &QPushButton::clicked, this, &FindResultsPanel::stop);
    // The signal comes from the mouse and also from ResultsTree, which sends it for Enter.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { activate(item); });
    hide();
}

// The query is compiled before anything else is touched, so one with an error leaves the earlier
// run and its results as they were.
bool FindResultsPanel::search(const QString &folder, const SiteSearchQuery &query)
{
    const CompiledQuery compiled = CompileQuery(query);
    if (!compiled.error.isEmpty()) {
        m_program.prompter.message(compiled.error, Buttons::OK, Icon::Exclamation);
        return false;
    }
    stop();
    // m_run is a QPointer and turns null here, and on the first search it is null already, which
    // delete accepts.
    delete m_run.data();
    m_tree->clear();
    m_matches = m_files = 0;
    // Open documents are searched as they stand in their windows.
    QHash<QString, QString> open;
    // The keys are canonical paths, with links resolved. A document whose file is no longer on
    // disk has none and is left out.
    if (m_program.host)
        for (frmNotePad *w : m_program.host->editors())
            if (w->hasPath())
                if (const QString real = QFileInfo(w->caption()).canonicalFilePath(); !real.isEmpty())
                    open.insert(real, w->Text1->allText());
    // The open texts are moved into the call, so the map is not to be used after this line. The
    // panel is the run's parent and deletes it at the latest when it goes itself.
    m_run = new SiteSearchRun(folder, query, std::move(open), this);
    connect(m_run, &SiteSearchRun::fileMatched, this, &FindResultsPanel::addFile);
    connect(m_run, &SiteSearchRun::finished, this, &FindResultsPanel::finish);
    setWindowTitle(QStringLiteral("Find in Site: ") + query.text);
    // Enabled before showCount(), which takes an enabled Stop as a sign that a search is under
    // way, even though the run has not started yet.
    m_stop->setEnabled(true);
    showCount();
    show();
    raise();
    // Started last, when the signals are connected and the tree and counts are empty, so that no
    // result is missed or added to old ones.
    m_run->start();
    return true;
}

// Only passes the request on. The rows found so far stay, and the button and status change when
// the run reports to finish(). Before the first search there is no run and nothing happens.
void FindResultsPanel::stop()
{
    if (m_run)
        m_run->stop();
}

bool FindResultsPanel::running() const
{
    return m_run && m_run->running();
}

// Gives, for example, "Searching... 5 matches in 2 files" during a run.
void FindResultsPanel::showCount()
{
    m_status->setText((running() || m_stop->isEnabled() ? QStringLiteral("Searching... ") : QString()) +
                      QStringLiteral("%1 matches in %2 files").arg(m_matches).arg(m_files));
}

// Adds a heading for the file with a row per match beneath it. Each call counts as one more file,
// so a file's matches have to come in a single call.
void FindResultsPanel::addFile(const QString &file, const QList<SiteMatch> &matches)
{
    auto *top = new QTreeWidgetItem(m_tree);
    top->setText(0, QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(file)).arg(matches.size()));
    // The heading gets a file but no line, which is how activate() knows to open the file without
    // selecting anything.
    top->setData(0, FileRole, file);
    for (const SiteMatch &m : matches) {
        auto *row = new QTreeWidgetItem(top);
        // paint() draws the markup instead of this text, but the base class still works out the
        // row's size from it.
        row->setText(0, QStringLiteral("%1: %2").arg(m.line).arg(m.lineText));
        row->setData(0, FileRole, file);
        row->setData(0, LineRole, m.line);
        row->setData(0, StartRole, m.start);
        row->setData(0, LengthRole, m.length);
        row->setData(0, MarkupRole, MatchMarkup(m));
        // The start of the match counts from the beginning of this shown text, which may be only
        // part of the file's line; activate() needs it to find the place again.
        row->setData(0, Qt::UserRole, m.lineText);
    }
    top->setExpanded(true);
    m_matches += int(matches.size());
    ++m_files;
    showCount();
}

// Called for a stopped run as well as a completed one. The final text takes the place of the
// running count.
void FindResultsPanel::finish(int searched, const SkippedFiles &skipped, bool stopped)
{
    m_stop->setEnabled(false);
    QString text =
        QStringLiteral("%1 matches in %2 files (%3 files searched)").arg(m_matches).arg(m_files).arg(searched);
    if (stopped)
        text += QStringLiteral(", stopped");
    m_status->setText(text);
    if (const QString passed = SkippedText(skipped); !passed.isEmpty()) {
        // This row has no FileRole, so activate() ignores it, and being enabled only, it cannot be
        // selected.
        auto *last = new QTreeWidgetItem(m_tree);
        last->setText(0, passed);
        last->setFlags(Qt::ItemIsEnabled);
    }
    Q_EMIT searchFinished();
}

// Works out the selection from the editor's present text, since the document may have been changed
// after the search.
void FindResultsPanel::activate(QTreeWidgetItem *item)
{
    const QString file = item->data(0, FileRole).toString();
    if (file.isEmpty() || !m_program.host)
        return;
    frmNotePad *w = m_program.host->openFile(file);
    if (!w || !item->data(0, LineRole).isValid())
        return;
    // The match as the window holds the text now: its line's start, then the match's characters.
    TextBox *text = w->Text1;
    const int line = item->data(0, LineRole).toInt() - 1;
    // Scintilla gives -1 for a line past the end, as when the text has become shorter; the window
    // is then left without a new selection.
    const long lineByte = text->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    if (lineByte < 0)
        return;
    // A long line is shown from a little before its match: find where the shown part begins.
    const QString shown = item->data(0, Qt::UserRole).toString();
    // Scintilla's positions are bytes, while the selection and allText() count characters, so both
    // ends of the line are converted.
    const int lineStart = text->fromByte(int(lineByte));
    const long lineEndByte = text->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const QString lineText = text->allText().mid(lineStart, text->fromByte(int(lineEndByte)) - lineStart);
    // If the shown text is no longer in the line, indexOf() gives -1, and 0 is used instead.
    // Otherwise the parts add up: a line starting at 4000, shown from 100 on, with the match at
    // 20, selects from 4120.
    const qsizetype offset = qMax<qsizetype>(0, lineText.indexOf(shown));
    text->setSelStart(lineStart + int(offset) + item->data(0, StartRole).toInt());
    text->setSelLength(item->data(0, LengthRole).toInt());
    text->ensureCursorVisible();
    m_program.host->activateEditor(w);
}

// Each step runs only while no folder has been settled, so a given one skips them all. With two
// sites open and the active page in neither, the first step finds nothing, the second needs
// exactly one open site, and the third takes the page's site root or else its own folder.
void ShowFindInSite(Program &program, FindResultsPanel *panel, const QString &folder)
{
    QString where = folder;
    const frmNotePad *active = program.activeEditor();
    if (where.isEmpty() && active && active->hasPath())
        where = OpenSiteOf(active->previewFolder(), program.openSites).value_or(QString());
    if (where.isEmpty() && program.openSites.size() == 1)
        where = program.openSites.first();
    if (where.isEmpty() && active && active->hasPath())
        where = program.siteRootOf(active->previewFolder()).value_or(active->previewFolder());
    if (where.isEmpty()) {
        program.prompter.message(QStringLiteral("Open a site (File > Open Site...) or a page of one to search in."),
                                 Buttons::OK, Icon::Exclamation);
        return;
    }
    // The dialog runs modally and lives only in this call, so its query is read before the
    // function returns.
    FindInSiteDialog dialog(where, program.host ? program.host->dialogParent() : nullptr);
    if (const frmNotePad *w = program.activeEditor(); w && w->Text1->selLength() > 0)
        dialog.txtFind->setText(w->Text1->selText());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The result is not needed here: search() has already told the user when the query is not
    // valid.
    panel->search(where, dialog.query());
}
