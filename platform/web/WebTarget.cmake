# The browser game: zuvirazov.js + zuvirazov.wasm + zuvirazov.data (the asset
# folder, mounted at /assets) beside our own index.html, all in the build folder.
add_executable(zuvirazov "${PROJECT_SOURCE_DIR}/game/app/WebMain.cpp")
target_link_libraries(zuvirazov PRIVATE zv_game zv_platform zv_warnings)
target_compile_definitions(zuvirazov PRIVATE ZV_VERSION="${PROJECT_VERSION}")
set_target_properties(zuvirazov PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
set(zv_web_dir "${PROJECT_SOURCE_DIR}/platform/web")
target_link_options(zuvirazov PRIVATE
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s MIN_WEBGL_VERSION=1" "SHELL:-s MAX_WEBGL_VERSION=1"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s DISABLE_EXCEPTION_CATCHING=0"
  "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_zv_web_run,_zv_web_dump,_zv_web_back,_zv_web_visibility,_zv_web_touch,_zv_web_frames"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString,addRunDependency,removeRunDependency"
  "SHELL:-l idbfs.js"
  "SHELL:--js-library ${zv_web_dir}/zv_web_library.js"
  "SHELL:--pre-js ${zv_web_dir}/pre.js"
  "SHELL:--preload-file ${ZV_ASSET_DIR}@/assets")
set_property(TARGET zuvirazov APPEND PROPERTY LINK_DEPENDS
  "${zv_web_dir}/zv_web_library.js" "${zv_web_dir}/pre.js")
if(TARGET zv_assets)
  add_dependencies(zuvirazov zv_assets)
endif()
# The page and its script are copied as they are.
foreach(page index.html zuvirazov-page.js)
  add_custom_command(TARGET zuvirazov POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${zv_web_dir}/${page}" "${CMAKE_BINARY_DIR}/${page}")
endforeach()
