# The browser game, as a folder any static web server can serve:
#   build/web/site/        the release page: index.html, zuvirazov-page.js,
#                          zuvirazov.js + .wasm + .data (the asset folder, mounted
#                          at /assets), the web app manifest, its icons, the
#                          service worker (sw.js) and a .gz copy of each big file
#   build/web/automation/  the same page with the automation entries of its
#                          address and run() (ZV_WEB_AUTOMATION, for the browser test)
# Only the game's entry is compiled twice; the libraries are shared.
option(ZV_WEB_AUTOMATION "Also build the page that takes ?script=, ?date=, ?ads=, ?seed= and run()" OFF)

set(zv_web_dir "${PROJECT_SOURCE_DIR}/platform/web")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The icons of the manifest: the game's lollipop, as the desktop's icon is.
set(zv_web_icons "${CMAKE_BINARY_DIR}/web-icons")
add_custom_command(
  OUTPUT "${zv_web_icons}/icon.svg" "${zv_web_icons}/icon-192.png" "${zv_web_icons}/icon-512.png"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${zv_web_icons}"
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tools/art/icon.py"
          "${PROJECT_SOURCE_DIR}/assets/art/pictures/lolly.svg" "${zv_web_icons}/icon.svg"
          192 "${zv_web_icons}/icon-192.png" 512 "${zv_web_icons}/icon-512.png"
  DEPENDS "${PROJECT_SOURCE_DIR}/assets/art/pictures/lolly.svg" "${PROJECT_SOURCE_DIR}/tools/art/icon.py"
  COMMENT "Drawing the web app's icons"
  VERBATIM)
add_custom_target(zv_web_icons DEPENDS "${zv_web_icons}/icon.svg" "${zv_web_icons}/icon-192.png" "${zv_web_icons}/icon-512.png")

# The functions a page calls in the game; run() only where automation is on.
set(zv_web_exports _main _zv_web_dump _zv_web_back _zv_web_visibility _zv_web_touch _zv_web_frames)

function(zv_web_page target folder automation)
  set(out "${CMAKE_BINARY_DIR}/${folder}")
  add_executable(${target} "${PROJECT_SOURCE_DIR}/game/app/WebMain.cpp")
  target_link_libraries(${target} PRIVATE zv_game zv_platform zv_warnings)
  set(exports ${zv_web_exports})
  if(automation)
    list(APPEND exports _zv_web_run)
    set(flag 1)
  else()
    set(flag 0)
  endif()
  list(JOIN exports "," exports)
  target_compile_definitions(${target} PRIVATE ZV_VERSION="${PROJECT_VERSION}" ZV_WEB_AUTOMATION=${flag})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME zuvirazov SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${out}")
  # The page's scripts learn which build they are in from the first one.
  set(switch "${CMAKE_CURRENT_BINARY_DIR}/${target}-switch.js")
  file(WRITE "${switch}" "// Made by the build: the automation entries of this page are ${flag}.\nvar zvAutomation = ${flag} === 1;\n")
  target_link_options(${target} PRIVATE
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s MIN_WEBGL_VERSION=1" "SHELL:-s MAX_WEBGL_VERSION=1"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s DISABLE_EXCEPTION_CATCHING=0"
    "SHELL:-s EXIT_RUNTIME=0"
    "SHELL:-s EXPORTED_FUNCTIONS=${exports}"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString,addRunDependency,removeRunDependency"
    "SHELL:-l idbfs.js"
    "SHELL:--js-library ${zv_web_dir}/zv_web_library.js"
    "SHELL:--pre-js ${switch}"
    "SHELL:--pre-js ${zv_web_dir}/pre.js"
    "SHELL:--preload-file ${ZV_ASSET_DIR}@/assets")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${zv_web_dir}/zv_web_library.js" "${zv_web_dir}/pre.js" "${switch}")
  if(TARGET zv_assets)
    add_dependencies(${target} zv_assets)
  endif()
  add_dependencies(${target} zv_web_icons)
  # The page, its script, manifest and icons are copied as they are; then the
  # service worker is written with this build's version and the big files get
  # their .gz copies. Redone when any of them or the game changes.
  set(copies)
  foreach(page index.html zuvirazov-page.js manifest.webmanifest)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${zv_web_dir}/${page}" "${out}/${page}")
  endforeach()
  foreach(icon icon.svg icon-192.png icon-512.png)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${zv_web_icons}/${icon}" "${out}/${icon}")
  endforeach()
  add_custom_command(
    OUTPUT "${out}/sw.js"
    ${copies}
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tools/web/finish-site.py"
            --template "${zv_web_dir}/sw.js" --cache "${CMAKE_BINARY_DIR}/gz-cache" "${out}"
    DEPENDS ${target} "${zv_web_dir}/index.html" "${zv_web_dir}/zuvirazov-page.js" "${zv_web_dir}/manifest.webmanifest"
            "${zv_web_dir}/sw.js" "${PROJECT_SOURCE_DIR}/tools/web/finish-site.py"
            "${zv_web_icons}/icon.svg" "${zv_web_icons}/icon-192.png" "${zv_web_icons}/icon-512.png"
    COMMENT "Finishing the page in ${folder}/"
    VERBATIM)
  add_custom_target(${target}_site ALL DEPENDS "${out}/sw.js")
endfunction()

zv_web_page(zuvirazov site OFF)
if(ZV_WEB_AUTOMATION)
  zv_web_page(zuvirazov_automation automation ON)
endif()
