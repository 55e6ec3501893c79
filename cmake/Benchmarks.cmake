# The benchmarks, in one program. The normal build makes it, so that it keeps compiling; scripts/bench runs it, and
# CTest does not. It uses every layer and the fixtures of the tests.

find_package(benchmark REQUIRED)

file(GLOB benchmark_sources CONFIGURE_DEPENDS benchmarks/*.cpp)
add_executable(quercoria_benchmarks ${benchmark_sources})
target_link_libraries(quercoria_benchmarks PRIVATE model_test_support benchmark::benchmark)
target_compile_definitions(quercoria_benchmarks PRIVATE QUERCORIA_BENCHMARK_TREES="${PROJECT_SOURCE_DIR}/benchmarks/trees")
target_precompile_headers(quercoria_benchmarks REUSE_FROM test_headers)

# The frames of the main window, and a bare renderer that draws the same batches for comparison; scripts/bench runs
# both on a private display.
add_executable(quercoria_window_frames benchmarks/window/WindowFrames.cpp)
target_link_libraries(quercoria_window_frames PRIVATE app model_test_support Qt6::Test)
add_executable(quercoria_bare benchmarks/bare/BareRenderer.cpp)
target_link_libraries(quercoria_bare PRIVATE Qt6::Gui Qt6::OpenGL OpenGL::GL)
# Both print their frames through benchmarks/FrameTimes.h.
target_include_directories(quercoria_window_frames PRIVATE ${PROJECT_SOURCE_DIR}/benchmarks)
target_include_directories(quercoria_bare PRIVATE ${PROJECT_SOURCE_DIR}/benchmarks)

# The time from starting the program to its first frame of a tree, read from the screen of a private display;
# scripts/bench first-frame runs it.
add_executable(quercoria_first_frame benchmarks/first_frame/FirstFrame.cpp)
target_link_libraries(quercoria_first_frame PRIVATE Qt6::Gui)

# The pictures of the program on the help pages, taken from the screen; scripts/make-art screenshots runs it.
add_executable(quercoria_screenshots benchmarks/screenshots/Screenshots.cpp)
target_link_libraries(quercoria_screenshots PRIVATE app Qt6::Test)
