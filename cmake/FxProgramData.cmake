# The program's executable lands in FX_PROGRAM_DIR (<build>/bin), and everything
# under data/ of the repository is copied there beside it: the program finds its
# run-time files (e.g. Schemas/CTe) next to its executable. Whatever data/ holds
# is taken; files added later are picked up by the next build.
set(FX_PROGRAM_DIR ${CMAKE_BINARY_DIR}/bin)
set(FX_DATA_SOURCE ${CMAKE_SOURCE_DIR}/data)

# data/pg is where older checkouts kept the local database cluster of scripts/run:
# run-time state, not program data, so it is neither walked nor copied.
set(FX_DATA_FILES)
file(GLOB FX_DATA_TOP CONFIGURE_DEPENDS RELATIVE ${FX_DATA_SOURCE} ${FX_DATA_SOURCE}/*)
foreach(entry IN LISTS FX_DATA_TOP)
  if(entry STREQUAL "pg")
    continue()
  endif()
  if(IS_DIRECTORY ${FX_DATA_SOURCE}/${entry})
    file(GLOB_RECURSE inner CONFIGURE_DEPENDS RELATIVE ${FX_DATA_SOURCE} ${FX_DATA_SOURCE}/${entry}/*)
    list(APPEND FX_DATA_FILES ${inner})
  else()
    list(APPEND FX_DATA_FILES ${entry})
  endif()
endforeach()
list(SORT FX_DATA_FILES)

set(FX_DATA_COPIES)
foreach(f IN LISTS FX_DATA_FILES)
  add_custom_command(
    OUTPUT ${FX_PROGRAM_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FX_DATA_SOURCE}/${f} ${FX_PROGRAM_DIR}/${f}
    DEPENDS ${FX_DATA_SOURCE}/${f}
    VERBATIM)
  list(APPEND FX_DATA_COPIES ${FX_PROGRAM_DIR}/${f})
endforeach()
# The municipality list the schema scripts fill a company's city register from
# also lands beside the program, where the CT-e writer reads it to complete
# addresses (NormatizarMunicipios): one file in the repository for both uses.
set(FX_MUNICIPIOS ${CMAKE_SOURCE_DIR}/src/app/shell/esquema/municipios.csv)
add_custom_command(
  OUTPUT ${FX_PROGRAM_DIR}/Recursos/municipios.csv
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FX_MUNICIPIOS} ${FX_PROGRAM_DIR}/Recursos/municipios.csv
  DEPENDS ${FX_MUNICIPIOS}
  VERBATIM)
list(APPEND FX_DATA_COPIES ${FX_PROGRAM_DIR}/Recursos/municipios.csv)

add_custom_target(fx_program_data ALL DEPENDS ${FX_DATA_COPIES} COMMENT "Program data beside the executable")
