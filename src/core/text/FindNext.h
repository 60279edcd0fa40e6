// SPDX-License-Identifier: GPL-3.0-or-later
// The search engine: each call of FindNext finds and selects the next occurrence of the search
// text, walking one cycle from the caret to the end, then from the top back to where it began,
// and says "Cannot find" when the cycle is through. The commands and dialogs that
// drive it on the active editor live in search/.
#pragma once

#include "core/text/SearchState.h"

#include <QString>

class SearchTarget;
class Prompter;

// The characters that may stand before and after a whole word.
inline constexpr char WordDelimiters[] = " '\"+-*/=!<>.,;:()[]{}\\\t\r\n";

// One Find Next over target (none counts as an empty text), reporting through prompter.
void FindNext(SearchState &state, SearchTarget *target, Prompter &prompter);

// The message shown when a whole cycle has found nothing more.
QString NotFoundMessage(const QString &findText);
