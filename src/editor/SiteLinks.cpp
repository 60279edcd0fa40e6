// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SiteLinks.h"

#include "core/server/SiteAddress.h"
#include "core/state/SettingsStore.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/text/FileDropFilter.h"
#include "editor/text/TextBox.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>

// Watches the events of a text box's viewport for two gestures: a Ctrl+click on an address, and
// the drag of a file in the site's own MIME format. The click leads to goToFile(), which finds the
// address in the text, resolves it against the page's folder and site root, and has the host open
// the file. The drop moves the caret to the drop point and inserts the file's address or element
// there. Other events pass on to the text box.
SiteLinks::SiteLinks(Program &program, frmNotePad *window)
    : QObject(window), m_program(program), m_window(window), m_viewport(window->Text1->viewport())
{
    window->Text1->viewport()->installEventFilter(this);
    window->Text1->viewport()->setProperty("siteFileDrops", true);
}

// The result tells only whether an address was found: it is true after a message too, so that
// GoToFile() does not add a second one.
bool SiteLinks::goToFile(qsizetype byte)
{
    TextBox *text = m_window->Text1;
    const std::optional<NamedAddress> address = AddressAt(text->bytes(), byte);
    if (!address)
        return false;
    const QString folder = m_window->previewFolder();
    const std::optional<QString> path = SiteFileOf(*address, folder, m_program.siteRootOf(folder));
    if (!path) {
        m_program.prompter.message(QStringLiteral("[") + address->value +
                                       QStringLiteral("] names no file of this page's site."),
                                   Buttons::OK, Icon::Exclamation);
        return true;
    }
    if (!QFileInfo(*path).isFile()) {
        m_program.prompter.message(QStringLiteral("The file [") + QDir::toNativeSeparators(*path) +
                                       QStringLiteral("] does not exist."),
                                   Buttons::OK, Icon::Exclamation);
        return true;
    }
    if (!m_program.host)
        return true;
    if (frmNotePad *opened = m_program.host->openFile(*path)) {
        opened->Text1->setSelStart(0);
        opened->Text1->ensureLineVisible(0);
    }
    return true;
}

bool SiteLinks::eventFilter(QObject *watched, QEvent *event)
{
    // Only what the user does (a click, a drop) reaches the window itself.
    if (watched != m_viewport || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::DragEnter &&
                                  event->type() != QEvent::DragMove && event->type() != QEvent::Drop))
        return QObject::eventFilter(watched, event);
    TextBox *text = m_window->Text1;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::ControlModifier) {
            const QPoint at = mouse->position().toPoint();
            // This message gives -1 when the point is not close to a character, so a click in the
            // empty space beside a line opens nothing.
            const long position = text->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
            if (position >= 0 && AddressAt(text->bytes(), position)) {
                text->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, position);
                goToFile(position);
                return true;
            }
        }
    }
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
        // The enter and move events derive from QDropEvent, so one cast serves all three.
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData() && drop->mimeData()->hasFormat(QLatin1String(SiteFileMime))) {
            drop->acceptProposedAction();
            if (event->type() == QEvent::Drop) {
                const QString path = QString::fromUtf8(drop->mimeData()->data(QLatin1String(SiteFileMime)));
                const QPoint at = drop->position().toPoint();
                // Here the nearest position is wanted, so a drop past the end of a line still
                // lands somewhere.
                const long position = text->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT, at.x(), at.y());
                // Leaves an empty selection at the drop point; without it replaceSelection() would
                // overwrite whatever was selected before.
                text->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, position);
                const bool asTag = drop->modifiers().testFlag(Qt::ControlModifier);
                text->replaceSelection(
                    DroppedFileText(path, m_window->previewFolder(), asTag, m_program.settings.tagCase()));
                text->setFocus();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void GoToFile(Program &program)
{
    frmNotePad *w = program.activeEditor();
    if (!w)
        return;
    // The constructor makes the window the parent of its SiteLinks, which is how it is found here.
    auto *links = w->findChild<SiteLinks *>(QString(), Qt::FindDirectChildrenOnly);
    // selStart() counts UTF-16 units and goToFile() takes a byte: after a single "é" the caret is
    // at 1 but at byte 2.
    const qsizetype byte = w->Text1->toByte(w->Text1->selStart());
    if (links && !links->goToFile(byte))
        program.prompter.message(QStringLiteral("There is no address of a file at the caret."), Buttons::OK,
                                 Icon::Exclamation);
}
