# Runs lupdate over the sources, with the options of the project's lupdate target, into copies of the
# catalogue sources, and fails when a copy comes out different from the committed file: a text changed
# in a form or in the code that the catalogue did not follow (it would show in English in German).
#   cmake -DLUPDATE=<program> -DSOURCE_DIR=<source tree> -DWORK_DIR=<scratch folder> -DLANGUAGES=<en,de,...>
#         -P lupdate-unchanged.cmake
set(ts_dir ${SOURCE_DIR}/resources/translations)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(failed FALSE)
string(REPLACE "," ";" languages "${LANGUAGES}")
foreach(language IN LISTS languages)
    set(committed ${ts_dir}/horolan_${language}.ts)
    set(fresh ${WORK_DIR}/horolan_${language}.ts)
    file(COPY ${committed} DESTINATION ${WORK_DIR})
    set(options -silent -no-obsolete -locations none)
    if(language STREQUAL "en")
        list(APPEND options -pluralonly)
    endif()
    execute_process(COMMAND ${LUPDATE} ${options} src -ts ${fresh}
        WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(SEND_ERROR "lupdate failed on ${committed}: ${result}")
        set(failed TRUE)
        continue()
    endif()
    file(READ ${committed} before)
    file(READ ${fresh} after)
    if(NOT before STREQUAL after)
        set(failed TRUE)
        execute_process(COMMAND diff -u ${committed} ${fresh})
        message(SEND_ERROR "${committed} is not what lupdate makes of the sources (diff above): "
                           "run the lupdate target and fill in the new texts")
    endif()
endforeach()
if(NOT failed)
    message(STATUS "the catalogue sources match the sources")
endif()
