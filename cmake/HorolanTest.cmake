# One call per test executable: sources, libraries, and the offscreen platform set.
function(horolan_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt::Test ${T_LIBS})
    # Tests take the version and the documents from the tree, never from a copy.
    target_compile_definitions(${name} PRIVATE HOROLAN_VERSION="${PROJECT_VERSION}" HOROLAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    horolan_copy_modules(${name})
    add_test(NAME ${name} COMMAND ${name})
    # Only a guard against a hang: the sanitizer build on two busy cores runs many times slower.
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 900)
    endif()
    # No session bus: QtKeychain must take the file fallback instead of waiting on a keyring prompt. No system
    # bus either: the machine's own logind must not lock or suspend a test.
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DBUS_SESSION_BUS_ADDRESS=disabled:;DBUS_SYSTEM_BUS_ADDRESS=disabled:;HOROLAN_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;${T_ENV}")
endfunction()
