#include "editor/ViewPage.h"

#include "app/Program.h"

#include <QWidget>

void CloseViewPage(Program &program)
{
    if (!program.ViewPageOpen)
        return;
    if (program.viewPageWindow)
        program.viewPageWindow->close();
    program.ViewPageOpen = false;
}
