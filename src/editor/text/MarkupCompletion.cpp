// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text/MarkupCompletion.h"

#include "core/generate/LinkChoices.h"
#include "core/html/HtmlFacts.h"
#include "core/state/SettingsStore.h"
#include "editor/text/TextBox.h"

#include <QDir>
#include <QHash>
#include <QKeyEvent>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace
{
using Kind = MarkupContext::Offer::Kind;

constexpr qsizetype LineReach = 64 << 10; // bytes of a line read for its indentation and end tags

// How long a list due waits for the paint that shows its key; a hidden text box paints none.
constexpr int ListWithoutPaint = 20;

// The hidden mark on end tags written for the user (the colouring's and the problems' indicators
// lie below it).
constexpr int WrittenIndicator = 28;

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// An entity as the list shows it: its name and the character, or the character's code point
// where the document's encoding cannot show it or it has no picture (spaces, joiners).
QString EntityItem(const HtmlFacts::Entity &entity, const Encoding &encoding)
{
    const QString character = QString::fromUcs4(&entity.code, 1);
    const bool visible = QChar::isPrint(entity.code) && entity.code != 0xA0 && encoding.holds(character);
    return QString::fromLatin1(entity.name) + QLatin1Char(' ') +
           (visible ? character : QStringLiteral("U+%1").arg(uint(entity.code), 4, 16, QLatin1Char('0')).toUpper());
}

bool StartsWith(const QString &item, const QByteArray &typed)
{
    return item.startsWith(QString::fromUtf8(typed), Qt::CaseInsensitive);
}
} // namespace

MarkupCompletion::MarkupCompletion(TextBox *box, std::function<QString()> pageFolder)
    : QObject(box), m_box(box), m_pageFolder(std::move(pageFolder))
{
    m_files = new QFutureWatcher<QList<LinkChoice>>(this);
    connect(m_files, &QFutureWatcher<QList<LinkChoice>>::finished, this, &MarkupCompletion::filesListed);
    connect(box, &QsciScintillaBase::SCN_CHARADDED, this, &MarkupCompletion::charAdded);
    connect(box, qOverload<const char *, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this, &MarkupCompletion::chosen);
    connect(box, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length) { textModified(position, type, length); });
    connect(box, &TextBox::mouseClicked, this, &MarkupCompletion::forget);
    // Once a page is there (opened, or changed much), a copy of it is read for the end tags'
    // balance on a worker thread, the changes made to it meanwhile kept to be told to what the
    // reading gives: the first ">" on a big page then costs no more than the next, and no key
    // waits for the reading.
    m_warm = new QTimer(this);
    m_warm->setSingleShot(true);
    connect(m_warm, &QTimer::timeout, this, &MarkupCompletion::readBalance);
    m_reading = new QFutureWatcher<EndTagBalance>(this);
    connect(m_reading, &QFutureWatcher<EndTagBalance>::finished, this, &MarkupCompletion::balanceRead);
    // The list for a key follows the repaint that shows the key: a timer started while the text box
    // paints runs once the paint is done.
    m_listTimer = new QTimer(this);
    m_listTimer->setSingleShot(true);
    connect(m_listTimer, &QTimer::timeout, this, &MarkupCompletion::listNow);
    connect(box, &QsciScintillaBase::SCN_PAINTED, this, [this] {
        if (m_listDue)
            m_listTimer->start(0);
    });
    connect(box, &TextBox::mouseClicked, this, &MarkupCompletion::dropList);
    // A .editorconfig may have been changed while the focus was elsewhere.
    // It is read again as the focus comes back rather than at the next Enter: a key costs no file
    // reading (the preview takes the focus and gives it back on every update).
    connect(box, &TextBox::focusGained, this, [this] {
        m_configFor.reset();
        QTimer::singleShot(0, this, [this] {
            if (isOn())
                editorConfigUnit();
        });
    });
    box->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, WrittenIndicator, QsciScintillaBase::INDIC_HIDDEN);
    box->installEventFilter(this);
}

void MarkupCompletion::setSiteRoot(std::function<std::optional<QString>()> siteRoot)
{
    m_siteRoot = std::move(siteRoot);
}

void MarkupCompletion::setPageFile(std::function<QString()> pageFile)
{
    m_pageFile = std::move(pageFile);
    m_configFor.reset();
}

void MarkupCompletion::setPageFolder(std::function<QString()> pageFolder)
{
    m_pageFolder = std::move(pageFolder);
}

void MarkupCompletion::applyOptions(const SettingsStore &settings)
{
    m_on = settings.completeTags();
    m_tagCase = settings.tagCase();
    m_defaultFolder = settings.defaultDirectory();
    if (!isOn()) {
        dropList();
        m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        forget();
    }
}

void MarkupCompletion::setMarkup(bool markup)
{
    m_markup = markup;
    if (!isOn()) {
        dropList();
        m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        forget();
    }
}

bool MarkupCompletion::offer()
{
    dropList();
    return isOn() && show(true);
}

void MarkupCompletion::dueList()
{
    m_listDue = true;
    m_listCaret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    m_listLength = m_box->byteLength();
    m_listTimer->start(ListWithoutPaint);
}

void MarkupCompletion::listNow()
{
    if (!std::exchange(m_listDue, false))
        return;
    m_listTimer->stop();
    // Nothing but a paint came between: the list is the one the key would have shown.
    if (!isOn() || m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) != m_listCaret ||
        m_box->byteLength() != m_listLength || m_box->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0)
        return;
    show(false);
}

void MarkupCompletion::dropList()
{
    m_listDue = false;
    m_listTimer->stop();
}

bool MarkupCompletion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return QObject::eventFilter(watched, event);
    // What reaches the text box next finds the list of the key before it, as it would have found
    // it had the list been shown with the key; the focus gone, no list is shown.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        listNow();
        break;
    case QEvent::FocusOut:
        dropList();
        break;
    default:
        break;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
            offer();
            return true;
        }
        if (typeOver(*key))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

QByteArray MarkupCompletion::before() const
{
    const qsizetype caret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    return m_box->bytesIn(std::max<qsizetype>(0, caret - MarkupContext::Reach), caret).toByteArray();
}

QByteArray MarkupCompletion::restOfLine() const
{
    const long caret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long end = m_box->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                          m_box->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    return m_box->bytesIn(caret, std::min<qsizetype>(end, caret + LineReach)).toByteArray();
}

void MarkupCompletion::write(const QByteArray &beforeCaret, const QByteArray &afterCaret)
{
    const QByteArray kept = aheadHolds() ? m_ahead : QByteArray();
    const long start = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    m_writing = true;
    m_box->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    if (!beforeCaret.isEmpty())
        m_box->replaceSelection(QString::fromUtf8(beforeCaret));
    const long caret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    long end = caret;
    if (!afterCaret.isEmpty()) {
        m_box->replaceSelection(QString::fromUtf8(afterCaret));
        end = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        m_box->SendScintilla(QsciScintillaBase::SCI_SETSEL, caret, caret);
    }
    m_box->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    m_writing = false;
    wrote(start, end, kept);
}

void MarkupCompletion::typeOverEndTag(qsizetype typed, qsizetype length)
{
    const QByteArray kept = m_ahead.sliced(length);
    const long caret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    m_writing = true;
    m_box->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_box->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, caret - long(typed), long(typed));
    m_box->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    const long start = caret - long(typed);
    m_box->SendScintilla(QsciScintillaBase::SCI_SETSEL, start + long(length), start + long(length));
    m_writing = false;
    wrote(start + long(typed), start + long(length), kept);
}

void MarkupCompletion::wrote(qsizetype from, qsizetype to, const QByteArray &kept)
{
    const qsizetype caret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    m_behind = m_box->bytesIn(from, caret).toByteArray();
    m_ahead = m_box->bytesIn(caret, to).toByteArray() + kept;
    m_at = caret;
}

void MarkupCompletion::forget()
{
    m_behind.clear();
    m_ahead.clear();
    m_at = -1;
}

bool MarkupCompletion::aheadHolds() const
{
    if (m_at < 0 || m_ahead.isEmpty() || m_box->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0 ||
        m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) != m_at ||
        m_at + m_ahead.size() > m_box->byteLength())
        return false;
    return m_box->bytesIn(m_at, m_at + m_ahead.size()) == m_ahead;
}

void MarkupCompletion::textModified(int position, int type, int length)
{
    if (type & QsciScintillaBase::SC_MOD_INSERTTEXT)
        m_balance.changed(position, 0, length);
    else if (type & QsciScintillaBase::SC_MOD_DELETETEXT)
        m_balance.changed(position, length, 0);
    if (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) {
        if (m_readingPage && m_since.size() <= MaxChangesWhileReading)
            m_since.push_back({position, type & QsciScintillaBase::SC_MOD_DELETETEXT ? length : 0,
                               type & QsciScintillaBase::SC_MOD_INSERTTEXT ? length : 0});
        else if (!m_readingPage && !m_warm->isActive() && !m_balance.ready(m_box->byteLength()))
            m_warm->start(200);
    }
    // Text the user puts right after a written end tag is the user's.
    if (!m_writing && (type & QsciScintillaBase::SC_MOD_INSERTTEXT) &&
        m_box->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, WrittenIndicator, long(position)) != 0) {
        m_box->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, WrittenIndicator);
        m_box->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, long(position), long(length));
    }
    if (m_writing || m_at < 0 ||
        !(type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)))
        return;
    // Whatever else changes the text ends the typing over of what stands before the caret; what
    // stands after it follows the text typed or taken back before it.
    m_behind.clear();
    const qsizetype end = m_at + m_ahead.size();
    if (type & (QsciScintillaBase::SC_PERFORMED_UNDO | QsciScintillaBase::SC_PERFORMED_REDO))
        forget();
    else if ((type & QsciScintillaBase::SC_MOD_INSERTTEXT) && position == m_at)
        m_at += length;
    else if ((type & QsciScintillaBase::SC_MOD_DELETETEXT) && position + length == m_at)
        m_at = position;
    else if (position < end)
        forget();
    if (m_ahead.isEmpty())
        forget();
}

bool MarkupCompletion::typeOver(const QKeyEvent &key)
{
    if (m_at < 0)
        return false;
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Escape:
        return false; // the caret stays, and so does what was written
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // Keys of the list: what is chosen from it is written where the caret stands.
        if (m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0)
            return false;
        break;
    case Qt::Key_Backspace:
        // Text taken back before what stands after the caret (textModified follows it).
        m_behind.clear();
        return false;
    default:
        break;
    }
    const QString text = key.text();
    const bool typing = text.size() == 1 && (text[0] == QLatin1Char('\t') || text[0].isPrint()) &&
                        !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typing || m_box->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0 ||
        m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) != m_at) {
        forget();
        return false;
    }
    const QByteArray typed = text.toUtf8();
    auto repeats = [&typed](const QByteArray &written) {
        return written.size() >= typed.size() && written.first(typed.size()).toLower() == typed.toLower();
    };
    if (!m_behind.isEmpty()) {
        if (repeats(m_behind)) {
            m_behind.remove(0, typed.size());
            if (m_behind.isEmpty() && m_ahead.isEmpty())
                forget();
            return true;
        }
        m_behind.clear();
    }
    // The caret steps over a closing quote written for the user. An end tag after the caret is
    // typed over from its "</" on (charAdded): a "<" may begin an element inside it.
    if (!m_ahead.startsWith('<') && repeats(m_ahead) && aheadHolds()) {
        m_at += typed.size();
        m_ahead.remove(0, typed.size());
        m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        m_box->SendScintilla(QsciScintillaBase::SCI_SETSEL, long(m_at), long(m_at));
        if (m_ahead.isEmpty())
            forget();
        return true;
    }
    return false;
}

void MarkupCompletion::charAdded(int c)
{
    if (m_box->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0)
        return;
    if (c == '\n') {
        keepIndentation();
        return;
    }
    if (!isOn())
        return;
    if (c == '>') {
        const QByteArray name = MarkupContext::OpenedBy(before());
        const long caret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const auto read = [this](qsizetype from, qsizetype to) { return m_box->bytesIn(from, to); };
        if (!name.isEmpty() && m_balance.endTagWanted(read, m_box->byteLength(), caret, name)) {
            const QByteArray end = "</" + name + '>';
            write({}, end);
            markWritten(caret, caret + end.size());
        }
    } else if (c == '/') {
        const MarkupContext::EndTagStart end = MarkupContext::EndTagCompletion(before());
        if (!end.text.isEmpty()) {
            completeEndTag(end);
            m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
            return;
        }
    }
    dueList();
}

void MarkupCompletion::keepIndentation()
{
    const long caret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = m_box->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    if (line == 0)
        return;
    const long start = m_box->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1);
    const long end = m_box->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line - 1);
    const QByteArray left = m_box->bytesIn(start, std::min<qsizetype>(end, start + LineReach)).toByteArray();
    const MarkupContext::LineStart next = MarkupContext::NewLineAt(left, restOfLine(), indentUnit());
    if (!next.indent.isEmpty() || !next.after.isEmpty())
        write(next.indent, next.after);
    forget(); // indentation is no markup to type over
}

void MarkupCompletion::beforeTab()
{
    // Spaces to the next stop of the unit in a page indented with spaces; a tab otherwise, and
    // always with the help off or in a page that mixes the two already.
    IndentUnit unit;
    if (isOn())
        unit = indentUnit();
    const bool spaces = !unit.tabs && !unit.mixes;
    m_box->SendScintilla(QsciScintillaBase::SCI_SETUSETABS, spaces ? 0L : 1L);
    m_box->SendScintilla(QsciScintillaBase::SCI_SETINDENT, spaces ? long(unit.size) : 0L);
}

const std::optional<IndentUnit> &MarkupCompletion::editorConfigUnit()
{
    const QString file = m_pageFile ? m_pageFile() : QString();
    const QString page =
        file.isEmpty() ? QDir((m_pageFolder ? m_pageFolder() : QString()).isEmpty() ? m_defaultFolder : m_pageFolder())
                             .filePath(QStringLiteral("untitled.html"))
                       : file;
    if (m_configFor != page) {
        m_configFor = page;
        m_configUnit = EditorConfigIndent(page);
    }
    return m_configUnit;
}

IndentUnit MarkupCompletion::indentUnit()
{
    editorConfigUnit();
    const qsizetype length = m_box->byteLength();
    const IndentUnit own = PageIndent(m_box->bytesIn(0, std::min<qsizetype>(length, 1 << 20)));
    IndentUnit unit = m_configUnit.value_or(own);
    if (!m_configUnit)
        unit.tabWidth = int(m_box->SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH));
    unit.mixes = own.mixes;
    return unit;
}

void MarkupCompletion::markWritten(qsizetype from, qsizetype to)
{
    m_box->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, WrittenIndicator);
    m_box->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, long(from), long(to - from));
}

qsizetype MarkupCompletion::writtenEndTagAhead(QByteArrayView name) const
{
    const qsizetype caret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const qsizetype length = m_box->byteLength();
    const QByteArrayView ahead = m_box->bytesIn(caret, std::min(length, caret + LineReach));
    qsizetype at = 0;
    while (at < ahead.size() && IsWhite(ahead[at]))
        ++at;
    const QByteArray tag = "</" + name.toByteArray() + '>';
    if (ahead.size() - at < tag.size() || ahead.sliced(at, tag.size()).compare(tag, Qt::CaseInsensitive) != 0)
        return -1;
    const long start = long(caret + at);
    // Marked from its first byte to its last: written for the user and not typed into since.
    if (m_box->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, WrittenIndicator, start) == 0 ||
        m_box->SendScintilla(QsciScintillaBase::SCI_INDICATOREND, WrittenIndicator, start) < start + tag.size())
        return -1;
    return caret + at + tag.size();
}

void MarkupCompletion::completeEndTag(const MarkupContext::EndTagStart &completion)
{
    const QByteArray tag = "</" + completion.text;
    // Right before the same end tag written for the user: "</" takes its place, so what follows
    // is typed over as it is.
    if (aheadHolds() && m_ahead.size() >= tag.size() && m_ahead.first(tag.size()).toLower() == tag.toLower()) {
        typeOverEndTag(2, tag.size());
        return;
    }
    const long caret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const qsizetype written = writtenEndTagAhead(QByteArrayView(completion.text).chopped(1));
    // At the start of a line, the line takes the indentation of the start tag's line.
    const long line = m_box->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    const long lineStart = m_box->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const QByteArrayView lead = m_box->bytesIn(lineStart, caret - 2);
    std::optional<QByteArray> indent;
    if (completion.startTag >= 0 &&
        std::all_of(lead.begin(), lead.end(), [](char ch) { return ch == ' ' || ch == '\t'; })) {
        const qsizetype start = std::max<qsizetype>(0, caret - MarkupContext::Reach) + completion.startTag;
        const long tagLine = m_box->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(start));
        const long from = m_box->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, tagLine);
        const QByteArrayView tagLead = m_box->bytesIn(from, start);
        qsizetype n = 0;
        while (n < tagLead.size() && (tagLead[n] == ' ' || tagLead[n] == '\t'))
            ++n;
        if (tagLine != line && tagLead.first(n) != lead)
            indent = tagLead.first(n).toByteArray();
    }
    if (written < 0 && !indent) {
        write(completion.text);
        return;
    }
    forget();
    m_writing = true;
    // The completion first: Undo, which leaves the caret where the first step of the group was
    // made, leaves it after the "</".
    m_box->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_box->replaceSelection(QString::fromUtf8(completion.text));
    const long typed = long(completion.text.size());
    if (written >= 0)
        m_box->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, caret + typed, long(written - caret));
    long at = caret;
    if (indent) {
        m_box->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, lineStart, caret - 2);
        m_box->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(indent->size()),
                             indent->constData());
        at = lineStart + long(indent->size()) + 2;
    }
    m_box->SendScintilla(QsciScintillaBase::SCI_SETSEL, at + typed, at + typed);
    m_box->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    m_writing = false;
    wrote(at, m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), {});
}

bool MarkupCompletion::show(bool onDemand)
{
    const MarkupContext::Offer offer = MarkupContext::OfferAt(before());
    m_shown = offer;
    m_filesAt = -1; // a folder still being read was for another place
    QStringList items;
    switch (offer.kind) {
    case Kind::None:
        break;
    case Kind::Files: {
        const QString pageFolder = m_pageFolder ? m_pageFolder() : QString();
        const QString typed = QString::fromUtf8(offer.typed);
        const std::optional<QString> root =
            typed.startsWith(QLatin1Char('/')) && m_siteRoot ? m_siteRoot() : std::optional<QString>();
        const QString folder = LinkChoicesFolder(pageFolder.isEmpty() ? m_defaultFolder : pageFolder, typed, root);
        if (folder.isEmpty())
            break;
        listFiles(folder, offer.element == "img" && offer.attribute == "src");
        return true;
    }
    case Kind::Entities: {
        static const QHash<QByteArray, HtmlFacts::Entity> entities = [] {
            QHash<QByteArray, HtmlFacts::Entity> byName;
            for (const HtmlFacts::Entity &e : HtmlFacts::Entities())
                byName.insert(e.name.toByteArray(), e);
            return byName;
        }();
        for (const QByteArray &name : offer.names)
            items.append(EntityItem(entities.value(name), m_box->encoding()));
        break;
    }
    case Kind::Elements:
        if (offer.typed.isEmpty() && !onDemand)
            break;
        [[fallthrough]];
    default:
        for (const QByteArray &name : offer.names)
            items.append(offer.followsTagCase() ? ApplyTagCase(m_tagCase, QString::fromLatin1(name))
                                                : QString::fromLatin1(name));
    }
    if (items.isEmpty()) {
        m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        return false;
    }
    showList(offer.typed, items);
    return true;
}

void MarkupCompletion::showList(const QByteArray &typed, const QStringList &items)
{
    m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, long('\n'));
    m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1L);
    m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, long(QsciScintillaBase::SC_ORDER_CUSTOM));
    m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCSETCHOOSESINGLE, 0L);
    m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCSETDROPRESTOFWORD, 0L);
    m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, static_cast<unsigned long>(typed.size()),
                         items.join(QLatin1Char('\n')).toUtf8().constData());
}

void MarkupCompletion::listFiles(const QString &folder, bool imagesFirst)
{
    m_filesAt = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    ++m_listings;
    // A folder on a slow disk or share must not hold up typing: it is read on a worker thread,
    // and only its last answer shown.
    auto promise = std::make_shared<QPromise<QList<LinkChoice>>>();
    m_files->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, folder, imagesFirst] {
        promise->addResult(LinkChoices(folder, imagesFirst));
        promise->finish();
    });
}

bool MarkupCompletion::pageRead() const
{
    return m_balance.ready(m_box->byteLength());
}

void MarkupCompletion::readBalance()
{
    if (!isOn() || m_readingPage || m_balance.ready(m_box->byteLength()))
        return;
    m_readingPage = true;
    m_since.clear();
    const QByteArray copy = m_box->bytesIn(0, m_box->byteLength()).toByteArray();
    auto promise = std::make_shared<QPromise<EndTagBalance>>();
    m_reading->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, copy] {
        promise->addResult(EndTagBalance::Read(copy));
        promise->finish();
    });
}

void MarkupCompletion::balanceRead()
{
    m_readingPage = false;
    QFuture<EndTagBalance> future = m_reading->future();
    const qsizetype length = m_box->byteLength();
    if (future.resultCount() == 0 || m_balance.ready(length))
        return; // a ">" needed the balance before the reading was done, and read the page itself
    EndTagBalance read = future.takeResult();
    const bool told = m_since.size() <= MaxChangesWhileReading;
    if (told)
        for (const Change &change : m_since)
            read.changed(change.position, change.removed, change.inserted);
    m_since.clear();
    if (told && read.ready(length))
        m_balance = std::move(read);
    else
        m_warm->start(200); // changed more than the changes kept can tell: read it again
}

void MarkupCompletion::filesListed()
{
    const QFuture<QList<LinkChoice>> future = m_files->future();
    if (future.resultCount() == 0 || m_shown.kind != Kind::Files ||
        m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) != m_filesAt)
        return;
    const QByteArray typed = m_shown.typed.sliced(m_shown.typed.lastIndexOf('/') + 1);
    QStringList items;
    for (const LinkChoice &choice : future.result())
        if (StartsWith(choice.text, typed))
            items.append(choice.text);
    if (items.isEmpty())
        m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
    else
        showList(typed, items);
    Q_EMIT filesShown();
}

void MarkupCompletion::chosen(const char *selection, int position)
{
    m_box->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL); // what is written is ours to write
    QString item = QString::fromUtf8(selection);
    const long caret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const QByteArray kept = aheadHolds() ? m_ahead : QByteArray();
    m_writing = true;
    m_box->SendScintilla(QsciScintillaBase::SCI_SETSEL, long(position), caret);
    bool again = false; // what was written opens a list of its own
    int back = 0;       // characters the caret steps back into what was written
    switch (m_shown.kind) {
    case Kind::Entities:
        item = item.section(QLatin1Char(' '), 0, 0) + QLatin1Char(';');
        break;
    case Kind::Attributes:
    case Kind::DirectiveAttributes:
        if (m_shown.kind == Kind::DirectiveAttributes || !HtmlFacts::IsBoolean(m_shown.element, item.toLatin1())) {
            item += QStringLiteral("=\"\"");
            back = 1;
            again = true;
        }
        break;
    case Kind::JspDirectives:
    case Kind::SsiDirectives:
        item += QLatin1Char(' ');
        again = true;
        break;
    case Kind::Files:
        again = item.endsWith(QLatin1Char('/'));
        break;
    default:
        break;
    }
    m_box->replaceSelection(item);
    const long end = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    if (back > 0)
        m_box->SendScintilla(QsciScintillaBase::SCI_SETSEL, end - back, end - back);
    m_writing = false;
    // What was typed of the name stays the user's; the rest of it was written for them.
    wrote(std::min<long>(caret, end - back), end, kept);
    // The list opens once QScintilla is done with the one chosen from.
    if (again)
        dueList();
}
