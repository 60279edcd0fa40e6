// SPDX-License-Identifier: GPL-3.0-or-later
// What the search engine needs of a text box: its text, its selection, and a way to select
// an occurrence (which also hands the keyboard focus to the editor). The editor's text box is one;
// tests give it a plain text.
#pragma once

#include <QString>

class SearchTarget
{
public:
    virtual ~SearchTarget() = default;
    // The whole text; positions are indices into it.
    virtual QString text() const = 0;
    // Whether the document's encoding can hold the text: one it cannot hold occurs nowhere, since
    // such characters enter the document as references.
    virtual bool holds(const QString &text) const
    {
        Q_UNUSED(text);
        return true;
    }
    virtual int selStart() const = 0;
    virtual int selLength() const = 0;
    // Selects length characters from start and gives the focus to the editor.
    virtual void select(int start, int length) = 0;
};
