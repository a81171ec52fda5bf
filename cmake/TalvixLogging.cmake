# SPDX-License-Identifier: GPL-3.0-or-later
# Logging categories declared in CMake, one way for the whole tree.
#
#   talvix_logging_categories(TARGET target HEADER name.h NAMESPACE ns
#                             CATEGORY identifier category.name "what it reports" [CATEGORY ...])
#
# generates name.h and its source in the build folder at the target's own path (so the header is included
# as "dir/name.h", from the top of the tree, as any other), adds them to the target, and lists each
# category in talvix.categories, which desktop debug tools read from share/qlogging-categories6/. Every
# category shows warnings and hides debug output unless logging rules say otherwise.

function(talvix_logging_categories)
  cmake_parse_arguments(L "" "TARGET;HEADER;NAMESPACE" "CATEGORY" ${ARGN})
  list(LENGTH L_CATEGORY count)
  math(EXPR rest "${count} % 3")
  if(count EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "talvix_logging_categories: each CATEGORY takes an identifier, a name and a description")
  endif()
  file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(stem ${L_HEADER} NAME_WE)
  set(header ${PROJECT_BINARY_DIR}/${dir}/${L_HEADER})
  set(source ${PROJECT_BINARY_DIR}/${dir}/${stem}.cpp)
  set(declarations "")
  set(definitions "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR n "${i} + 1")
    math(EXPR d "${i} + 2")
    list(GET L_CATEGORY ${i} identifier)
    list(GET L_CATEGORY ${n} name)
    list(GET L_CATEGORY ${d} description)
    string(APPEND declarations "// ${name}: ${description}.\nQ_DECLARE_LOGGING_CATEGORY(${identifier})\n")
    string(APPEND definitions "Q_LOGGING_CATEGORY(${identifier}, \"${name}\", QtWarningMsg)\n")
    set_property(GLOBAL APPEND PROPERTY TALVIX_LOGGING_CATEGORIES
                 "${name} ${description} DEFAULT_SEVERITY [WARNING] IDENTIFIER [${L_NAMESPACE}::${identifier}]")
  endforeach()
  file(CONFIGURE OUTPUT ${header} @ONLY CONTENT "// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generated from ${dir}/CMakeLists.txt by talvix_logging_categories(); change the categories there.
// Warnings show, debug output is hidden.

#include <QLoggingCategory>

namespace ${L_NAMESPACE} {

${declarations}
}  // namespace ${L_NAMESPACE}
")
  file(CONFIGURE OUTPUT ${source} @ONLY CONTENT "// SPDX-License-Identifier: GPL-3.0-or-later
// Generated from ${dir}/CMakeLists.txt by talvix_logging_categories().
#include \"${dir}/${L_HEADER}\"

namespace ${L_NAMESPACE} {

${definitions}
}  // namespace ${L_NAMESPACE}
")
  target_sources(${L_TARGET} PRIVATE ${header} ${source})
  target_include_directories(${L_TARGET} PUBLIC ${PROJECT_BINARY_DIR})
endfunction()

# Writes talvix.categories from every category declared so far and installs it; called once, last.
function(talvix_install_logging_categories)
  get_property(lines GLOBAL PROPERTY TALVIX_LOGGING_CATEGORIES)
  list(JOIN lines "\n" text)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/talvix.categories @ONLY
       CONTENT "# Logging categories of Talvix's programs, for desktop debug tools.\n${text}\n")
  include(GNUInstallDirs)
  install(FILES ${PROJECT_BINARY_DIR}/talvix.categories DESTINATION ${CMAKE_INSTALL_DATADIR}/qlogging-categories6)
endfunction()
