// The main window's file dialog for Open and Save As: one filter list, and a start folder and a
// file name that persist between uses.
#pragma once

#include <QString>
#include <optional>

class Prompter;

struct CommonDialog {
    static QString filter();
    QString initDir;
    QString fileName;

    std::optional<QString> showOpen(Prompter &prompter);
    std::optional<QString> showSave(Prompter &prompter);
};
