// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of every GoogleTest program: the tests run in a home of their own.
#include "privatehome.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    konchoida::test::PrivateHome home;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
