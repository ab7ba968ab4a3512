# Debian packages: varizo (the touch client) and erp-appserver (the server, its service, timer and
# configuration), made by CPack's DEB generator, one package per install component:
#   cmake --build <tree> --target package      (or: cpack -G DEB in <tree>)
# The programs' own install() rules sit in app/ and appserver/; the rest is installed from packaging/.
# Dependencies on shared libraries are computed from the binaries (dpkg-shlibdeps); the Depends
# listed here are the ones no binary names: tools and plugins loaded at run time.
if(NOT TARGET erp-appserver OR NOT TARGET Varizo)
  return()
endif()

# The programs find every library in the system's folders: no search path of their own once installed.
set_target_properties(Varizo varizo-http erp-appserver PROPERTIES INSTALL_RPATH "")

set(VARIZO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(VARIZO_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${VARIZO_PACKAGING_OUT})
find_program(GZIP_PROGRAM gzip REQUIRED)

# Man pages and changelogs are shipped gzipped, without a name or time stamp in the gzip header.
function(varizo_gzip source output)
  execute_process(COMMAND ${GZIP_PROGRAM} -9nc ${source} OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

string(TIMESTAMP VARIZO_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(VARIZO_MAINTAINER "Varizo developers <dev@varizo.example.org>")
foreach(package varizo erp-appserver)
  file(WRITE ${VARIZO_PACKAGING_OUT}/${package}.changelog
       "${package} (${PROJECT_VERSION}) stable; urgency=medium\n\n"
       "  * Release ${PROJECT_VERSION}.\n\n"
       " -- ${VARIZO_MAINTAINER}  ${VARIZO_PACKAGE_DATE}\n")
  varizo_gzip(${VARIZO_PACKAGING_OUT}/${package}.changelog ${VARIZO_PACKAGING_OUT}/${package}.changelog.gz)
  install(FILES ${VARIZO_PACKAGING_OUT}/${package}.changelog.gz DESTINATION share/doc/${package}
          RENAME changelog.gz COMPONENT ${package})
  install(FILES ${VARIZO_PACKAGING_DIR}/copyright ${PROJECT_SOURCE_DIR}/docs/deploy.md
          DESTINATION share/doc/${package} COMPONENT ${package})
endforeach()
foreach(page varizo erp-appserver)
  varizo_gzip(${VARIZO_PACKAGING_DIR}/${page}.1 ${VARIZO_PACKAGING_OUT}/${page}.1.gz)
  install(FILES ${VARIZO_PACKAGING_OUT}/${page}.1.gz DESTINATION share/man/man1 COMPONENT ${page})
endforeach()

# varizo
file(CREATE_LINK ../lib/varizo/Varizo ${VARIZO_PACKAGING_OUT}/varizo SYMBOLIC)
install(FILES ${VARIZO_PACKAGING_OUT}/varizo DESTINATION bin COMPONENT varizo)
install(FILES ${VARIZO_PACKAGING_DIR}/varizo.desktop DESTINATION share/applications COMPONENT varizo)
install(FILES ${VARIZO_PACKAGING_DIR}/varizo.svg DESTINATION share/icons/hicolor/scalable/apps COMPONENT varizo)

# erp-appserver
install(FILES ${VARIZO_PACKAGING_DIR}/erp-appserver.service ${VARIZO_PACKAGING_DIR}/erp-appserver-backup.service
              ${VARIZO_PACKAGING_DIR}/erp-appserver-backup.timer
        DESTINATION /lib/systemd/system COMPONENT erp-appserver)
install(FILES ${VARIZO_PACKAGING_DIR}/erp-appserver.conf DESTINATION /etc/erp-appserver COMPONENT erp-appserver)
install(FILES ${VARIZO_PACKAGING_DIR}/firebird/firebird.conf DESTINATION share/erp-appserver/firebird
        COMPONENT erp-appserver)
install(FILES ${VARIZO_PACKAGING_DIR}/haproxy.cfg DESTINATION share/doc/erp-appserver/examples
        COMPONENT erp-appserver)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varizo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varizo")
set(CPACK_PACKAGE_CONTACT "${VARIZO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_WARN_ON_ABSOLUTE_INSTALL_DESTINATION OFF)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL varizo erp-appserver)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# gzip: several times faster than xz on the test tree's large binaries, for a few more megabytes.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

set(CPACK_DEBIAN_VARIZO_PACKAGE_NAME varizo)
set(CPACK_DEBIAN_VARIZO_PACKAGE_SECTION misc)
# QML modules of Qt the views import (found at run time, not linked).
set(CPACK_DEBIAN_VARIZO_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick-templates, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-window, libqt6sql6-sqlite")
# The first line is the synopsis; CPack indents the others (lines under 80 columns, for lintian).
set(CPACK_COMPONENT_VARIZO_DESCRIPTION "touch client for logging production on the shop floor
Varizo runs on the panel PCs of a plant: operators sign in, log production
cycles, item records and stops, and see the shift's history. It talks to
erp-appserver over HTTP or HTTPS.")

set(CPACK_DEBIAN_ERP-APPSERVER_PACKAGE_NAME erp-appserver)
set(CPACK_DEBIAN_ERP-APPSERVER_PACKAGE_SECTION net)
# gbak makes the backups; Qt's Firebird driver is a plugin.
set(CPACK_DEBIAN_ERP-APPSERVER_PACKAGE_DEPENDS "adduser, firebird3.0-utils, libqt6sql6-ibase")
set(CPACK_DEBIAN_ERP-APPSERVER_PACKAGE_RECOMMENDS "firebird3.0-server-core")
set(CPACK_DEBIAN_ERP-APPSERVER_PACKAGE_SUGGESTS "haproxy, firebird3.0-server")
set(CPACK_COMPONENT_ERP-APPSERVER_DESCRIPTION "application server of the Varizo shop-floor client
erp-appserver answers the Varizo client's calls on a Firebird database: the
embedded engine on one machine, or a Firebird server shared by several
instances behind a load balancer. The package runs it as a systemd service
with its own user, backs the database up every night and ships a sample
HAProxy configuration.")
set(CPACK_DEBIAN_ERP-APPSERVER_PACKAGE_CONTROL_EXTRA
    ${VARIZO_PACKAGING_DIR}/debian/postinst ${VARIZO_PACKAGING_DIR}/debian/prerm
    ${VARIZO_PACKAGING_DIR}/debian/postrm ${VARIZO_PACKAGING_DIR}/debian/conffiles)

include(CPack)

# The test command builds both packages from the test tree (sanitizer build: fit to check the packaging,
# not to ship; docs/deploy.md tells how to make the shipped ones) and checks them.
if(VARIZO_BUILD_TESTS)
  add_test(NAME packages COMMAND ${VARIZO_PACKAGING_DIR}/check-packages ${PROJECT_BINARY_DIR})
  set_tests_properties(packages PROPERTIES LABELS deploy TIMEOUT 600)
endif()
