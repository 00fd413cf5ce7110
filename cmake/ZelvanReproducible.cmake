# The same sources give the same programs wherever the tree lies, so that anyone can rebuild a
# release and compare it byte for byte (tools/release.sh). Folder names reach a program through
# __FILE__ and debug information; in optimised builds they are written relative to the tree
# instead. Debug builds keep them whole, so that a debugger finds the sources. Set for the whole
# tree, since any object, third-party code included, could carry a name. The later map wins, so
# a build folder inside the tree is named from the build folder.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(
    "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
    "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")
endif()
