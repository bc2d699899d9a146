# How a program of the project installs its manual page and its bash completion, both kept
# beside the program's code.

# Where bash-completion loads completions from, relative to the install prefix, as its
# pkg-config file says (share/bash-completion/completions on Debian). Relative, so that an
# install into any prefix stays inside it; bash-completion also looks under each
# $XDG_DATA_DIRS entry, so /usr/local works too.
set(TW_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
pkg_get_variable(tw_completions_dir bash-completion completionsdir)
pkg_get_variable(tw_completions_prefix bash-completion prefix)
if(tw_completions_dir AND tw_completions_prefix)
  string(FIND "${tw_completions_dir}" "${tw_completions_prefix}/" tw_at)
  if(tw_at EQUAL 0)
    string(LENGTH "${tw_completions_prefix}/" tw_length)
    string(SUBSTRING "${tw_completions_dir}" ${tw_length} -1 TW_BASH_COMPLETION_DIR)
  endif()
endif()

# tw_add_man_page(PROGRAM TEMPLATE [README]): makes PROGRAM.6 from TEMPLATE with the project
# version (and README.md's keys table for a template with @KEYS@) and installs it in man6.
function(tw_add_man_page program template)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.6)
  set(script ${PROJECT_SOURCE_DIR}/resources/make-man-page.sh)
  add_custom_command(
      OUTPUT ${page}
      COMMAND bash ${script} ${template} ${page} ${PROJECT_VERSION} ${ARGN}
      DEPENDS ${script} ${template} ${ARGN}
      COMMENT "Making the manual page ${program}(6)"
      VERBATIM)
  add_custom_target(${program}_man_page ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()

# tw_install_bash_completion(PROGRAM FILE): FILE completes PROGRAM's command line.
function(tw_install_bash_completion program file)
  install(FILES ${file} DESTINATION ${TW_BASH_COMPLETION_DIR} RENAME ${program})
endfunction()
