# SPDX-License-Identifier: MIT
# The oildrop package: the target oildrop::charge, the charge computation.
include("${CMAKE_CURRENT_LIST_DIR}/oildropTargets.cmake")
