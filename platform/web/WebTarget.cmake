# The browser game, as a folder any static web server can serve:
#   build/web/site/        the release page: index.html, zuvirazov-page.js,
#                          zuvirazov.js + .wasm + .data (what the splash and the
#                          menu need, mounted at /assets), zuvirazov-more.js +
#                          .data (the rest of the asset folder, loaded after the
#                          first frame), the web app manifest, its icons, the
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

# The asset folder in two packages: what the splash and the menu need
# (start-assets.txt, inside zuvirazov.data, before the first frame) and the rest
# (zuvirazov-more.data with its loader zuvirazov-more.js, after it).
set(zv_web_start "${CMAKE_BINARY_DIR}/assets-start")
set(zv_web_rest "${CMAKE_BINARY_DIR}/assets-rest")
set(zv_web_more "${CMAKE_BINARY_DIR}/more")
set(zv_file_packager "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py")
if(NOT EXISTS "${zv_file_packager}")
  set(zv_file_packager "/usr/share/emscripten/tools/file_packager.py")
endif()
file(MAKE_DIRECTORY "${zv_web_more}")
add_custom_command(
  OUTPUT "${zv_web_more}/zuvirazov-more.data" "${zv_web_more}/zuvirazov-more.js" "${zv_web_start}/manifest.json"
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tools/web/split-assets.py"
          "${zv_web_dir}/start-assets.txt" "${ZV_ASSET_DIR}" "${zv_web_start}" "${zv_web_rest}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${zv_web_more}"
  # Names relative to the folder, so the loader names no path of this machine.
  COMMAND Python3::Interpreter "${zv_file_packager}" zuvirazov-more.data
          --preload "../assets-rest@/assets" --js-output=zuvirazov-more.js
  DEPENDS zv_assets "${ZV_ASSET_DIR}/manifest.json" "${zv_web_dir}/start-assets.txt" "${PROJECT_SOURCE_DIR}/tools/web/split-assets.py"
  WORKING_DIRECTORY "${zv_web_more}"
  COMMENT "Splitting the asset bundle into the start and the rest"
  VERBATIM)
add_custom_target(zv_web_bundles DEPENDS "${zv_web_more}/zuvirazov-more.data" "${zv_web_start}/manifest.json")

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
  set(mark)
  if(automation)
    set(mark --automation)
  endif()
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
    "SHELL:--preload-file ${zv_web_start}@/assets")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${zv_web_dir}/zv_web_library.js" "${zv_web_dir}/pre.js" "${switch}" "${zv_web_start}/manifest.json")
  if(TARGET zv_assets)
    add_dependencies(${target} zv_assets)
  endif()
  add_dependencies(${target} zv_web_icons zv_web_bundles)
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
  foreach(more zuvirazov-more.js zuvirazov-more.data)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${zv_web_more}/${more}" "${out}/${more}")
  endforeach()
  add_custom_command(
    OUTPUT "${out}/sw.js"
    ${copies}
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tools/web/finish-site.py"
            --template "${zv_web_dir}/sw.js" --cache "${CMAKE_BINARY_DIR}/gz-cache" ${mark} "${out}"
    DEPENDS ${target} "${zv_web_dir}/index.html" "${zv_web_dir}/zuvirazov-page.js" "${zv_web_dir}/manifest.webmanifest"
            "${zv_web_dir}/sw.js" "${PROJECT_SOURCE_DIR}/tools/web/finish-site.py"
            "${zv_web_icons}/icon.svg" "${zv_web_icons}/icon-192.png" "${zv_web_icons}/icon-512.png"
            "${zv_web_more}/zuvirazov-more.js" "${zv_web_more}/zuvirazov-more.data"
    COMMENT "Finishing the page in ${folder}/"
    VERBATIM)
  add_custom_target(${target}_site ALL DEPENDS "${out}/sw.js")
endfunction()

zv_web_page(zuvirazov site OFF)
if(ZV_WEB_AUTOMATION)
  zv_web_page(zuvirazov_automation automation ON)
endif()
