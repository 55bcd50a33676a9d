# Shared helpers for the project's libraries and tests.

# kv_add_folder_library(<target> [RECURSE] [DEPS <targets>...])
# Builds every source of the calling folder into one static library. With
# RECURSE, the sources of its subfolders too (one class may span several rooms
# of its folder); each subfolder is then an include directory as well.
function(kv_add_folder_library target)
    cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
    if(ARG_RECURSE)
        set(glob GLOB_RECURSE)
    else()
        set(glob GLOB)
    endif()
    file(${glob} sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(includes ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_RECURSE)
        foreach(source ${sources})
            get_filename_component(dir ${source} DIRECTORY)
            list(APPEND includes ${dir})
        endforeach()
        list(REMOVE_DUPLICATES includes)
    endif()
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${includes})
        # uic looks for a form next to the source that includes its header.
        set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS "${includes}")
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    else()
        # A folder whose code has not been written yet.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${includes})
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# kv_add_qtest(<name> SOURCES <files>... [LIBS <targets>...] [LABELS <labels>...])
# A QtTest executable registered with CTest; widgets render offscreen. Every
# one links the modal-window guard (tests/support_modalguard), so that no test
# can wait for a dialog that nobody answers.
function(kv_add_qtest name)
    cmake_parse_arguments(ARG "SERIAL" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test kv_modalguard ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    # A test never waits for a dialog (the modal guard), so a time-out only
    # catches a test that hangs otherwise. The longest programs need up to
    # 40 s with the sanitizers on two busy cores; the default leaves them
    # three times that.
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        TIMEOUT ${ARG_TIMEOUT})
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(ARG_SERIAL)
        set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
endfunction()
