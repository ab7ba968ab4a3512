# Shared helpers for the project's targets.

# Project code builds without warnings; third-party headers are included as SYSTEM.
function(varizo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-error=deprecated-declarations)
endfunction()

# varizo_add_library(<name> SOURCES ... [DEPS ...])
# A static library of one folder; the folder is its public include directory.
function(varizo_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  # Several people work in one tree: a file named before it is written is skipped with a warning
  # instead of breaking everybody's configure step.
  set(present)
  foreach(src IN LISTS A_SOURCES)
    if(IS_ABSOLUTE ${src} OR EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src} OR src MATCHES "^\\$<" OR src MATCHES "/CMakeFiles/|_autogen|\\.rcc|qrc_")
      list(APPEND present ${src})
    else()
      message(WARNING "${name}: source ${src} does not exist yet; skipped")
    endif()
  endforeach()
  add_library(${name} STATIC ${present})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  varizo_warnings(${name})
endfunction()

# Debian ships cpp-httplib compiled (split mode, with TLS, zlib and brotli): the header declares,
# libcpp-httplib defines. This target carries the library and its TLS switch.
if(NOT TARGET varizo_httplib)
  add_library(varizo_httplib INTERFACE)
  target_compile_definitions(varizo_httplib INTERFACE CPPHTTPLIB_OPENSSL_SUPPORT)
  target_link_libraries(varizo_httplib INTERFACE cpp-httplib OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
endif()
