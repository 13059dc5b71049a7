# What `cmake --install BUILD --prefix P` puts on the machine: the two programs, the desktop
# entry with its launcher and icon, the user guide, the manual page and bash completion of
# letterloom-cli, and the default dictionaries for a first start from the desktop menu.
include(GNUInstallDirs)

# Drawn at build time by src/app (make_icon).
set(LETTERLOOM_ICON_DIR ${CMAKE_BINARY_DIR}/src/app/icon)

option(LETTERLOOM_INSTALL_DATA "Install the default dictionaries for the first start" ON)

install(TARGETS letterloom-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page, made from the commands' own help so that it always matches them.
set(LETTERLOOM_MAN_PAGE ${CMAKE_BINARY_DIR}/man/letterloom-cli.1)
add_custom_command(OUTPUT ${LETTERLOOM_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CMAKE_SOURCE_DIR}/tools/make-man-page.sh $<TARGET_FILE:letterloom-cli>
          ${LETTERLOOM_MAN_PAGE}
  DEPENDS letterloom-cli ${CMAKE_SOURCE_DIR}/tools/make-man-page.sh
  COMMENT "Writing the manual page of letterloom-cli")
add_custom_target(letterloom_man_page ALL DEPENDS ${LETTERLOOM_MAN_PAGE})
install(FILES ${LETTERLOOM_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/letterloom-cli.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME letterloom-cli)

if(LETTERLOOM_APP)
  install(TARGETS letterloom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${LETTERLOOM_ICON_DIR}/letterloom.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${LETTERLOOM_ICON_DIR}/letterloom-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME letterloom.png)
  endforeach()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/app/help/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/letterloom/guide)

  # The launcher and the desktop entry name the prefix given at install time.
  install(CODE "
    set(PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/letterloom/letterloom-launcher\")
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    file(READ \"${CMAKE_SOURCE_DIR}/packaging/letterloom-launcher.in\" launcher)
    string(REPLACE \"%PREFIX%\" \"\${PREFIX}\" launcher \"\${launcher}\")
    file(MAKE_DIRECTORY \"\${root}/${CMAKE_INSTALL_LIBEXECDIR}/letterloom\")
    file(WRITE \"\${root}/${CMAKE_INSTALL_LIBEXECDIR}/letterloom/letterloom-launcher\" \"\${launcher}\")
    file(CHMOD \"\${root}/${CMAKE_INSTALL_LIBEXECDIR}/letterloom/letterloom-launcher\"
      PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(READ \"${CMAKE_SOURCE_DIR}/packaging/letterloom.desktop.in\" entry)
    string(REPLACE \"%LAUNCHER%\" \"\${LAUNCHER}\" entry \"\${entry}\")
    file(MAKE_DIRECTORY \"\${root}/${CMAKE_INSTALL_DATADIR}/applications\")
    file(WRITE \"\${root}/${CMAKE_INSTALL_DATADIR}/applications/letterloom.desktop\" \"\${entry}\")
    message(STATUS \"Installing: \${root}/${CMAKE_INSTALL_DATADIR}/applications/letterloom.desktop\")
  ")

  if(LETTERLOOM_INSTALL_DATA)
    # The same four files the quick start makes, built once into the build tree.
    install(CODE "
      set(data \"${CMAKE_BINARY_DIR}/default-data\")
      execute_process(COMMAND \"${CMAKE_SOURCE_DIR}/tools/make-data-folder.sh\" \"\${data}\"
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR \"The default dictionaries could not be made in \${data}\")
      endif()
      file(INSTALL \"\${data}/ENGLISH.DIC\" \"\${data}/ENGLISH_SCRABBLE.DIC\"
        \"\${data}/ENGLISH_POS.DIC\" \"\${data}/rhyme.txt\"
        DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/letterloom/data\")
    ")
  endif()
endif()
