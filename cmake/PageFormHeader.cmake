# Writes the header that holds one page's layout fragment as a raw string (see PageForm.cmake).
file(READ "${IN}" text)
if(text MATCHES "\\)tobri_form")
  message(FATAL_ERROR "${NAME} holds the text ')tobri_form', which ends the string it is put in")
endif()
file(WRITE "${OUT}"
  "// Generated from ${NAME}: the page's layout fragment, for the page's own source.\n"
  "#pragma once\n\n#include <string_view>\n\nnamespace {\n"
  "constexpr std::string_view kPageForm = R\"tobri_form(${text})tobri_form\";\n"
  "}  // namespace\n")
