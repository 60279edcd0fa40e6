// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/QtPrompter.h"

#include "platform/Folders.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace
{
// A box stands over the active window, unless that window is already on its way out.
QWidget *dialogParent()
{
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

QString startPath(const FileDialogRequest &r)
{
    if (r.folder.isEmpty())
        return r.fileName;
    return r.folder.endsWith(QLatin1Char('/')) ? r.folder + r.fileName : r.folder + QLatin1Char('/') + r.fileName;
}

// What the dialog cannot list in a folder: files whose names are not UTF-8, which Qt leaves out.
QString UnusableNamesNote(const QStringList &names)
{
    const bool one = names.size() == 1;
    QString shown = names.mid(0, 3).join(QStringLiteral(", "));
    if (names.size() > 3)
        shown += QStringLiteral(", ...");
    return QStringLiteral("Not listed: ") +
           (one ? QStringLiteral("1 file") : QString::number(names.size()) + QStringLiteral(" files")) +
           QStringLiteral(" here whose ") + (one ? QStringLiteral("name is") : QStringLiteral("names are")) +
           QStringLiteral(" not valid UTF-8 (") + shown +
           QStringLiteral("). Tagsmith cannot use such a name: rename the file to a UTF-8 name to open it.");
}

// Under the dialog's own widgets, a line for the files of the folder shown that it leaves out.
void NoteUnusableNames(QFileDialog &dialog)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (!grid)
        return; // a dialog of the desktop's own lists what it can by itself
    auto *note = new QLabel(&dialog);
    note->setObjectName(QStringLiteral("unusableNames"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    grid->addWidget(note, grid->rowCount(), 0, 1, -1);
    const auto noteFolder = [note](const QString &folder) {
        const QStringList names = Folders::unusableNames(folder);
        note->setText(names.isEmpty() ? QString() : UnusableNamesNote(names));
        note->setVisible(!names.isEmpty());
    };
    // The dialog's list follows its model's root, however the folder changes (a typed path, Back,
    // the side bar); the dialog's own signal misses some of those.
    if (auto *model = dialog.findChild<QFileSystemModel *>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, note, noteFolder);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, note, noteFolder);
    noteFolder(dialog.directory().absolutePath());
}
} // namespace

Answer QtPrompter::message(const QString &text, Buttons buttons, Icon icon, const QString &detail)
{
    // The box lives on the heap: it belongs to the window it stands over, and that window may be
    // destroyed while the box waits for its answer (a closing dialog whose deletion the box's own
    // event loop carries out). Then the box goes with it and counts as closed by its close box.
    QPointer<QMessageBox> box = new QMessageBox(dialogParent());
    box->setWindowTitle(QStringLiteral("Tagsmith"));
    // Messages quote the user's text and file names: "<p>" is shown as typed, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    if (!detail.isEmpty()) {
        box->setInformativeText(detail);
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    box->setIcon(icon == Icon::Question      ? QMessageBox::Question
                 : icon == Icon::Exclamation ? QMessageBox::Warning
                                             : QMessageBox::NoIcon);
    switch (buttons) {
    case Buttons::OK:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    const int result = box->exec();
    const bool gone = box.isNull();
    delete box.data();
    if (!gone) {
        switch (result) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            break;
        }
    }
    // The close box of a Yes/No/Cancel box counts as Cancel; of an OK box as OK.
    return buttons == Buttons::OK ? Answer::OK : buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

QString QtPrompter::inputBox(const QString &prompt, const QString &title)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(dialogParent(), title, prompt, QLineEdit::Normal, QString(), &ok);
    return ok ? answer : QString();
}

std::optional<QString> QtPrompter::openFile(const FileDialogRequest &request)
{
    // The dialog takes a name that is not there, and the program says it cannot open it: a file
    // may go between listing and choosing, and a typed name is the user's to give.
    QFileDialog dialog(dialogParent(), request.caption, startPath(request), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    NoteUnusableNames(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtPrompter::chooseFolder(const FileDialogRequest &request)
{
    const QString path = QFileDialog::getExistingDirectory(dialogParent(), request.caption, request.folder);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtPrompter::saveFile(const FileDialogRequest &request)
{
    // The program asks its own replace question, so the dialog must not ask one of its own.
    const QString path = QFileDialog::getSaveFileName(dialogParent(), request.caption, startPath(request),
                                                      request.filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
