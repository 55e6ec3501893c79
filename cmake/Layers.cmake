# One library for each folder of src/, and the precompiled headers that they share.

set(QUERCORIA_STANDARD_HEADERS
    <algorithm> <array> <atomic> <bit> <chrono> <cmath> <cstdint> <cstring> <functional> <limits> <map> <memory> <mutex>
    <numbers> <numeric> <optional> <random> <ranges> <set> <span> <string> <string_view> <unordered_map>
    <unordered_set> <utility> <variant> <vector>)

# Single classes only: Qt's umbrella headers undefine GLEW's names.
set(QUERCORIA_WIDGET_HEADERS
    <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QMenu> <QMouseEvent> <QPainter>
    <QPointer> <QPushButton> <QSettings> <QTimer> <QToolButton> <QWidget>)

# quercoria_precompiled(NAME HEADERS header... [USES library...])
function(quercoria_precompiled name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "HEADERS;USES")
    file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_USES})
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

quercoria_precompiled(standard_headers HEADERS ${QUERCORIA_STANDARD_HEADERS})
quercoria_precompiled(widget_headers HEADERS ${QUERCORIA_STANDARD_HEADERS} ${QUERCORIA_WIDGET_HEADERS}
    USES Qt6::Widgets)

# quercoria_layer(NAME [WINDOWED] [USES library...]) builds src/NAME and the tests in tests/NAME.
# A WINDOWED layer uses Qt Widgets, and its tests run with a display.
function(quercoria_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "WINDOWED" "" "USES")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS src/${name}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        set(sources ${PROJECT_BINARY_DIR}/standard_headers.cpp)
    endif()

    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_USES})

    if(ARG_WINDOWED)
        file(GLOB_RECURSE headers CONFIGURE_DEPENDS src/${name}/*.h)
        target_sources(${name} PRIVATE ${headers})
        set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
        # Qt 6.4's moc cannot parse <concepts>; with its include guard defined, it skips that header.
        set_target_properties(${name} PROPERTIES AUTOMOC_MOC_OPTIONS -D_GLIBCXX_CONCEPTS)
        target_precompile_headers(${name} REUSE_FROM widget_headers)
    else()
        target_precompile_headers(${name} REUSE_FROM standard_headers)
    endif()

    if(QUERCORIA_TESTS)
        quercoria_layer_tests(${name} ${ARG_WINDOWED})
    endif()
endfunction()
