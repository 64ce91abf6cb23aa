# The payload of quillora-setup: the files an installed Quillora needs, packed at build time into
# two MSZIP cabinets with gcab and linked into the installer as data (ld -r -b binary), never
# through the compiler as source. MAIN goes to the program folder, DATA to the user data folder.
option(QUILLORA_SETUP_PAYLOAD "Carry Quillora's files inside quillora-setup" ON)
find_program(GCAB_PROGRAM gcab)
find_program(PYTHON3_DEBIAN NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)

add_library(quillora_installer_payload STATIC payload/Payload.cpp)
target_link_libraries(quillora_installer_payload PUBLIC quillora_installer_core)
target_compile_options(quillora_installer_payload PRIVATE -Wall -Wextra)

if(QUILLORA_SETUP_PAYLOAD AND GCAB_PROGRAM AND PYTHON3_DEBIAN AND TARGET quillora AND TARGET sample_family)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/payload)
  set(_pack ${PYTHON3_DEBIAN} ${CMAKE_CURRENT_SOURCE_DIR}/payload/pack_cabinet.py)
  set(_langs de es fr it nl pt)

  set(_main_items program:$<TARGET_FILE:quillora>:quillora file:${PROJECT_BINARY_DIR}/usage.html:usage.html)
  set(_main_deps quillora quillora_catalogues ${PROJECT_BINARY_DIR}/usage.html)
  foreach(lang IN LISTS _langs)
    list(APPEND _main_items file:${PROJECT_BINARY_DIR}/${lang}/quillora.mo:${lang}/quillora.mo)
    list(APPEND _main_deps ${PROJECT_BINARY_DIR}/${lang}/quillora.mo)
    # The toolkit's own catalogue of the language travels along, as it lies beside the program.
    list(APPEND _main_items file:${PROJECT_BINARY_DIR}/${lang}/wxstd.mo:${lang}/wxstd.mo)
    list(APPEND _main_deps ${PROJECT_BINARY_DIR}/${lang}/wxstd.mo)
  endforeach()
  add_custom_command(OUTPUT ${_dir}/main.cab
    COMMAND ${_pack} ${_dir}/main.cab ${_dir}/main ${_main_items}
    DEPENDS ${_main_deps} ${CMAKE_CURRENT_SOURCE_DIR}/payload/pack_cabinet.py
    COMMENT "Packing the program cabinet of quillora-setup"
    VERBATIM)

  # The program's own colour palettes go to the user data folder's "Color Palettes".
  file(GLOB _palettes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/palettes/*.vmpal)
  add_custom_command(OUTPUT ${_dir}/data.cab
    COMMAND ${_pack} ${_dir}/data.cab ${_dir}/data
            "tree:${PROJECT_BINARY_DIR}/data/Stock Icons:Stock Icons"
            "tree:${PROJECT_SOURCE_DIR}/data/palettes:Color Palettes"
            file:${PROJECT_BINARY_DIR}/whatsnew.html:whatsnew.html
    DEPENDS sample_family ${PROJECT_BINARY_DIR}/data/sample_family.stamp quillora_catalogues
            ${PROJECT_BINARY_DIR}/whatsnew.html ${_palettes} ${CMAKE_CURRENT_SOURCE_DIR}/payload/pack_cabinet.py
    COMMENT "Packing the data cabinet of quillora-setup"
    VERBATIM)

  # The icons of the program and its document type, for the user's icon theme (hicolor).
  set(_icons_cab "")
  set(_icons_dep "")
  if(TARGET quillora_theme_icons)
    add_custom_command(OUTPUT ${_dir}/icons.cab
      COMMAND ${_pack} ${_dir}/icons.cab ${_dir}/icons "tree:${QUILLORA_THEME_ICONS}:."
      DEPENDS quillora_theme_icons ${PROJECT_SOURCE_DIR}/resources/art/app_icon.svg
              ${PROJECT_SOURCE_DIR}/resources/art/collection_document.svg
              ${CMAKE_CURRENT_SOURCE_DIR}/payload/pack_cabinet.py
      COMMENT "Packing the icon cabinet of quillora-setup"
      VERBATIM)
    set(_icons_cab icons.cab)
    set(_icons_dep ${_dir}/icons.cab)
  endif()

  # The symbols are named after the file names: _binary_main_cab_start, _binary_data_cab_end...
  add_custom_command(OUTPUT ${_dir}/payload.o
    COMMAND ${CMAKE_LINKER} -r -b binary -z noexecstack -o payload.o main.cab data.cab ${_icons_cab}
    COMMAND ${CMAKE_OBJCOPY} --rename-section .data=.rodata,alloc,load,readonly,data,contents payload.o
    DEPENDS ${_dir}/main.cab ${_dir}/data.cab ${_icons_dep}
    WORKING_DIRECTORY ${_dir}
    COMMENT "Linking the payload cabinets into quillora-setup"
    VERBATIM)
  add_custom_target(quillora_setup_cabinets DEPENDS ${_dir}/payload.o)
  set_source_files_properties(${_dir}/payload.o PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(quillora_installer_payload PRIVATE ${_dir}/payload.o)
  target_compile_definitions(quillora_installer_payload PRIVATE QUILLORA_SETUP_PAYLOAD)
  if(_icons_cab)
    target_compile_definitions(quillora_installer_payload PRIVATE QUILLORA_SETUP_ICONS)
  endif()
  add_dependencies(quillora_installer_payload quillora_setup_cabinets)
  set(QUILLORA_SETUP_CABINETS ${_dir}/main.cab ${_dir}/data.cab)
else()
  message(STATUS "quillora-setup carries no payload (needs gcab, /usr/bin/python3 and the quillora target)")
endif()
