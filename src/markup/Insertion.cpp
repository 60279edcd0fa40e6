/*
 * Puts generated markup into an editor's text box and gives dialogs their shared input helpers.
 * The menu-level inserts look up the active editor's box and pass it with the settings to the
 * overloads that build the tag, which replace the selection and step the caret back between the
 * empty quotes. With no editor open the box is null and nothing is inserted. The typing and focus
 * helpers work as event filters owned by the line box they watch, so they need no cleanup by the
 * caller.
 */
#include "markup/Insertion.h"

#include "app/Program.h"
#include "app/SettingsStore.h"
#include "app/frmMDI.h"
#include "editor/TextBox.h"
#include "editor/frmNotePad.h"
#include "platform/Folders.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace
{
// Inserts the text and puts the caret a fixed number of characters before its end.
void InsertAndStepBack(TextBox *box, const QString &text, int back)
{
    if (!box)
        return;
    box->replaceSelection(text);
    // Relies on the caret standing behind the new text after the replacement; back must equal the
    // number of characters from the wanted position to the end.
    box->setSelStart(box->selStart() - back);
}

// Keys that type no character into a line box, or that the dialog owns (Tab moves the focus,
// Enter presses the default button): the typing rules leave them alone.
bool IsNavigationKey(int key)
{
    // These keys can carry a control character as their text, which the character test would
    // otherwise reject.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

// Discards typed characters the rule does not accept; Backspace always passes. Characters typed
// with Ctrl held (Ctrl+V among them) are discarded too, as their control codes would be.
class TypingFilter : public QObject
{
public:
    TypingFilter(QLineEdit *box, bool (*accepts)(QChar)) : QObject(box), m_accepts(accepts) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Backspace || IsNavigationKey(key->key()))
                return false;
            // Tested before the empty-text case below, so Ctrl with an arrow key is swallowed as
            // well.
            const bool control = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
            if (control)
                return true;
            const QString typed = key->text();
            // Arrows, Home and the modifier keys alone carry no text and must still reach the box.
            if (typed.isEmpty())
                return false;
            for (QChar c : typed)
                if (!m_accepts(c))
                    return true;
            return false;
        }
        // Text composed by an input method arrives without key presses. One refused character
        // drops the whole commit; text still being composed is not tested.
        if (event->type() == QEvent::InputMethod) {
            auto *im = static_cast<QInputMethodEvent *>(event);
            for (QChar c : im->commitString())
                if (!m_accepts(c))
                    return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool (*m_accepts)(QChar);
};

bool IsDigit(QChar c)
{
    // Plain ASCII only: QChar::isDigit would also take digits of other scripts, for which
    // NumberBoxValue's subtraction of '0' gives wrong values.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Selects the whole text when the box gets the focus, again after the click that gave it the
// focus has placed the cursor.
class FocusSelector : public QObject
{
public:
    explicit FocusSelector(QLineEdit *box) : QObject(box) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            QPointer<QLineEdit> box = qobject_cast<QLineEdit *>(watched);
            if (box) {
                box->selectAll();
                QTimer::singleShot(0, box, [box] {
                    // By the time the timer fires the focus may have moved on, and the box is the
                    // timer's context, so its destruction cancels the call.
                    if (box && box->hasFocus())
                        box->selectAll();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

QString ApplyTagCase(const SettingsStore &settings, const QString &text)
{
    return settings.lowercaseTags() ? text.toLower() : text.toUpper();
}

QString CaptionFolder(const QString &caption)
{
    if (caption.size() < 2)
        return QString();
    // The search starts one before the last character, so a closing "/" does not count:
    // "/a/b.html" and "/a/b/" both give "/a/". The size check above keeps the start index from
    // going negative, which Qt would count from the end.
    const qsizetype slash = caption.lastIndexOf(QLatin1Char('/'), caption.size() - 2);
    return slash < 0 ? QString() : caption.left(slash + 1);
}

QString ActiveDocumentFolder(Program &program)
{
    frmNotePad *window = program.mdi ? program.mdi->activeEditor() : nullptr;
    return window ? CaptionFolder(window->caption()) : QString();
}

TextBox *ActiveTextBox(Program &program)
{
    frmNotePad *window = program.mdi ? program.mdi->activeEditor() : nullptr;
    return window ? window->Text1 : nullptr;
}

void InsertAtCaret(TextBox *box, const QString &text)
{
    if (box)
        box->replaceSelection(text);
}

void InsertHyperlink(TextBox *box, const SettingsStore &settings)
{
    if (!box)
        return;
    const QString selected = box->selText();
    // Only the tag parts go through the tag case; the selected text keeps its own. With "home"
    // selected the result has 19 characters and the caret steps back 4 + 6 = 10, to offset 9,
    // between the quotes.
    const QString text = ApplyTagCase(settings, QStringLiteral("<a href=\"\">")) + selected +
                         ApplyTagCase(settings, QStringLiteral("</a>"));
    InsertAndStepBack(box, text, int(selected.size()) + 6);
}

void InsertImage(TextBox *box, const SettingsStore &settings)
{
    // The 2 covers the closing quote and ">". Selected text is replaced, not kept as it is for a
    // hyperlink.
    InsertAndStepBack(box, ApplyTagCase(settings, QStringLiteral("<img src=\"\">")), 2);
}

void InsertServerSideInclude(TextBox *box, const SettingsStore &settings)
{
    InsertAndStepBack(box, ApplyTagCase(settings, QStringLiteral("<!--#include file=\"\" -->")), 5);
}

void InsertHyperlink(Program &program)
{
    InsertHyperlink(ActiveTextBox(program), program.settings);
}

void InsertImage(Program &program)
{
    InsertImage(ActiveTextBox(program), program.settings);
}

int FilterDigitKey(int keyAscii)
{
    // Codes 48 to 57 are the digits and 8 is Backspace; 0 stands for a discarded key, so 53 stays
    // 53 and 65 becomes 0.
    return (keyAscii >= 48 && keyAscii <= 57) || keyAscii == 8 ? keyAscii : 0;
}

void AcceptTypedOnly(QLineEdit *box, bool (*accepts)(QChar typed))
{
    if (box)
        box->installEventFilter(new TypingFilter(box, accepts));
}

void AcceptDigitsOnly(QLineEdit *box)
{
    AcceptTypedOnly(box, IsDigit);
}

void SelectAllOnFocus(QLineEdit *box)
{
    if (box)
        box->installEventFilter(new FocusSelector(box));
}

int NumberBoxValue(const QString &text)
{
    qint64 value = 0;
    for (QChar c : text.trimmed()) {
        if (!IsDigit(c))
            break;
        // Capping at each step keeps both the 64-bit product and the final int in range however
        // long the text is. "12px" gives 12; an empty text or "-5" gives 0.
        value = qMin<qint64>(value * 10 + (c.unicode() - '0'), 1'000'000'000);
    }
    return int(value);
}

QString BrowseFileName(Prompter &prompter, const FileDialogRequest &request, QString &lastChosenPath)
{
    // Cancel leaves the remembered path alone, so the name chosen before is returned again.
    if (const auto chosen = prompter.openFile(request))
        lastChosenPath = *chosen;
    return Folders::fileNameOf(lastChosenPath);
}

QString FileDialogFilter(const QString &barFilter)
{
    const QStringList parts = barFilter.split(QLatin1Char('|'));
    QStringList entries;
    // Names and patterns alternate, and a last name without patterns is ignored. "Pages
    // (*.htm)|*.htm; *.html" becomes "Pages (*.htm *.html)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const int open = name.indexOf(QLatin1String(" ("));
        if (open >= 0)
            name.truncate(open);
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        entries.append(QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' '))));
    }
    return entries.join(QLatin1String(";;"));
}
