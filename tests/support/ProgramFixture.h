// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh program for each test: its own settings file, temporary and default folders, a scripted
// prompter and, when asked for, the main window.
#pragma once

#include "ScriptedPrompter.h"
#include "support/Files.h"

#include "app/frmMDI.h"
#include "core/state/SettingsStore.h"
#include "editor/Program.h"
#include "editor/TaggedTimer.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

// Failures show texts as text, line ends included.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

class ProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("config/Tagsmith/Tagsmith.ini")));
        // The default folder is the test's own, so nothing reaches the real home folder.
        store->StoreSetting(Key::Settings, Key::DefaultDirectory, dir.path());
        program = std::make_unique<Program>(*store, prompts);
    }
    void TearDown() override
    {
        // Windows close as they do in the program, so their pages finish loading before they go.
        if (mdi) {
            for (frmNotePad *w : mdi->editors()) {
                w->closeApproved();
                w->close();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        mdi.reset();
        program.reset();
    }

    frmMDI &mainWindow()
    {
        if (!mdi) {
            mdi = std::make_unique<frmMDI>(*program);
            mdi->show();
            mdi->activateWindow();
            processEvents();
        }
        return *mdi;
    }
    frmNotePad *active() { return mainWindow().activeEditor(); }
    // The open documents' windows in slot order.
    QList<frmNotePad *> editors() { return mainWindow().editors(); }

    // Whether the window's first preview update has come (now, or already while File New's page
    // dialog ran the event loop: a spy made after that would wait for it in vain).
    static bool firstPreviewCame(frmNotePad *w, int ms = 20000)
    {
        QDeadlineTimer deadline(ms);
        while (w->tmrUpdate->Tag != QLatin1String("0") && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return w->tmrUpdate->Tag == QLatin1String("0");
    }

    // Documents without a preview: faster, and no browser engine in the way.
    void withoutPreview() { store->StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("0")); }

    // For tests of editing in plain documents: no preview, the main window shown, and File New
    // giving an empty document.
    void prepareEmptyDocuments()
    {
        withoutPreview();
        mainWindow().show();
        cancelNewPageDialogs();
    }

    // File New shows the New Page dialog modally; tests that only need an empty document have
    // each such dialog cancelled as soon as it shows.
    void cancelNewPageDialogs()
    {
        auto *timer = new QTimer(&mainWindow());
        QObject::connect(timer, &QTimer::timeout, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmPgProp") && w->isVisible())
                    if (auto *dialog = qobject_cast<QDialog *>(w))
                        dialog->reject();
        });
        timer->start(10);
    }

    // A file in the test's folder with exactly these bytes.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray readFile(const QString &path) { return ReadAll(path); }
    bool modified(frmNotePad *w) const { return program->documents.state(w->slot()).IsModified; }
    static void processEvents(int times = 3)
    {
        for (int i = 0; i < times; ++i)
            QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    ScriptedPrompter prompts;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<Program> program;
    std::unique_ptr<frmMDI> mdi;
};

// A control of a window or dialog, found by its object name, as tests reach every control.
template <class T> T *Child(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}
