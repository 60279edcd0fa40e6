// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs behind Prompter: QMessageBox, QInputDialog and QFileDialog.
#pragma once

#include "platform/Prompter.h"

// Each call blocks on a modal dialog over the active visible window, then turns its outcome into
// an Answer, a string or an optional path.
class QWidget;

class QtPrompter : public Prompter
{
public:
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &detail = {}) override;
    // Cancelling and accepting an empty entry both give an empty string, so callers cannot tell
    // them apart.
    QString inputBox(const QString &prompt, const QString &title) override;
    std::optional<QString> openFile(const FileDialogRequest &request) override;
    std::optional<QString> saveFile(const FileDialogRequest &request) override;
    // Uses only the request's caption and folder; its fileName and filter have no effect here.
    std::optional<QString> chooseFolder(const FileDialogRequest &request) override;
};
