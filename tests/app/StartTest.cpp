// SPDX-License-Identifier: GPL-3.0-or-later
// The first-run question and the About box.
#include "insert/MarkupFixture.h"

#include "app/Application.h"
#include "core/state/Version.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace
{
class Start : public MarkupFixture
{
protected:
    // The main window is built here because the About test reads mdi directly, without asking for
    // the window itself.
    void SetUp() override
    {
        MarkupFixture::SetUp();
        mainWindow();
    }
};

const QString Welcome = QStringLiteral("Welcome to Tagsmith!\r\nSince this is the first time you have run this "
                                       "program, would you like to configure your options now?");
} // namespace

TEST_F(Start, FirstRunIsStoredBeforeTheQuestionWhichIsAskedOnce)
{
    // A missing setting has to count as a first run, just as the stored "True" of the next test
    // does.
    store->EraseSetting(Key::Settings, Key::FirstRun);
    QString storedWhileAsking;
    // Reads the setting while the question is still open. A value stored only after the answer
    // would leave something other than "False" here.
    prompts.meanwhile = [&] { storedWhileAsking = store->LoadSetting(Key::Settings, Key::FirstRun); };
    prompts.answers = {Answer::No};
    bool optionsShown = false;
    // Set up although No must not open the options: if they did appear, the flag would record it
    // and reject() would close them.
    WhenShown(QStringLiteral("frmOptions"), [&](QWidget *w) {
        optionsShown = true;
        static_cast<QDialog *>(w)->reject();
    });
    AskFirstRunQuestion(*program);
    ASSERT_EQ(prompts.messages().size(), 1);
    const Asked asked = prompts.messages()[0];
    EXPECT_EQ(asked.text, Welcome);
    EXPECT_EQ(asked.buttons, Buttons::YesNo);
    EXPECT_EQ(asked.icon, Icon::None);
    EXPECT_EQ(storedWhileAsking, QStringLiteral("False"));
    // Gives a dialog that was merely queued the chance to appear before the flag is checked.
    processEvents();
    EXPECT_FALSE(optionsShown);
    AskFirstRunQuestion(*program);
    EXPECT_EQ(prompts.messages().size(), 1) << "asked again";
}

TEST_F(Start, YesToTheQuestionShowsTheOptionsModally)
{
    store->StoreSetting(Key::Settings, Key::FirstRun, QStringLiteral("True"));
    prompts.answers = {Answer::Yes};
    bool modal = false;
    // Must be in place before the question is asked, since the modal dialog holds up the call
    // until reject() ends it.
    WhenShown(QStringLiteral("frmOptions"), [&](QWidget *w) {
        modal = QApplication::activeModalWidget() == w;
        static_cast<QDialog *>(w)->reject();
    });
    AskFirstRunQuestion(*program);
    EXPECT_TRUE(modal);
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::FirstRun), QStringLiteral("False"));
}

TEST_F(Start, AboutBoxShowsTheVersionAndTheMainWindowsIcon)
{
    QAction *about = nullptr;
    // Looks the action up by object name, so that its visible text can be checked separately
    // below.
    for (QAction *menu : mdi->menuBar()->actions())
        for (QAction *a : menu->menu()->actions())
            if (a->objectName() == QLatin1String("mnuFileAbout"))
                about = a;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("&About Tagsmith..."));
    // Filled in while the box is open and checked once trigger() has returned, so no check touches
    // a closed dialog.
    QString title, product, version;
    bool sameIcon = false, modal = false;
    QList<Qt::TextFormat> formats;
    WhenShown(QStringLiteral("frmAbout"), [&](QWidget *w) {
        modal = QApplication::activeModalWidget() == w;
        for (const QLabel *label : w->findChildren<QLabel *>())
            formats.append(label->textFormat());
        title = w->windowTitle();
        product = w->findChild<QLabel *>(QStringLiteral("lblProduct"))->text();
        version = w->findChild<QLabel *>(QStringLiteral("lblVersion"))->text();
        // QIcon has no equality operator, so the icons are compared as images drawn at size 32.
        sameIcon = w->windowIcon().pixmap(32).toImage() == mdi->windowIcon().pixmap(32).toImage();
        w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    about->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, QStringLiteral("About Tagsmith"));
    EXPECT_EQ(product, QStringLiteral("Tagsmith"));
    EXPECT_EQ(version, QStringLiteral("Version ") + VersionText());
    // The line above compares the label only with VersionText() itself; this one pins the number
    // and must change with each new version.
    EXPECT_EQ(VersionText(), QStringLiteral("1.74"));
    EXPECT_TRUE(sameIcon);
    // Also fixes the count: a fourth label fails here even if it is plain text. QLabel's default,
    // AutoText, would fail too.
    EXPECT_EQ(formats, QList<Qt::TextFormat>(3, Qt::PlainText)); // its labels never read as markup
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("frmAbout") && w->isVisible()) << "OK did not close it";
}
