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

# QML modules checked by qmllint; a warning in one of their views fails the test command.
set(VARIZO_QML_LINTED Varizo Varizo.Login Varizo.Screens Varizo.Lookups)

# varizo_add_qml_library(<name> URI <uri> SOURCES ... QML_FILES ... [DEPS ...])
# A static library of one folder that is also the QML module <uri>: its presenters (QML_ELEMENT)
# and its views. The module lands in ${QT_QML_OUTPUT_DIRECTORY}/<uri path>, where qmllint finds it;
# the program imports every such module's plugin through the generated ModulosQml.h.
function(varizo_add_qml_library name)
  cmake_parse_arguments(A "" "URI" "SOURCES;QML_FILES;DEPS" ${ARGN})
  qt_add_library(${name} STATIC)
  string(REPLACE "." "_" plugin_class "${A_URI}")
  # A view starting with "pragma Singleton" (the theme) is registered as a singleton.
  foreach(view IN LISTS A_QML_FILES)
    file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${view} primeira LIMIT_COUNT 1)
    if(primeira MATCHES "^pragma Singleton")
      set_source_files_properties(${view} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
  endforeach()
  # A screen folder's module uses the shell's types (presenter bases, control models).
  # Modules whose views are clean are linted (target all_qmllint, run by the test command).
  set(lint)
  if(NOT A_URI IN_LIST VARIZO_QML_LINTED)
    set(lint NO_LINT)
  endif()
  set(dependencias DEPENDENCIES QtQuick)
  if(NOT A_URI STREQUAL "Varizo")
    list(APPEND dependencias Varizo)
  endif()
  qt_add_qml_module(${name}
    URI ${A_URI}
    VERSION 1.0
    ${dependencias}
    RESOURCE_PREFIX /qt/qml
    CLASS_NAME ${plugin_class}Plugin
    SOURCES ${A_SOURCES}
    QML_FILES ${A_QML_FILES}
    ${lint})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  varizo_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY VARIZO_QML_MODULES ${name})
  set_property(GLOBAL APPEND PROPERTY VARIZO_QML_PLUGIN_CLASSES ${plugin_class}Plugin)
endfunction()

# varizo_add_screen_folder(<name> URI <uri> [DEPS ...])
# A screen folder: every .h/.cpp/.qml in it, one module, linked to the shell base and to the non-UI
# layers named in DEPS (never another screen folder). A folder with no source yet builds nothing.
function(varizo_add_screen_folder name)
  cmake_parse_arguments(A "" "URI" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB views RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
  if(NOT sources)
    return()
  endif()
  varizo_add_qml_library(${name} URI ${A_URI} SOURCES ${sources} QML_FILES ${views} DEPS varizo_shell_base ${A_DEPS})
endfunction()
