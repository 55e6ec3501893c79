# Test programs. tests/LAYER holds a layer's tests, and tests/support/LAYER the fixtures that it lends to itself and
# to later layers. Below the windowed layers only files named *GlTest.cpp get a display.

find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Test)
include(GoogleTest)

quercoria_precompiled(test_headers HEADERS ${QUERCORIA_STANDARD_HEADERS} <gmock/gmock.h> USES GTest::gmock)
quercoria_precompiled(widget_test_headers
    HEADERS ${QUERCORIA_STANDARD_HEADERS} ${QUERCORIA_WIDGET_HEADERS} <gmock/gmock.h>
    USES GTest::gmock Qt6::Widgets)

function(quercoria_test_program name main support headers)
    if(NOT ARGN)
        return()
    endif()
    add_executable(${name} ${ARGN} ${PROJECT_SOURCE_DIR}/tests/support/${main}.cpp)
    target_link_libraries(${name} PRIVATE ${support})
    target_precompile_headers(${name} REUSE_FROM ${headers})
    if(main STREQUAL "DisplayMain")
        target_link_libraries(${name} PRIVATE Qt6::Widgets)
        # Tests that share a display would take the focus and the pointer from one another.
        set(properties RESOURCE_LOCK display)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES TIMEOUT 600 ${properties})
endfunction()

function(quercoria_layer_tests layer windowed)
    if(windowed)
        set(headers widget_test_headers)
    else()
        set(headers test_headers)
    endif()

    # Each layer's fixtures build on those of the layer before it.
    set(support ${layer}_test_support)
    get_property(earlier GLOBAL PROPERTY QUERCORIA_LAST_TEST_SUPPORT)
    set_property(GLOBAL PROPERTY QUERCORIA_LAST_TEST_SUPPORT ${support})
    file(GLOB fixtures CONFIGURE_DEPENDS tests/support/${layer}/*.cpp)
    add_library(${support} STATIC ${fixtures} ${PROJECT_BINARY_DIR}/test_headers.cpp)
    target_include_directories(${support} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${support} PUBLIC ${earlier} ${layer} GTest::gtest GTest::gmock)
    target_precompile_headers(${support} REUSE_FROM ${headers})

    file(GLOB_RECURSE tests CONFIGURE_DEPENDS tests/${layer}/*.cpp)
    if(windowed)
        target_link_libraries(${support} PUBLIC Qt6::Test)
        quercoria_test_program(${layer}_tests DisplayMain ${support} ${headers} ${tests})
    else()
        set(gl_tests ${tests})
        list(FILTER tests EXCLUDE REGEX "GlTest\\.cpp$")
        list(FILTER gl_tests INCLUDE REGEX "GlTest\\.cpp$")
        if(layer STREQUAL "core")
            quercoria_test_program(core_tests PlainMain ${support} ${headers} ${tests})
        else()
            quercoria_test_program(${layer}_tests HeadlessMain ${support} ${headers} ${tests})
        endif()
        quercoria_test_program(${layer}_gl_tests DisplayMain ${support} ${headers} ${gl_tests})
    endif()
endfunction()

# The verdict of scripts/fuzz, on stand-in targets: CI passes only while a target that finds something fails it.
add_test(NAME FuzzScript.FailsWhenATargetFindsSomethingOrHasNoSeeds
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/scripts/FuzzScriptTest.sh)
