// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh program with its main window and the preview switched off, for tests about files.
#pragma once

#include "support/ProgramFixture.h"

class QuietProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        withoutPreview();
        mainWindow();
    }
};
