# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled Qt and GoogleTest headers for the working build. Reading those headers takes about
# half of the time of most of our translation units, the test programs' above all. Off by
# default: a distribution's build, the package and the sanitizer build compile every file from
# its own includes, so a missing include still shows there.
option(KONCHOIDA_PCH "Precompile the Qt and GoogleTest headers (a faster working build)" OFF)

# The groups: the targets of one group are compiled with the same flags and share one
# precompiled header.
set(konchoida_pch_writers
    <QByteArray> <QImage> <QPainter> <algorithm> <string> <vector>)
# The tool's code is compiled without Qt.
set(konchoida_pch_tool <algorithm> <memory> <string> <vector>)
set(konchoida_pch_widgets
    <QApplication> <QLabel> <QLineEdit> <QPushButton> <QTimer> <QWidget> <algorithm> <string>
    <vector>)
set(konchoida_pch_qttest
    <QApplication> <QLabel> <QLineEdit> <QPushButton> <QTest> <QTimer> <QWidget>)
set(konchoida_pch_gtest_core
    <gtest/gtest.h> <cmath> <functional> <limits> <optional> <random> <string> <vector>)
set(konchoida_pch_gtest_qtgui
    <QImage> <gtest/gtest.h> <algorithm> <string> <vector>)

# konchoida_precompile_headers(<target> <group>)
# The first target of a group precompiles the group's headers and the others reuse its result.
# GCC checks that the flags match (-Winvalid-pch), so a target put in the wrong group fails to
# build under KONCHOIDA_WERROR instead of quietly compiling slower.
function(konchoida_precompile_headers target group)
    if(NOT KONCHOIDA_PCH)
        return()
    endif()
    if(NOT DEFINED konchoida_pch_${group})
        message(FATAL_ERROR "No precompiled header group ${group}")
    endif()
    get_property(carrier GLOBAL PROPERTY konchoida_pch_${group})
    if(carrier)
        target_precompile_headers(${target} REUSE_FROM ${carrier})
    else()
        target_precompile_headers(${target} PRIVATE ${konchoida_pch_${group}})
        set_property(GLOBAL PROPERTY konchoida_pch_${group} ${target})
    endif()
endfunction()
