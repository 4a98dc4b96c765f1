# quillmere_add_asset_table(<target> SYMBOL <name> ROOTS <dir>... [DEPENDS <file or target>...])
#
# Embeds every file under the ROOTS folders in a STATIC library <target>.
# Each file becomes the key "/" + its path relative to its root; a key found
# under two roots is a build error. The library provides the header
# "<name>.h", which declares
#
#   const quillmere::assets::AssetTableData& <name>();
#
# to be wrapped in a quillmere::assets::AssetTable. It links quillmere_assets.
# Its property QUILLMERE_ASSET_SIZES_FILE names the generator's size report:
# one line per key, "<key>\t<bytes>\t<stored bytes>".
#
# The generator reruns when a file under a root is added, removed or changed,
# and when anything in DEPENDS changes. Files that exist when CMake checks
# the roots are found by a CONFIGURE_DEPENDS glob. A root that another build
# step fills (the web build's dist folder) is still empty or stale at that
# point, so that step must write a stamp file after each run and the stamp
# goes in DEPENDS, together with the step's target:
#
#   quillmere_add_asset_table(quillmere_web_assets SYMBOL quillmereWebAssets
#     ROOTS ${CMAKE_BINARY_DIR}/web/dist
#     DEPENDS ${CMAKE_BINARY_DIR}/web/dist.stamp quillmere_web)
function(quillmere_add_asset_table target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SYMBOL" "ROOTS;DEPENDS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quillmere_add_asset_table: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_SYMBOL MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "quillmere_add_asset_table: SYMBOL must be a C++ identifier")
  endif()
  if(NOT ARG_ROOTS)
    message(FATAL_ERROR "quillmere_add_asset_table: ROOTS is required")
  endif()

  set(roots)
  set(inputs)
  foreach(root IN LISTS ARG_ROOTS)
    cmake_path(ABSOLUTE_PATH root BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND roots ${root})
    file(GLOB_RECURSE root_files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${root}/*")
    list(APPEND inputs ${root_files})
  endforeach()

  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.generated)
  set(base ${out_dir}/${ARG_SYMBOL})
  # A removed file leaves no newer input behind, so the list itself is an
  # input; file(CONFIGURE) rewrites it only when the list changes.
  list(JOIN inputs "\n" input_list)
  file(CONFIGURE OUTPUT ${base}.inputs CONTENT "${input_list}\n" @ONLY)
  # The generator leaves unchanged outputs untouched, so they are byproducts
  # and the stamp alone tells the build tool when the generator last ran.
  add_custom_command(
    OUTPUT ${base}.stamp
    BYPRODUCTS ${base}.h ${base}.cpp ${base}.bin ${base}.sizes.txt
    COMMAND quillmere-asset-gen --symbol ${ARG_SYMBOL} --out-dir ${out_dir} ${roots}
    COMMAND ${CMAKE_COMMAND} -E touch ${base}.stamp
    DEPENDS quillmere-asset-gen ${base}.inputs ${inputs} ${ARG_DEPENDS}
    COMMENT "Generating asset table ${ARG_SYMBOL}"
    VERBATIM)

  add_library(${target} STATIC ${base}.cpp ${base}.stamp)
  # The blob reaches the object through .incbin, which no dependency scanner sees.
  set_source_files_properties(${base}.cpp PROPERTIES OBJECT_DEPENDS ${base}.bin)
  target_include_directories(${target} PUBLIC ${out_dir})
  target_link_libraries(${target} PUBLIC quillmere_assets)
  # For readers of the size report: $<TARGET_PROPERTY:<target>,QUILLMERE_ASSET_SIZES_FILE>
  set_target_properties(${target} PROPERTIES QUILLMERE_ASSET_SIZES_FILE ${base}.sizes.txt)
endfunction()
