// SPDX-License-Identifier: GPL-3.0-or-later
// What the search engine needs of a text box: its 8-bit text, its selection, and a way to select
// an occurrence (which also hands the keyboard focus to the editor). The editor's text box is one;
// tests give it a plain text.
#pragma once

#include <QByteArray>

class SearchTarget
{
public:
    virtual ~SearchTarget() = default;
    // The whole text, one byte per character.
    virtual QByteArray text() const = 0;
    virtual int selStart() const = 0;
    virtual int selLength() const = 0;
    // Selects length characters from start and gives the focus to the editor.
    virtual void select(int start, int length) = 0;
};
