# Fails when the committed table of choices (COMMITTED) is not what the
# printer (PRINTER) writes from the program's table today.
execute_process(COMMAND ${PRINTER} OUTPUT_VARIABLE printed
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PRINTER} failed: ${status}")
endif()
file(READ ${COMMITTED} committed)
if(NOT printed STREQUAL committed)
  message(FATAL_ERROR
    "${COMMITTED} is not the table of kMenuChoices; rewrite it with\n"
    "  cmake --build <build folder> --target choices_list\n"
    "The program's table today:\n${printed}")
endif()
