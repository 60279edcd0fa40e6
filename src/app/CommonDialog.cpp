/*
 * Asks the prompter for a path to open or to save under, and keeps a chosen one as the name the
 * next Save As starts from.
 */
#include "app/CommonDialog.h"

#include "platform/Prompter.h"

QString CommonDialog::filter()
{
    return QStringLiteral("Web Page Files (*.htm *.html *.asp *.jsp *.shtml *.phtml);;All Files (*)");
}

std::optional<QString> CommonDialog::showOpen(Prompter &prompter)
{
    // A cancelled Open leaves the name empty; a cancelled Save As keeps it.
    fileName.clear();
    auto chosen = prompter.openFile({QStringLiteral("Open"), filter(), initDir, fileName});
    if (chosen)
        fileName = *chosen;
    return chosen;
}

std::optional<QString> CommonDialog::showSave(Prompter &prompter)
{
    auto chosen = prompter.saveFile({QStringLiteral("Save As"), filter(), initDir, fileName});
    if (chosen)
        fileName = *chosen;
    return chosen;
}
