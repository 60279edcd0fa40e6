// A fresh program with its main window and the preview switched off, for tests about files.
#pragma once

#include "support/ProgramFixture.h"

class QuietProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        store->StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("0"));
        mainWindow();
    }
    bool modified(frmNotePad *w) const { return program->documents.state(w->slot()).IsModified; }
};
