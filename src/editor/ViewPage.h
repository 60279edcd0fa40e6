// The View Page window: the active document's saved file shown in a browser window of its own.
#pragma once

struct Program;

// Closes the View Page window if it is open (a text change of any editor window does this).
void CloseViewPage(Program &program);
