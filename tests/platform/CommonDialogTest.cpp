// SPDX-License-Identifier: GPL-3.0-or-later
// The wizards' Browse buttons and the filter texts of the file dialogs.
#include "support/ScriptedPrompter.h"

#include "platform/CommonDialog.h"

#include <gtest/gtest.h>

TEST(BrowseFileName, GivesOnlyTheFileNameAndCancelRestoresTheLastChoice)
{
    const FileDialogRequest request{QStringLiteral("Open"), QStringLiteral("x (*.gif)"), QStringLiteral("/srv/"), {}};
    ScriptedPrompter prompts;
    QString last;
    // Cancel as the first action gives the empty text.
    EXPECT_EQ(BrowseFileName(prompts, request, last), QString());
    prompts.files.append(QStringLiteral("/home/u/pics/bg.gif"));
    EXPECT_EQ(BrowseFileName(prompts, request, last), QStringLiteral("bg.gif"));
    EXPECT_EQ(BrowseFileName(prompts, request, last), QStringLiteral("bg.gif")); // cancelled
    prompts.files.append(QStringLiteral("plain.jpg"));
    EXPECT_EQ(BrowseFileName(prompts, request, last), QStringLiteral("plain.jpg"));
    ASSERT_EQ(prompts.asked.size(), 4);
    EXPECT_EQ(prompts.asked[0].folder, QStringLiteral("/srv/"));
}

TEST(FileDialogFilter, TurnsBarListsIntoDialogFilters)
{
    EXPECT_EQ(FileDialogFilter(QStringLiteral("GIF and JPEG Images|*.gif;*.jpg;*.jpeg;*.jpe")),
              QStringLiteral("GIF and JPEG Images (*.gif *.jpg *.jpeg *.jpe)"));
    EXPECT_EQ(FileDialogFilter(
                  QStringLiteral("Wave Sound (*.wav)|*.wav|MIDI Sequence (*.mid; *.midi; *.rmi)|*.mid;*.midi;*.rmi")),
              QStringLiteral("Wave Sound (*.wav);;MIDI Sequence (*.mid *.midi *.rmi)"));
}

// The Browse buttons keep the classic formats first, then offer today's and every file.
TEST(FileDialogFilter, PicturesAndSoundsOfTheBrowseButtons)
{
    EXPECT_EQ(ImageFileFilter(), QStringLiteral("GIF and JPEG Images (*.gif *.jpg *.jpeg *.jpe);;"
                                                "PNG, WebP and SVG Images (*.png *.webp *.svg);;All Files (*)"));
    EXPECT_EQ(SoundFileFilter(), QStringLiteral("Wave Sound (*.wav);;MIDI Sequence (*.mid *.midi *.rmi);;"
                                                "AIFF Sound (*.aif *.aiff *.aifc);;AU Sound (*.au *.snd);;"
                                                "MP3 Sound (*.mp3);;Ogg Sound (*.ogg *.oga);;All Files (*)"));
}
