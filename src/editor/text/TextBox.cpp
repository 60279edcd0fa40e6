// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text/TextBox.h"

#include "core/text/TextFormat.h"
#include "editor/text/MarkupColouring.h"
#include "editor/text/MarkupCompletion.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

// Typing on a long text. QScintilla tells its accessibility layer where each change and each caret
// move falls as a character offset counted from the start of the text: on a 10 MB page one such count
// takes longer than everything else a key press does. While no assistive technology listens:
// - the text box's accessible is a plain editable-text one (QScintilla's own counts at every caret
//   move once it exists); when one starts listening, the plain ones go and it gets QScintilla's;
// - a key handed to QScintilla is handled with QScintilla's after-change notices turned off. The
//   text box notes each change as it begins and gives the same notice (SCN_MODIFIED, and with it
//   textChanged) itself as soon as the change is done: when the next one begins, at the first other
//   notice (a character added, a list item chosen...), or when the key has been handled. From that
//   first other notice on, notices flow as usual, so what is written in answer to a key is told of
//   while it is written.
namespace
{
// Every flag an after-change notice can carry: with all of them masked, QScintilla sends none, while
// the notices before a change (SC_MOD_BEFOREINSERT, SC_MOD_BEFOREDELETE) still come.
constexpr long AfterChangeFlags = QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT |
                                  QsciScintillaBase::SC_PERFORMED_USER | QsciScintillaBase::SC_PERFORMED_UNDO |
                                  QsciScintillaBase::SC_PERFORMED_REDO | QsciScintillaBase::SC_MULTISTEPUNDOREDO |
                                  QsciScintillaBase::SC_LASTSTEPINUNDOREDO | QsciScintillaBase::SC_MULTILINEUNDOREDO |
                                  QsciScintillaBase::SC_STARTACTION;

QAccessibleInterface *PlainAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("TextBox") || QAccessible::isActive() || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
}

class AccessibilityStarts : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (!active)
            return;
        for (QWidget *widget : QApplication::allWidgets()) {
            if (!qobject_cast<TextBox *>(widget))
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            if (accessible && !accessible->textInterface())
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible));
        }
    }
};

void KeepAccessiblesPlainWhileNobodyListens()
{
    static AccessibilityStarts observer;
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(PlainAccessible);
        QAccessible::installActivationObserver(&observer);
        return true;
    }();
}
} // namespace

TextBox::TextBox(QWidget *parent) : QsciScintilla(parent)
{
    setObjectName(QStringLiteral("Text1"));
    setUtf8(true); // every document, whatever its file's encoding
    setEolMode(QsciScintilla::EolWindows);
    setEolVisibility(false);
    setWrapMode(QsciScintilla::WrapNone);
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(8.25);
    setFont(courier);
    SendScintilla(SCI_SETHSCROLLBAR, 1);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    setAcceptDrops(true);
    keepSelectionsWhole();
    keepTheClipboard();

    KeepAccessiblesPlainWhileNobodyListens();
    // Connected before anything else of the program listens, so that a held change is told of
    // before any other notice that follows it. The save point's notices are not among them: they
    // come in the middle of a change, after the text changed and before QScintilla would tell of it.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length) { changeBegins(position, type, length); });
    const auto otherNotice = [this] { releaseChangeNotices(); };
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, otherNotice);
    connect(this, qOverload<const char *, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this, otherNotice);
    connect(this, &QsciScintillaBase::SCN_AUTOCCOMPLETED, this, otherNotice);
    connect(this, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, otherNotice);
    connect(this, &QsciScintillaBase::SCN_AUTOCCHARDELETED, this, otherNotice);
    connect(this, qOverload<const char *, int>(&QsciScintillaBase::SCN_USERLISTSELECTION), this, otherNotice);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, otherNotice);
    connect(this, &QsciScintillaBase::SCN_MODIFYATTEMPTRO, this, otherNotice);

    m_colouring = new MarkupColouring(this);
    m_completion = new MarkupCompletion(this);
}

void TextBox::holdChangeNotices()
{
    if (m_holding || QAccessible::isActive())
        return;
    m_holding = true;
    m_eventMask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, m_eventMask & ~AfterChangeFlags);
}

void TextBox::releaseChangeNotices()
{
    if (!m_holding)
        return;
    m_holding = false;
    SendScintilla(SCI_SETMODEVENTMASK, m_eventMask);
    noticeHeldChange();
}

void TextBox::changeBegins(int position, int type, int length)
{
    // Notices this text box gives itself, and the checks before an insertion, change nothing here.
    if (!m_holding || (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_MOD_INSERTCHECK)))
        return;
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) {
        releaseChangeNotices();
        return;
    }
    noticeHeldChange(); // the change before this one is done
    HeldChange change{position, type, length, QByteArray(), SendScintilla(SCI_GETLINECOUNT)};
    if (type & SC_MOD_BEFOREDELETE)
        change.removed = bytesIn(position, position + length).toByteArray();
    m_held = std::move(change);
}

void TextBox::noticeHeldChange()
{
    if (!m_held)
        return;
    const HeldChange change = std::move(*m_held);
    m_held.reset();
    const bool insertion = change.type & SC_MOD_BEFOREINSERT;
    const QByteArray text =
        insertion ? bytesIn(change.position, change.position + change.length).toByteArray() : change.removed;
    const int type = (change.type & ~(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) |
                     (insertion ? SC_MOD_INSERTTEXT : SC_MOD_DELETETEXT);
    const int linesAdded = int(SendScintilla(SCI_GETLINECOUNT) - change.linesBefore);
    Q_EMIT SCN_MODIFIED(change.position, type, text.constData(), change.length, linesAdded, 0, 0, 0, 0, 0);
}

void TextBox::revealSelection()
{
    // Folded lines around the selection open (nothing is folded without the colouring).
    SendScintilla(SCI_ENSUREVISIBLE, SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETSELECTIONSTART)));
    SendScintilla(SCI_ENSUREVISIBLE, SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETSELECTIONEND)));
}

QByteArrayView TextBox::bytesIn(qsizetype from, qsizetype to) const
{
    const char *text = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, long(from), long(to - from)));
    return text ? QByteArrayView(text, to - from) : QByteArrayView();
}

void TextBox::setEncoding(const Encoding &encoding)
{
    m_encoding = encoding;
}

const char *TextBox::data() const
{
    return reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
}

int TextBox::byteLength() const
{
    return int(SendScintilla(SCI_GETLENGTH));
}

int TextBox::toByte(int position) const
{
    if (position <= 0)
        return 0;
    return int(Utf8Offset(data(), byteLength(), position));
}

int TextBox::fromByte(int byte) const
{
    return int(Utf16Length(data(), qBound(0, byte, byteLength())));
}

QByteArray TextBox::bytes() const
{
    const char *text = data();
    return text ? QByteArray(text, byteLength()) : QByteArray();
}

QString TextBox::allText() const
{
    return QString::fromUtf8(bytes());
}

void TextBox::setAllBytes(const QByteArray &bytes)
{
    SendScintilla(SCI_CLEARALL);
    if (!bytes.isEmpty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

void TextBox::replaceAllBytes(const QByteArray &bytes)
{
    const QByteArray old = this->bytes();
    const qsizetype shorter = qMin(old.size(), bytes.size());
    qsizetype head = 0;
    while (head < shorter && old[head] == bytes[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && old[old.size() - 1 - tail] == bytes[bytes.size() - 1 - tail])
        ++tail;
    // The stretch starts and ends on whole characters.
    auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    while (head > 0 && head < old.size() && continuation(old[head]))
        --head;
    while (tail > 0 && continuation(old[old.size() - tail]))
        --tail;
    if (head == old.size() && head == bytes.size())
        return;
    const QByteArray middle = bytes.mid(head, bytes.size() - tail - head);
    // A caret or a top line inside the changed stretch keeps its line and column, as far as the new
    // text has them; elsewhere the text around it stays and so does it.
    const long changedEnd = long(old.size() - tail);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const bool caretInside = caret > head && caret < changedEnd;
    const long caretLine = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long caretColumn = SendScintilla(SCI_GETCOLUMN, caret);
    const long topLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long topStart = SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_DOCLINEFROMVISIBLE, topLine));
    const bool topInside = topStart > head && topStart < changedEnd;
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(head), changedEnd);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(middle.size()), middle.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    if (caretInside) {
        const long at = SendScintilla(SCI_FINDCOLUMN, caretLine, caretColumn);
        SendScintilla(SCI_SETSEL, at, at);
    }
    if (topInside)
        SendScintilla(SCI_SETFIRSTVISIBLELINE, topLine);
}

int TextBox::textLength() const
{
    return fromByte(byteLength());
}

int TextBox::selStart() const
{
    return fromByte(int(SendScintilla(SCI_GETSELECTIONSTART)));
}

int TextBox::selLength() const
{
    return int(selText().size());
}

QString TextBox::selText() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    const char *text = data();
    return text && end > start ? QString::fromUtf8(text + start, end - start) : QString();
}

void TextBox::replaceSelection(const QString &text)
{
    const QByteArray converted = TextForDocument(text, m_encoding).toUtf8();
    SendScintilla(SCI_TARGETFROMSELECTION);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(converted.size()), converted.constData());
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEL, end, end);
}

void TextBox::setSelStart(int position)
{
    const int byte = toByte(qBound(0, position, textLength()));
    SendScintilla(SCI_SETSEL, byte, byte);
    revealSelection();
}

void TextBox::setSelLength(int length)
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const int end = qBound(int(start), toByte(fromByte(int(start)) + qMax(length, 0)), byteLength());
    SendScintilla(SCI_SETSEL, start, end);
    revealSelection();
}

bool TextBox::canUndo() const
{
    return SendScintilla(SCI_CANUNDO) != 0;
}

void TextBox::undo()
{
    SendScintilla(SCI_UNDO);
}

bool TextBox::canRedo() const
{
    return SendScintilla(SCI_CANREDO) != 0;
}

void TextBox::redo()
{
    SendScintilla(SCI_REDO);
}

void TextBox::emptyUndoBuffer()
{
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

int TextBox::lineFromPosition(int position) const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, toByte(position)));
}

int TextBox::caretLine() const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETSELECTIONSTART)));
}

int TextBox::caretColumn() const
{
    const long caret = SendScintilla(SCI_GETSELECTIONSTART);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, caret));
    // Counted as characters, not bytes: "é" is one, as a tab is.
    return int(SendScintilla(SCI_COUNTCHARACTERS, lineStart, caret));
}

void TextBox::releaseKeys(const QList<QKeySequence> &keys)
{
    for (const QKeySequence &sequence : keys) {
        if (sequence.isEmpty())
            continue;
        const int key = sequence[0].toCombined();
        for (QsciCommand *command : standardCommands()->commands()) {
            if (command->key() == key)
                command->setKey(0);
            if (command->alternateKey() == key)
                command->setAlternateKey(0);
        }
    }
}

void TextBox::keepSelectionsWhole()
{
    // Commands act on one stretch of text: a block (rectangular) selection or several selections
    // would be copied whole but replaced in one piece. Ctrl+drag and Alt+drag are taken as plain
    // drags (mousePressEvent), and the Alt+Shift+arrow keys select nothing.
    SendScintilla(SCI_SETMULTIPLESELECTION, 0L);
    SendScintilla(SCI_SETADDITIONALSELECTIONTYPING, 0L);
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0L);
    for (const QsciCommand::Command block :
         {QsciCommand::LineDownRectExtend, QsciCommand::LineUpRectExtend, QsciCommand::CharLeftRectExtend,
          QsciCommand::CharRightRectExtend, QsciCommand::HomeRectExtend, QsciCommand::VCHomeRectExtend,
          QsciCommand::LineEndRectExtend, QsciCommand::PageUpRectExtend, QsciCommand::PageDownRectExtend}) {
        if (QsciCommand *command = standardCommands()->find(block)) {
            command->setKey(0);
            command->setAlternateKey(0);
        }
    }
}

void TextBox::keepTheClipboard()
{
    // Only Cut and Copy put text on the clipboard: QScintilla's keys that cut or copy the caret's
    // line (Ctrl+L, Ctrl+Shift+T) would replace it unasked. Its other keys only move or edit the
    // text (README lists them).
    for (const QsciCommand::Command line : {QsciCommand::LineCut, QsciCommand::LineCopy}) {
        if (QsciCommand *command = standardCommands()->find(line)) {
            command->setKey(0);
            command->setAlternateKey(0);
        }
    }
}

void TextBox::paste()
{
    replaceSelection(QApplication::clipboard()->text());
}

void TextBox::pasteSelectionAt(const QPointF &point)
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection())
        return;
    const long position = SendScintilla(SCI_POSITIONFROMPOINT, long(point.x()), long(point.y()));
    SendScintilla(SCI_SETSEL, position, position);
    replaceSelection(clipboard->text(QClipboard::Selection));
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    Q_EMIT keyPressed();
    // Shift+Insert (and the other paste keys) paste under the text box's rules, as Ctrl+V does.
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    // QScintilla's own typing would insert what the document's encoding cannot hold.
    const QString typed = event->text();
    if (!typed.isEmpty() && !m_encoding.holds(typed)) {
        replaceSelection(typed);
        event->accept();
        return;
    }
    // Tab indents in the page's own unit while the writing help is on (a tab otherwise).
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier)
        m_completion->beforeTab();
    holdChangeNotices();
    QsciScintilla::keyPressEvent(event);
    releaseChangeNotices();
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = event->commitString();
    if (!committed.isEmpty() && !m_encoding.holds(committed)) {
        replaceSelection(committed);
        event->accept();
        return;
    }
    holdChangeNotices();
    QsciScintilla::inputMethodEvent(event);
    releaseChangeNotices();
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QsciScintilla::focusInEvent(event);
    Q_EMIT focusGained();
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT mouseClicked();
    if (event->button() == Qt::MiddleButton) {
        // The selection clipboard enters under the text box's rules, at the click.
        setFocus(Qt::MouseFocusReason);
        pasteSelectionAt(event->position());
        event->accept();
        return;
    }
    constexpr Qt::KeyboardModifiers BlockModifiers = Qt::AltModifier | Qt::ControlModifier;
    if (event->modifiers() & BlockModifiers) {
        // A drag with Ctrl (QScintilla's block modifier here) or Alt would start a block selection
        // (keepSelectionsWhole): it is a plain drag here.
        QMouseEvent plain(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers() & ~BlockModifiers,
                          event->pointingDevice());
        plain.setTimestamp(event->timestamp());
        QsciScintilla::mousePressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QsciScintilla::mousePressEvent(event);
}

void TextBox::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (event->source() != viewport() && data && data->hasText()) {
        // Text from another program enters under the text box's rules, at the drop point.
        const long position =
            SendScintilla(SCI_POSITIONFROMPOINT, long(event->position().x()), long(event->position().y()));
        SendScintilla(SCI_SETSEL, position, position);
        replaceSelection(data->text());
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dropEvent(event);
}

void TextBox::changeEvent(QEvent *event)
{
    QsciScintilla::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        m_colouring->paletteChanged();
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QsciScintilla::resizeEvent(event);
    m_colouring->resized();
}
