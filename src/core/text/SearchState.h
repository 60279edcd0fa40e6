// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide search record: what Find Next looks for, with which options, and how far the
// current cycle through the text has got. It outlives the Find and Replace dialogs, so F3 repeats
// the last search after they have closed.
#pragma once

#include <QString>

struct SearchState {
    QString FindText;       // the text searched for, as typed
    int StartPos = 0;       // selection start (0-based) where the current cycle began
    bool MatchCase = false; // upper and lower case must match
    int Phase = 0;          // how far the cycle has got; 0: none under way, the next call starts one
    bool WholeWord = false; // only occurrences standing as whole words count
};
