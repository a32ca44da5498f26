# The functions a start runs (start-order.txt, made by scripts/start-order) are linked ahead of the rest of each of
# our binaries' code. A page fault maps the 64 KiB around it, and with the code in the order of the sources a start
# touched nearly every such window of the binaries; packed together, it touches a few.
# Only the default linker keeps the packed relative relocations and takes a script that adds to its own (INSERT);
# elsewhere the binaries are linked as before.
include(CheckLinkerFlag)
set(QUILBEX7_START_ORDER_LIST ${CMAKE_CURRENT_LIST_DIR}/start-order.txt)
set(QUILBEX7_START_ORDER_SCRIPT ${CMAKE_BINARY_DIR}/start-order.ld)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILBEX7_START_ORDER_LIST})
file(STRINGS ${QUILBEX7_START_ORDER_LIST} QUILBEX7_START_NAMES REGEX "^[A-Za-z_][A-Za-z0-9_.$]*$")
# The list also names the compiled QML documents a start loads (their data, "...7qmlDataE"): each one's read-only
# data, its compiled form and the texts its compiled bindings read, goes ahead of the rest, out of the many documents
# a start does not load, as the functions go ahead of the code.
set(QUILBEX7_START_FUNCTIONS ${QUILBEX7_START_NAMES})
list(FILTER QUILBEX7_START_FUNCTIONS EXCLUDE REGEX "7qmlDataE$")
list(TRANSFORM QUILBEX7_START_FUNCTIONS REPLACE "^(.+)$" "    *(.text.\\1 .text.startup.\\1)")
list(JOIN QUILBEX7_START_FUNCTIONS "\n" QUILBEX7_START_SECTIONS)
set(QUILBEX7_START_DOCUMENTS ${QUILBEX7_START_NAMES})
list(FILTER QUILBEX7_START_DOCUMENTS INCLUDE REGEX "7qmlDataE$")
list(TRANSFORM QUILBEX7_START_DOCUMENTS REPLACE "^.*_([A-Za-z0-9]+)_qml7qmlDataE$"
     "    */\\1_qml.cpp.o(.rodata .rodata.*)")
list(JOIN QUILBEX7_START_DOCUMENTS "\n" QUILBEX7_START_DATA)
# A name no binary has matches nothing; a function or document the list misses stays where it was.
set(QUILBEX7_START_SCRIPT
    "SECTIONS\n{\n  .text.start :\n  {\n${QUILBEX7_START_SECTIONS}\n  }\n}\nINSERT BEFORE .text;\n")
string(APPEND QUILBEX7_START_SCRIPT
       "SECTIONS\n{\n  .rodata.start :\n  {\n${QUILBEX7_START_DATA}\n  }\n}\nINSERT BEFORE .rodata;\n")
file(CONFIGURE OUTPUT ${QUILBEX7_START_ORDER_SCRIPT} CONTENT "${QUILBEX7_START_SCRIPT}")
set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=bfd)
check_linker_flag(CXX "LINKER:-T,${QUILBEX7_START_ORDER_SCRIPT}" QUILBEX7_HAVE_START_ORDER)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

function(quilbex7_start_order target)
  if(QUILBEX7_HAVE_START_ORDER)
    target_compile_options(${target} PRIVATE -ffunction-sections)
    target_link_options(${target} PRIVATE "LINKER:-T,${QUILBEX7_START_ORDER_SCRIPT}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${QUILBEX7_START_ORDER_SCRIPT})
  endif()
endfunction()
