// SPDX-License-Identifier: GPL-3.0-or-later
// Tagsmith: a desktop editor for hand-written web pages.
#include "launcher/Launch.h"

int main(int argc, char **argv)
{
    return RunTagsmith(argc, argv);
}
