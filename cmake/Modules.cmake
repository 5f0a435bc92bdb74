# Every folder under engine/ (and every game folder) is one module; its sources
# are picked up by glob so adding a file needs no edit here.
function(marlowick_sources out dir)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*.cpp")
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# One test executable per tests/<area>/<module>/ folder, so CTest can run them in parallel.
function(marlowick_test_module area module)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${module}/*.cpp")
    if(NOT files)
        return()
    endif()
    marlowick_test_executable("${area}_${module}_tests" "${files}" ${ARGN})
endfunction()

# A test executable of the given sources, linked with the libraries that follow.
function(marlowick_test_executable target files)
    add_executable(${target} ${files})
    target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    gtest_discover_tests(${target}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES ENVIRONMENT "MARLOWICK_ASSETS=${PROJECT_SOURCE_DIR}/assets"
        DISCOVERY_TIMEOUT 60)
endfunction()

# Window tests start the game binary under xvfb-run: it is built first and they are told
# where it is.
function(marlowick_needs_game_binary target)
    if(TARGET marlowick AND TARGET ${target})
        add_dependencies(${target} marlowick)
        target_compile_definitions(${target} PRIVATE
            MARLOWICK_GAME_BINARY="$<TARGET_FILE:marlowick>")
    endif()
endfunction()
