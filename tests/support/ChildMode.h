// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers that a test runs as a process of its own: the test program started again with
// "--child NAME" runs the helper of that name instead of its tests, and ends with what it returns.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

using ChildMain = int (*)();

inline std::map<std::string, ChildMain> &ChildHelpers()
{
    static std::map<std::string, ChildMain> helpers;
    return helpers;
}

struct ChildHelper {
    ChildHelper(const char *name, ChildMain main) { ChildHelpers()[name] = main; }
};

// Defines the helper NAME, whose body returns the process's exit code: TEST_CHILD(Relay) { return 0; }
#define TEST_CHILD(name)                                                                                               \
    static int name##ChildMain();                                                                                      \
    static const ChildHelper name##ChildHelper(#name, name##ChildMain);                                                \
    static int name##ChildMain()

// The arguments that start this program as the helper NAME.
inline QStringList ChildArguments(const char *name)
{
    return {QStringLiteral("--child"), QString::fromLatin1(name)};
}

// The helper's exit code when the program was started as one (2 for a name no helper has); nothing
// when it was started to run its tests.
inline std::optional<int> RunChildIfAsked(int argc, char **argv)
{
    if (argc < 3 || std::string(argv[1]) != "--child")
        return std::nullopt;
    const auto helper = ChildHelpers().find(argv[2]);
    if (helper == ChildHelpers().end()) {
        std::fprintf(stderr, "no child helper named %s\n", argv[2]);
        return 2;
    }
    return helper->second();
}
