# Outside libraries. scripts/packages.txt names the Debian packages that hold them.

set(OpenGL_GL_PREFERENCE GLVND)

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets OpenGLWidgets)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
find_package(ZLIB REQUIRED)
find_package(pugixml REQUIRED)
find_package(assimp REQUIRED)
find_package(OpenMP REQUIRED)

# Debian's CMake package for OpenSubdiv names a static library that it does not ship.
find_library(OSD_CPU_LIBRARY osdCPU REQUIRED)
add_library(OpenSubdiv::osdCPU UNKNOWN IMPORTED)
set_target_properties(OpenSubdiv::osdCPU PROPERTIES IMPORTED_LOCATION ${OSD_CPU_LIBRARY})

# A precompiled header is shared only between files compiled alike, so every target gets OpenMP.
link_libraries(OpenMP::OpenMP_CXX)
