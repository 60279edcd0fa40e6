// SPDX-License-Identifier: GPL-3.0-or-later
// The road of a typical use, from the keyboard: open a page from the command line, watch its
// preview file appear, insert a table from the HTML menu, save, close, exit.
#include "e2e/Session.h"

#include <QFile>
#include <QFileInfo>

namespace
{
class TypicalUse : public Session
{
};

// What the Table dialog inserts when OK is pressed on its first values: five rows of three empty
// cells, border 0, the other attributes left at their defaults, tags in lower case.
QByteArray DefaultTable()
{
    QByteArray t = "<table border=\"0\">\r\n";
    for (int row = 0; row < 5; ++row) {
        t += "<tr>\r\n";
        for (int cell = 0; cell < 3; ++cell)
            t += "\t<td></td>\r\n";
        t += "</tr>\r\n";
    }
    return t + "</table>\r\n";
}

QByteArray PreviewFile(const QString &previewPath, const QByteArray &text)
{
    return "<!--Temporary File [" + previewPath.toLocal8Bit() + "] created by Tagsmith-->\r\n" + text + "\r\n";
}
} // namespace

TEST_F(TypicalUse, OpenPreviewInsertTableSaveCloseExit)
{
    const QString index = page(QStringLiteral("index.html"));
    const QString preview = index + QStringLiteral(".tmp");
    // Written with LF line breaks and a final CR LF: the editor holds CR LF throughout, and reading
    // drops the final CR LF that saving adds.
    writeFile(index, "<html>\n<body>\n<p>Hello</p>\n</body>\n</html>\n\r\n");
    const QByteArray text = "<html>\r\n<body>\r\n<p>Hello</p>\r\n</body>\r\n</html>\r\n";

    QProcess *program = nullptr;
    ASSERT_FALSE(startAndWait({QStringLiteral("index.html")}, &program).isEmpty()) << "no main window";
    const auto titled = waitForWindow(program->processId(), QStringLiteral("Tagsmith - [") + index + QLatin1Char(']'));
    ASSERT_TRUE(titled) << "the main window is not titled with the open document";
    EXPECT_EQ(setting(QStringLiteral("Recent Files"), QStringLiteral("RecentFile1")), index);

    EXPECT_TRUE(Within(15000, [&] { return readFile(preview) == PreviewFile(preview, text); }))
        << "preview file:\n"
        << Visible(readFile(preview).value_or("(none)")).toStdString();

    // HTML > Table... at the end of the text, then Enter on the Table dialog presses OK.
    ASSERT_TRUE(desktop->activate(titled->id));
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+End")}));
    ASSERT_TRUE(desktop->keys({QStringLiteral("alt+h")}));
    ASSERT_TRUE(desktop->keys({QStringLiteral("t")}));
    const auto dialog = waitForWindow(program->processId(), QStringLiteral("Insert Table"), 10000);
    ASSERT_TRUE(dialog) << "the Table dialog did not open";
    ASSERT_TRUE(desktop->activate(dialog->id));
    ASSERT_TRUE(desktop->keys({QStringLiteral("Return")}));
    ASSERT_TRUE(waitForNoWindow(program->processId(), QStringLiteral("Insert Table")));

    const QByteArray edited = text + DefaultTable();
    // The preview follows the change about two seconds later.
    EXPECT_TRUE(Within(15000, [&] { return readFile(preview) == PreviewFile(preview, edited); }))
        << "preview file:\n"
        << Visible(readFile(preview).value_or("(none)")).toStdString();

    ASSERT_TRUE(desktop->activate(titled->id));
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(Within(10000, [&] { return readFile(index) == edited + "\r\n"; }))
        << "saved file:\n"
        << Visible(readFile(index).value_or("(none)")).toStdString();

    // Closing asks nothing after the save, and takes the preview file with it.
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+F4")}));
    EXPECT_TRUE(Within(10000, [&] { return !QFile::exists(preview); })) << "the preview file stayed";
    EXPECT_TRUE(waitForWindow(program->processId(), QStringLiteral("Tagsmith"), 10000)) << "the window did not close";
    EXPECT_EQ(Visible(readFile(index).value_or("(none)")), Visible(edited + "\r\n"));

    // The main window's native window may have been made anew for the browser: look it up again.
    ASSERT_TRUE(desktop->activate(mainWindow(program->processId())));
    ASSERT_TRUE(desktop->keys({QStringLiteral("alt+f")}));
    ASSERT_TRUE(desktop->keys({QStringLiteral("x")}));
    ASSERT_TRUE(waitForExit(program));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(setting(QStringLiteral("AppInstance"), QStringLiteral("LastHandle")), QStringLiteral("0"));
    EXPECT_TRUE(hasSetting(QStringLiteral("Settings"), QStringLiteral("WindowState")));
    EXPECT_FALSE(QFileInfo::exists(tempFolder())) << "the empty temporary folder stayed";
    EXPECT_EQ(Visible(readFile(index).value_or("(none)")), Visible(edited + "\r\n"));
}
