// SPDX-License-Identifier: GPL-3.0-or-later
// The filter texts of the file dialogs.
#include "platform/CommonDialog.h"

#include <gtest/gtest.h>

// Compares the bar-list converter and the two ready-made Browse filters with exact strings in Qt's
// form: entries parted by double semicolons, patterns by spaces inside parentheses.
TEST(FileDialogFilter, TurnsBarListsIntoDialogFilters)
{
    EXPECT_EQ(FileDialogFilter(QStringLiteral("GIF and JPEG Images|*.gif;*.jpg;*.jpeg;*.jpe")),
              QStringLiteral("GIF and JPEG Images (*.gif *.jpg *.jpeg *.jpe)"));
    // The labels already show their patterns, which must not appear twice: "(*.mid; *.midi;
    // *.rmi)" gives way to "(*.mid *.midi *.rmi)". Bars alternate between ending a label and
    // ending an entry.
    EXPECT_EQ(FileDialogFilter(
                  QStringLiteral("Wave Sound (*.wav)|*.wav|MIDI Sequence (*.mid; *.midi; *.rmi)|*.mid;*.midi;*.rmi")),
              QStringLiteral("Wave Sound (*.wav);;MIDI Sequence (*.mid *.midi *.rmi)"));
}

// The Browse buttons keep the classic formats first, then offer today's and every file.
TEST(FileDialogFilter, PicturesAndSoundsOfTheBrowseButtons)
{
    // The lone star also matches names without a dot, which "*.*" would miss.
    EXPECT_EQ(ImageFileFilter(), QStringLiteral("GIF and JPEG Images (*.gif *.jpg *.jpeg *.jpe);;"
                                                "PNG, WebP and SVG Images (*.png *.webp *.svg);;All Files (*)"));
    EXPECT_EQ(SoundFileFilter(), QStringLiteral("Wave Sound (*.wav);;MIDI Sequence (*.mid *.midi *.rmi);;"
                                                "AIFF Sound (*.aif *.aiff *.aifc);;AU Sound (*.au *.snd);;"
                                                "MP3 Sound (*.mp3);;Ogg Sound (*.ogg *.oga);;All Files (*)"));
}
