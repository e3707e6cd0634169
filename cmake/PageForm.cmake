# tobri_page_forms(<target>): compiles in the layout fragment of each page among the target's
# sources. A page's fragment is <name>.form beside its <name>.cpp; the source includes
# "<folder>/<name>.form.h" (generated, relative to the project's root like every include), which
# defines kPageForm, the fragment's text, for that source alone.
function(tobri_page_forms target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(form_root "${PROJECT_BINARY_DIR}/page_forms")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    string(REGEX REPLACE "\\.cpp$" ".form" form "${source}")
    if(NOT EXISTS "${form}")
      continue()
    endif()
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${form}")
    set(header "${form_root}/${relative}.h")
    add_custom_command(
      OUTPUT "${header}"
      COMMAND ${CMAKE_COMMAND} -DIN=${form} -DOUT=${header} -DNAME=${relative}
              -P "${PROJECT_SOURCE_DIR}/cmake/PageFormHeader.cmake"
      DEPENDS "${form}" "${PROJECT_SOURCE_DIR}/cmake/PageFormHeader.cmake"
      VERBATIM)
    target_sources(${target} PRIVATE "${header}")
  endforeach()
  target_include_directories(${target} PRIVATE "${form_root}")
endfunction()
