// SPDX-License-Identifier: GPL-3.0-or-later
// The Select Color dialog: a swatch, red, green and blue scroll bars with their value labels, the
// colour as six hex digits, and the sixteen named colours. It hands its result out through the
// program-wide ChosenColor; InsertColor puts that at the caret. The colour lists use it too.
#pragma once

#include "desktop/FixedDialog.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QMenu;
struct Program;

class frmColor : public FixedDialog
{
    Q_OBJECT
public:
    // Controls are named as Qt objects: picColor, lblRGB(0) to lblRGB(2), hsbRGB(0) to hsbRGB(2),
    // txtHex, cmdOK, cmdCancel, mnuColors and its items mnuAqua to mnuYellow.
    explicit frmColor(Program &program, QWidget *parent = nullptr);

    // While False, a change of the hex box does nothing.
    bool HexUpdatesEnabled = false;
    // While False, a change of a scroll bar does nothing.
    bool ScrollUpdatesEnabled = false;

    // The step behind every item of the "&Colors" menu.
    void SetHexColor(const QString &hex);

private:
    void onScroll(int index);
    void onHexChanged();
    void paintSwatch();

    Program &m_program;
    QLabel *picColor = nullptr;
    std::array<QLabel *, 3> lblRGB{};
    std::array<QScrollBar *, 3> hsbRGB{};
    QLineEdit *txtHex = nullptr;
    QMenu *mnuColors = nullptr;
};

// The HTML menu's "&Color...": opens the picker at black and inserts the six digits it hands out
// at the caret of the active editor window; nothing when it hands out anything else.
void InsertColor(Program &program);
