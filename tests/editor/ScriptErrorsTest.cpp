// SPDX-License-Identifier: GPL-3.0-or-later
// Errors of the page's own scripts in the preview, as problems on the document's lines: uncaught
// errors only (not console.error), also those that come after the page loaded.
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "documents/DocumentCommands.h"
#include "editor/problems/ProblemList.h"

namespace
{
class ScriptErrors : public ProgramFixture
{
};

TEST_F(ScriptErrors, UncaughtErrorsAreProblemsOnTheDocumentsLines)
{
    program->checkerProgram = QStringLiteral(TAGSMITH_BINARY);
    mainWindow().show();
    cancelNewPageDialogs();
    NewDocument(*program);
    frmNotePad *w = active();
    w->Text1->replaceSelection(
        QStringLiteral("<!DOCTYPE html>\r\n<title>t</title>\r\n<script>\r\nconsole.error('said');\r\n"
                       "nope();\r\n</script>\r\n<script>setTimeout(function () { late(); }, 50);"
                       "</script>\r\n"));
    auto messages = [&] {
        QStringList texts;
        for (const PageProblem &p : w->problems->problems())
            texts << ProblemText(p);
        return texts;
    };
    ASSERT_TRUE(Within(30000, [&] { return messages().size() == 2; })) << messages().join(u'|').toStdString();
    EXPECT_EQ(messages(), QStringList({QStringLiteral("5: Uncaught ReferenceError: nope is not defined"),
                                       QStringLiteral("7: Uncaught ReferenceError: late is not defined")}));
}
} // namespace
