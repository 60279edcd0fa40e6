// SPDX-License-Identifier: GPL-3.0-or-later
// A Prompter that answers from a script and records every question, so tests can check the exact
// text, buttons and icon the program asked with.
#pragma once

#include "platform/Prompter.h"

#include <QList>

#include <functional>
#include <utility>

struct Asked {
    enum Kind { Message, Input, Open, Save, Folder } kind;
    QString text; // message text, input prompt, or the dialog's proposed file name
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    QString title;  // input box title
    QString folder; // file dialogs: start folder
    QString filter; // file dialogs: the filter list
    QString detail; // messages: the text below the question
};

class ScriptedPrompter : public Prompter
{
public:
    QList<Answer> answers;               // message boxes; OK or Cancel when the queue runs dry
    QList<QString> inputs;               // input boxes; "" (cancel) when dry
    QList<std::optional<QString>> files; // file dialogs; cancelled when dry
    QList<Asked> asked;
    // Runs once while the next question waits for its answer, as timers and other windows do
    // while a real dialog is up.
    std::function<void()> meanwhile;

    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &detail = {}) override
    {
        asked.append({Asked::Message, text, buttons, icon, {}, {}, {}, detail});
        runMeanwhile();
        if (!answers.isEmpty())
            return answers.takeFirst();
        return buttons == Buttons::OK ? Answer::OK : Answer::Cancel;
    }
    QString inputBox(const QString &prompt, const QString &title) override
    {
        asked.append({Asked::Input, prompt, Buttons::OK, Icon::None, title, {}});
        runMeanwhile();
        return inputs.isEmpty() ? QString() : inputs.takeFirst();
    }
    std::optional<QString> openFile(const FileDialogRequest &r) override { return file(Asked::Open, r); }
    std::optional<QString> saveFile(const FileDialogRequest &r) override { return file(Asked::Save, r); }
    std::optional<QString> chooseFolder(const FileDialogRequest &r) override { return file(Asked::Folder, r); }

    QList<Asked> messages() const
    {
        QList<Asked> result;
        for (const Asked &a : asked)
            if (a.kind == Asked::Message)
                result.append(a);
        return result;
    }

private:
    void runMeanwhile()
    {
        if (auto run = std::exchange(meanwhile, nullptr))
            run();
    }
    std::optional<QString> file(Asked::Kind kind, const FileDialogRequest &r)
    {
        asked.append({kind, r.fileName, Buttons::OK, Icon::None, r.caption, r.folder, r.filter});
        runMeanwhile();
        return files.isEmpty() ? std::nullopt : files.takeFirst();
    }
};
