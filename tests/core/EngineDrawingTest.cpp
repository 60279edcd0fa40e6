// SPDX-License-Identifier: GPL-3.0-or-later
// When the browser engine draws in software: only on a machine without a graphics device, and never
// over a choice of the user's own.
#include "core/preview/EngineDrawing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{
// Checks two separate decisions: whether to draw in software, given a device flag and the user's
// settings, and whether a folder of device nodes shows a graphics device. The first test uses
// plain values; the second builds a small folder tree for each case, so neither depends on the
// machine's own hardware.
struct DrawingCase {
    const char *name;
    bool device;
    const char *quick, *rhi, *flags;
    bool software;
};

// Empty strings stand for settings not made. Flags are matched by their whole name, so
// "--use-glx-thing" does not count as "--use-gl", nor "--disable-gpu-vsync" as "--disable-gpu".
const DrawingCase DrawingCases[] = {
    {"no device, nothing chosen", false, "", "", "", true},
    {"a graphics device", true, "", "", "", false},
    {"no device, flags of other kinds", false, "", "", "--renderer-process-limit=2  --lang=de", true},
    {"a Qt Quick backend chosen", false, "opengl", "", "", false},
    {"software chosen already", false, "software", "", "", false},
    {"an RHI backend chosen", false, "", "vulkan", "", false},
    {"the engine's OpenGL chosen", false, "", "", "--use-gl=desktop", false},
    {"the engine's GPU turned off", false, "", "", "--lang=de --disable-gpu", false},
    {"the GPU list ignored", false, "", "", "--ignore-gpu-blocklist", false},
    {"a flag that merely begins alike", false, "", "", "--use-glx-thing --disable-gpu-vsync", true},
};
} // namespace

TEST(EngineDrawing, SoftwareOnlyWithoutDeviceOrChoice)
{
    for (const DrawingCase &c : DrawingCases)
        EXPECT_EQ(DrawInSoftware(c.device, c.quick, c.rhi, c.flags), c.software) << c.name;
}

TEST(EngineDrawing, GraphicsDeviceFromTheDeviceNodes)
{
    struct Case {
        const char *name;
        QStringList files;
        bool device;
    };
    const Case cases[] = {
        {"none", {}, false},
        {"an empty dri folder", {QStringLiteral("dri/")}, false},
        {"a render node", {QStringLiteral("dri/renderD128")}, true},
        {"a card node", {QStringLiteral("dri/card0")}, true},
        {"something else in dri", {QStringLiteral("dri/by-path")}, false},
        {"NVIDIA's device", {QStringLiteral("nvidiactl")}, true},
        {"NVIDIA's first card", {QStringLiteral("nvidia0")}, true},
    };
    for (const Case &c : cases) {
        // A new folder for each case, removed at the end of the pass, keeps one case's nodes from
        // being found by the next.
        QTemporaryDir dev;
        ASSERT_TRUE(dev.isValid());
        for (const QString &name : c.files) {
            // Takes the part before the last slash: "dri/card0" gives "dri", and "nvidiactl" gives
            // nothing, which leaves the temporary folder itself.
            QDir().mkpath(dev.filePath(name.section(QLatin1Char('/'), 0, -2)));
            // A name ending in a slash asks for the folder alone. The others become empty ordinary
            // files, so detection has to work from names and places.
            if (!name.endsWith(QLatin1Char('/'))) {
                QFile file(dev.filePath(name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
            }
        }
        EXPECT_EQ(HasGraphicsDevice(dev.path()), c.device) << c.name;
    }
}
