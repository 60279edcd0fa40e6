#include "markup/Insertion.h"

#include "app/Program.h"
#include "app/SettingsStore.h"
#include "app/frmMDI.h"
#include "editor/TextBox.h"
#include "editor/frmNotePad.h"
#include "platform/Prompter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

QString ApplyTagCase(const SettingsStore &settings, const QString &text)
{
    return settings.lowercaseTags() ? text.toLower() : text.toUpper();
}

void InsertAtCaret(TextBox *target, const QString &text)
{
    if (target)
        target->replaceSelection(text);
}

QString ActiveDocumentFolder(Program &program)
{
    frmNotePad *w = program.mdi ? program.mdi->activeEditor() : nullptr;
    if (!w)
        return QString();
    const QString caption = w->caption();
    const int slash = caption.left(caption.size() - 1).lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : caption.left(slash + 1);
}

namespace
{
class BoxFilter : public QObject
{
public:
    BoxFilter(QLineEdit *box, bool digits) : QObject(box), m_digits(digits) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = static_cast<QLineEdit *>(watched);
        if (m_digits && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Backspace)
                return false;
            const QString typed = key->text();
            const bool control = key->modifiers() & Qt::ControlModifier;
            if (control || (!typed.isEmpty() && !(typed.size() == 1 && typed[0].isDigit() && typed[0] < QChar(128))))
                return true;
        }
        if (!m_digits && event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return false;
    }

private:
    bool m_digits;
};
} // namespace

void AcceptDigitsOnly(QLineEdit *box)
{
    new BoxFilter(box, true);
}

void SelectAllOnFocus(QLineEdit *box)
{
    new BoxFilter(box, false);
}

QString BrowseFileName(Prompter &prompter, const FileDialogRequest &request, QString &lastChosenPath)
{
    if (const std::optional<QString> chosen = prompter.openFile(request))
        lastChosenPath = *chosen;
    return lastChosenPath.mid(lastChosenPath.lastIndexOf(QLatin1Char('/')) + 1);
}
