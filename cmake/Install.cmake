# Installation tree:
#   <root>/bin       the program (the settings file, user list and logs are created beside it)
#   <root>/db        tobira.sqlite3, created once by mkdb and never overwritten
#   <root>/db_backup log rec print   created empty
#   <root>/txt       sample question files (an existing file of the same name is kept)
#   <root>/wav       notify.wav start.wav tada.wav
#   <root>/htm       index.htm
install(TARGETS sokutoku RUNTIME DESTINATION bin)
foreach(d db db_backup log rec txt print wav htm)
  install(DIRECTORY DESTINATION ${d})
endforeach()

install(CODE "
  foreach(f IN ITEMS ${SAMPLE_TXT_FILES})
    get_filename_component(n \"\${f}\" NAME)
    if(NOT EXISTS \"\${CMAKE_INSTALL_PREFIX}/txt/\${n}\")
      file(INSTALL \"\${f}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/txt\")
    endif()
  endforeach()
  execute_process(COMMAND \"$<TARGET_FILE:mkdb>\" \"\${CMAKE_INSTALL_PREFIX}/db/tobira.sqlite3\" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR \"mkdb failed\")
  endif()
")

install(FILES ${CMAKE_BINARY_DIR}/wav/notify.wav ${CMAKE_BINARY_DIR}/wav/start.wav ${CMAKE_BINARY_DIR}/wav/tada.wav
        DESTINATION wav)
install(FILES ${CMAKE_SOURCE_DIR}/data/htm/index.htm DESTINATION htm)
