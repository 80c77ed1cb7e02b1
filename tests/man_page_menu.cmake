# Fails unless the manual page (MAN_PAGE) shows the menu and the complaint at
# a number outside it as the program writes them: the menu as in the golden
# eof_at_menu.out, the complaint as in menu_out_of_range.out (TRANSCRIPTS).
foreach(variable MAN_PAGE TRANSCRIPTS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_man_page: -D${variable}=... is missing")
  endif()
endforeach()

# The menu as the program shows it: from its heading to the line before the
# farewell, without the four blanks before every line and the blanks at the
# end of the last.
file(READ ${TRANSCRIPTS}/eof_at_menu.out screen)
string(REPLACE "\r" "" screen "${screen}")
string(FIND "${screen}" "    ==============ENTER METHOD" start)
string(FIND "${screen}" "\nStop - Program terminated." end)
if(start LESS 0 OR end LESS start)
  message(FATAL_ERROR "check_man_page: no menu in eof_at_menu.out")
endif()
math(EXPR length "${end} - ${start}")
string(SUBSTRING "${screen}" ${start} ${length} shown)
string(REPLACE "\n    " "\n" shown "\n${shown}")
string(REGEX REPLACE " +$" "" shown "${shown}")
string(APPEND shown "\n")

# The menu in the manual page: the example block that starts with the
# heading.
file(READ ${MAN_PAGE} page)
if(NOT page MATCHES "\\.EX\n(==============ENTER METHOD[^\n]*\n([^.\n][^\n]*\n)*)\\.EE")
  message(FATAL_ERROR "check_man_page: no menu block in ${MAN_PAGE}")
endif()
set(documented "\n${CMAKE_MATCH_1}")
if(NOT documented STREQUAL shown)
  message(FATAL_ERROR "check_man_page: the menu of ${MAN_PAGE} is not the "
                      "program's. The program shows:${shown}")
endif()

# The complaint, with the blank of the first column taken away; in the page
# its blanks are written as "\ ".
file(READ ${TRANSCRIPTS}/menu_out_of_range.out answers)
if(NOT answers MATCHES "(==>ENTER A NUMBER FROM 1 TO [ 0-9]+)")
  message(FATAL_ERROR "check_man_page: no complaint in menu_out_of_range.out")
endif()
set(complaint "${CMAKE_MATCH_1}")
string(REPLACE "\\ " " " page_text "${page}")
string(FIND "${page_text}" "${complaint}" found)
if(found LESS 0)
  message(FATAL_ERROR "check_man_page: ${MAN_PAGE} does not show the line "
                      "'${complaint}'")
endif()
