# Runs lupdate over the sources into a copy of the English catalogue and fails
# when lupdate finds a source text that the catalogue lacks: every text the
# program shows must have its entry (translated or deliberately left alone).
#   cmake -DLUPDATE=<lupdate> -DSOURCE_ROOT=<repo> -DCATALOGUE=<cn.ts> -DWORK=<dir> -P cataloguecheck.cmake

foreach(var LUPDATE SOURCE_ROOT CATALOGUE WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "cataloguecheck.cmake needs -D${var}=...")
    endif()
endforeach()

set(copy ${WORK}/cn.ts)
file(MAKE_DIRECTORY ${WORK})
configure_file(${CATALOGUE} ${copy} COPYONLY)

set(folders platform device widgets dialogs firmware mainwindow)
set(dirs)
foreach(folder ${folders})
    list(APPEND dirs ${SOURCE_ROOT}/${folder})
endforeach()
execute_process(COMMAND ${LUPDATE} -locations none ${dirs} -ts ${copy}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${rc}):\n${out}${err}")
endif()
string(REGEX MATCH "Found ([0-9]+) source text\\(s\\) \\(([0-9]+) new" summary "${out}${err}")
if(NOT summary)
    message(FATAL_ERROR "lupdate's report was not understood:\n${out}${err}")
endif()
set(found ${CMAKE_MATCH_1})
set(new ${CMAKE_MATCH_2})
if(found EQUAL 0)
    message(FATAL_ERROR "lupdate found no source texts under ${SOURCE_ROOT}")
endif()
if(new GREATER 0)
    # Name the texts: those of the copy that the catalogue does not hold.
    file(READ ${CATALOGUE} before)
    file(READ ${copy} after)
    string(REGEX MATCHALL "<source>[^<]*</source>" known "${before}")
    string(REGEX MATCHALL "<source>[^<]*</source>" seen "${after}")
    set(missing)
    foreach(source ${seen})
        list(FIND known "${source}" at)
        if(at EQUAL -1)
            string(APPEND missing "\n  ${source}")
        endif()
    endforeach()
    string(REPLACE ";" " " folder_list "${folders}")
    message(FATAL_ERROR "${new} source text(s) missing from ${CATALOGUE}:${missing}\n"
        "Add them with: lupdate -locations none ${folder_list} -ts Res_KV510/Globalization/cn.ts "
        "(from the source root), then translate the new entries.")
endif()
message(STATUS "All ${found} source texts are in the catalogue.")
