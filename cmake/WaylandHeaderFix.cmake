# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT

# cmake -DHEADER=<file> -P WaylandHeaderFix.cmake: a generated client header made fit for C++,
# whose keywords a protocol may use as argument names (the layer shell's "namespace").
file(READ ${HEADER} text)
string(REPLACE "char *namespace)" "char *name_space)" text "${text}")
string(REPLACE ", namespace)" ", name_space)" text "${text}")
file(WRITE ${HEADER} "${text}")
