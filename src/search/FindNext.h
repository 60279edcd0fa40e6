// The search engine: each call of FindNext finds and selects the next occurrence of the search
// text, walking one cycle from the caret to the end, then from the top back to where it began,
// and says "Cannot find" when the cycle is through. The dialogs that drive it are frmFind and
// frmReplace.
#pragma once

#include "search/SearchState.h"

#include <QString>

class SearchTarget;
class Prompter;
struct Program;

// The characters that may stand before and after a whole word.
inline constexpr char WordDelimiters[] = " '\"+-*/=!<>.,;:()[]{}\\\t\r\n";

// One Find Next over target (none counts as an empty text), reporting through prompter.
void FindNext(SearchState &state, SearchTarget *target, Prompter &prompter);
// Find Next in the text box of the main window's active editor window.
void FindNext(Program &program);
// The Find Next command (F3): searches again, or opens the Find dialog while there is no search text.
void FindNextCommand(Program &program);

// The message shown when a whole cycle has found nothing more.
QString NotFoundMessage(const QString &findText);
