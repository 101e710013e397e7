# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT

# Our own code builds without warnings; third-party headers come in as system headers. Warnings
# are errors only when asked (TINTWISE_WERROR), so that another compiler's new warning never
# breaks a packager's build.
function(tintwise_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow $<$<BOOL:${TINTWISE_WERROR}>:-Werror>)
endfunction()
